// A program a test runs beside itself (a bus, a compositor, the program under
// test): started with an environment of the test's choosing, its output kept
// in a file for the failure message, and stopped when this object goes away
// or the test process dies.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

namespace keyboard_test {

class ChildProcess {
 public:
  // Starts `program`; throws std::runtime_error with the cause when it
  // cannot be started. Its stdout and stderr both go to `logPath`.
  ChildProcess(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment, const QString& logPath);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  qint64 Pid() const;
  bool Running() const;
  QString Log() const;  // everything it wrote so far

 private:
  std::unique_ptr<QProcess> process_;
  QString logPath_;
};

}  // namespace keyboard_test
