/*
 * Starts this same executable under setpriv, waits for it and sorts the result into passed, failed
 * or unable to switch user, with the child's output as the explanation.
 */
#include "tests/support/run_as_nobody.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {
namespace {

constexpr int kWaitMs = 120'000;

}  // namespace

RunAsNobody RunTestAsNobody(const QString& test, const QProcessEnvironment& extra) {
  using Ended = RunAsNobody::Ended;
  if (QStandardPaths::findExecutable("setpriv").isEmpty()) {
    return {Ended::CannotBecomeNobody, "setpriv is missing"};
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(extra);
  // Set after `extra`, so these two win over any TMPDIR or HOME it holds.
  env.insert("TMPDIR", "/tmp");
  env.insert("HOME", "/tmp");
  QProcess child;
  child.setProcessEnvironment(env);
  // stderr joins stdout, so setpriv's own complaints are in the output searched below.
  child.setProcessChannelMode(QProcess::MergedChannels);
  // This program's own file, whether or not a QCoreApplication exists.
  const QString self = QFileInfo("/proc/self/exe").canonicalFilePath();
  child.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", self,
                          "--gtest_filter=" + test});
  if (!child.waitForFinished(kWaitMs)) {
    child.kill();
    child.waitForFinished();
    return {Ended::Failed, "the run as nobody did not end: " + child.readAll().toStdString()};
  }
  const QByteArray output = child.readAll();
  if (child.exitCode() != 0 && output.contains("setpriv: ")) {
    return {Ended::CannotBecomeNobody, output.toStdString()};
  }
  // Exit code 0 alone is not enough: a filter that matches no test also exits 0, reporting 0 tests
  // passed.
  const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                      output.contains("[  PASSED  ] 1 test");
  return {passed ? Ended::Passed : Ended::Failed, output.toStdString()};
}

}  // namespace testsupport
