/*
 * Runs one program through QProcess for the lifetime of the object. The constructor starts it with
 * its output going to a file, Log() reads that file from disk, and the destructor ends the program
 * if it is still running.
 */
#include "tests/keyboard/child_process.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace keyboard_test {

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, const QString& logPath)
    : process_(std::make_unique<QProcess>()), logPath_(logPath) {
  process_->setProcessEnvironment(environment);
  process_->setStandardInputFile(QProcess::nullDevice());
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->setStandardOutputFile(logPath);
  // A test that crashes leaves nothing running behind it.
  process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // QProcess applies the environment, the redirections and the modifier at launch, so they must be
  // set before this.
  process_->start(program, arguments);
  if (!process_->waitForStarted())
    throw std::runtime_error("cannot start " + program.toStdString() + ": " +
                             process_->errorString().toStdString());
}

ChildProcess::~ChildProcess() {
  if (process_->state() == QProcess::NotRunning) return;
  // SIGTERM lets the program shut down by itself; after five seconds it is killed, and the second
  // wait collects it.
  process_->terminate();
  if (!process_->waitForFinished(5000)) {
    process_->kill();
    process_->waitForFinished();
  }
}

qint64 ChildProcess::Pid() const {
  return process_->processId();
}

bool ChildProcess::Running() const {
  // Lets QProcess notice an exit that happened since the last look.
  process_->waitForFinished(0);
  return process_->state() == QProcess::Running;
}

QString ChildProcess::Log() const {
  QFile log(logPath_);
  return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

}  // namespace keyboard_test
