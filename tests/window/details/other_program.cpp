/*
 * Starts helper programs as child processes and hands their standard output back to the tests.
 * Both public functions go through one runner, which keeps this process's event loop turning while
 * the child works: a plain blocking wait would leave a child asking for this process's clipboard
 * without an answer.
 */
#include "tests/window/details/other_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include "tests/support/temporary_folder.h"

namespace detailstest {

namespace {

// Applies to the start and to the run separately, so one call can take about 30 s.
constexpr int kWaitMs = 15'000;

// Runs `program` to its end with this process's events going on, so that
// the window can answer it over the X server; its standard output.
std::optional<QByteArray> RunServingEvents(const QString& program, const QStringList& arguments) {
  QProcess process;
  // The child's error messages go to the test's own stderr and stay out of the returned bytes.
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  if (!process.waitForStarted(kWaitMs)) {
    ADD_FAILURE() << program.toStdString()
                  << " did not start: " << process.errorString().toStdString();
    return std::nullopt;
  }
  QElapsedTimer waited;
  waited.start();
  // The process may end while the events run (QProcess notices there).
  while (process.state() != QProcess::NotRunning && !process.waitForFinished(10)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (waited.elapsed() > kWaitMs) {
      process.kill();
      process.waitForFinished();
      ADD_FAILURE() << program.toStdString() << " did not finish";
      return std::nullopt;
    }
  }
  QByteArray output = process.readAllStandardOutput();
  // A crash or non-zero exit gives nullopt without a test failure, unlike a failed start or a
  // timeout; the caller decides what it means.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return output;
}

}  // namespace

std::optional<QByteArray> ClipboardOfAnotherProgram(const QString& type) {
  return RunServingEvents(QStringLiteral(MARVELAN_CLIPBOARD_READER), {type});
}

QJsonObject ParsedCard(const QByteArray& card) {
  testsupport::TemporaryFolder folder;
  const QString path = QString::fromStdString((folder / "card.vcf").string());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(card);
  // Closing flushes the buffered bytes before the parser opens the path.
  file.close();
  const std::optional<QByteArray> parsed = RunServingEvents(
      QStringLiteral(MARVELAN_SYSTEM_PYTHON), {QStringLiteral(MARVELAN_PARSE_VCARD), path});
  EXPECT_TRUE(parsed.has_value()) << "vobject could not read the card:\n" << card.toStdString();
  return parsed ? QJsonDocument::fromJson(*parsed).object() : QJsonObject();
}

}  // namespace detailstest
