/*
 * Loads Qt's Arabic texts into a translator that the application owns and that is found again by
 * its object name.
 */
#include "window/layout/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace window::layout {

namespace {
const QString kTranslatorName = QStringLiteral("QtArabic");
}  // namespace

bool InstallQtArabic(QCoreApplication& app) {
  if (app.findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly)) return true;
  auto* translator = new QTranslator(&app);
  translator->setObjectName(kTranslatorName);
  if (!translator->load(QStringLiteral("qtbase_ar"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // A translator left behind would be found by name next time and reported as installed.
    delete translator;
    return false;
  }
  return true;
}

}  // namespace window::layout
