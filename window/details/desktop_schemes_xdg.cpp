// Freedesktop desktops: the default application for the scheme's
// x-scheme-handler/ type, as xdg-mime reports it from mimeapps.list and the
// desktop entries; the same lookup xdg-open makes when the link is opened.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "window/details/desktop_schemes.h"

namespace window::details {

namespace {

constexpr int kAnswerMs = 5000;  // a shell script that reads a few files

}  // namespace

bool DesktopHandlesScheme(std::string_view scheme) {
  QProcess lookup;
  lookup.setProcessChannelMode(QProcess::SeparateChannels);
  lookup.setStandardInputFile(QProcess::nullDevice());
  lookup.start(QStringLiteral("xdg-mime"),
               {QStringLiteral("query"), QStringLiteral("default"),
                QStringLiteral("x-scheme-handler/") +
                    QString::fromUtf8(scheme.data(), qsizetype(scheme.size()))});
  if (!lookup.waitForFinished(kAnswerMs)) {
    lookup.kill();
    lookup.waitForFinished();
    return false;
  }
  if (lookup.exitStatus() != QProcess::NormalExit || lookup.exitCode() != 0) return false;
  return !lookup.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace window::details
