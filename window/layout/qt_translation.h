// Qt's own words in the window (the right-click menus of the search boxes
// and of the values) in Arabic, like the rest of it, from Qt's translation.
#pragma once

class QCoreApplication;

namespace window::layout {

// Installs Qt's Arabic translation, qtbase_ar.qm from Qt's translations
// folder, into `app`, whatever language the user's session is in: the
// window is Arabic throughout. Once is enough; a second call changes
// nothing. False when the translation is not installed: Qt's words then
// stay English.
bool InstallQtArabic(QCoreApplication& app);

}  // namespace window::layout
