// marvelan: the Search window over a directory file: the one named on the
// command line, else dalvorin.mdb in the program's own folder, else in the
// user's data folder, else the one last opened with Open.
#include <QApplication>
#include <QStringList>

#include "store/functions.h"
#include "window/command_line.h"
#include "window/directory_choice.h"
#include "window/directory_setup.h"
#include "window/layout/qt_translation.h"
#include "window/remembered_directory.h"
#include "window/search_window.h"

namespace {

// Before the application object exists, which needs a display: --help
// answers without one.
QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const window::CommandLine line = window::ReadCommandLine(ArgumentsOf(argc, argv));
  if (line.action != window::CommandLineAction::OpenWindow) return window::AnswerCommandLine(line);

  QApplication app(argc, argv);
  window::layout::InstallQtArabic(app);
  // Lets the desktop (Wayland especially) match the window to its desktop
  // entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.marvelan.Directory"));
  const QString folder = QCoreApplication::applicationDirPath();
  const window::DirectoryChoice choice =
      window::ChooseDirectory(window::UsualDirectoryPlaces(line.file, folder));
  store::StoreSetup setup =
      window::DirectorySetup(folder, folder + QStringLiteral("/marvelan-reader"));
  setup.directoryFile = choice.file;
  store::Functions functions(std::move(setup));
  window::SearchWindow search(functions);
  search.SetDirectoryChoice(choice);
  search.OnDirectoryOpened(window::RememberDirectoryFile);
  search.show();
  // The user closed the progress window before the directory was read.
  if (search.StartUpAbandoned()) return 0;
  return app.exec();
}
