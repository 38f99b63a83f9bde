#include "window/remembered_directory.h"

#include <QSettings>
#include <QStandardPaths>

namespace window {

namespace {

const QString kKey = QStringLiteral("directory/lastOpened");

// Worked out at each use rather than once by QSettings, so that the user's
// config folder is whatever $XDG_CONFIG_HOME says now.
QString SettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/marvelan/marvelan.conf");
}

}  // namespace

QString RememberedDirectoryFile() {
  return QSettings(SettingsFile(), QSettings::IniFormat).value(kKey).toString();
}

void RememberDirectoryFile(const QString& file) {
  QSettings settings(SettingsFile(), QSettings::IniFormat);
  settings.setValue(kKey, file);
}

}  // namespace window
