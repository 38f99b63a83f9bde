// Tests of files nobody may read mean nothing as root, who reads them all,
// and CI runs as root: such a test runs itself again as the user `nobody`
// (through setpriv), this same program with only that test selected.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <string>

namespace testsupport {

struct RunAsNobody {
  enum class Ended { Passed, Failed, CannotBecomeNobody };
  Ended ended = Ended::Failed;
  std::string output;  // the run's own, or why it could not be made
};

// Runs this test program again as nobody with --gtest_filter=`test`, its
// environment plus `extra` (TMPDIR and HOME set to /tmp, where nobody may
// write). Waits at most two minutes.
RunAsNobody RunTestAsNobody(const QString& test,
                            const QProcessEnvironment& extra = QProcessEnvironment());

}  // namespace testsupport
