// marvelan: the Search window over dalvorin.mdb in the program's own folder.
#include <QApplication>

#include "store/functions.h"
#include "window/directory_setup.h"
#include "window/layout/qt_translation.h"
#include "window/search_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  window::layout::InstallQtArabic(app);
  // Lets the desktop (Wayland especially) match the window to its desktop
  // entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.marvelan.Directory"));
  const QString folder = QCoreApplication::applicationDirPath();
  store::Functions functions(
      window::DirectorySetup(folder, folder + QStringLiteral("/marvelan-reader")));
  window::SearchWindow search(functions);
  search.show();
  // The user closed the progress window before the directory was read.
  if (search.StartUpAbandoned()) return 0;
  return app.exec();
}
