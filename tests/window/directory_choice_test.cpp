// Which directory file the program opens: the one named on the command
// line, else dalvorin.mdb beside the program, else in the user's data
// folder, else the one last opened; and, when none is there, a notice that
// names every place looked at.
#include "window/directory_choice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>

#include "store/functions.h"
#include "tests/support/qt_printing.h"
#include "tests/support/temporary_folder.h"
#include "tools/mkdb/mkdb.h"
#include "window/directory_setup.h"
#include "window/remembered_directory.h"
#include "window/search_window.h"

namespace {

namespace fs = std::filesystem;
using window::DirectoryOrigin;

constexpr const char* kPeople = "Name,Work,Place,Email,Mobile\nAdel,Clerk,Acme,a@a.example,0501\n";

// What lies at one of the places.
enum class At { Nothing, File, Folder, Loop };

struct ChoiceCase {
  const char* name;
  bool named;  // a file named on the command line (there or not)
  At beside, userFolder, remembered;
  DirectoryOrigin opens;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}

class DirectoryChoice : public testing::TestWithParam<ChoiceCase> {
 protected:
  // Makes what `at` says at `path`; returns the path.
  static QString Make(const fs::path& path, At at) {
    fs::create_directories(path.parent_path());
    if (at == At::File) tools::mkdb::writeMdbFromCsv(kPeople, path);
    if (at == At::Folder) fs::create_directory(path);
    if (at == At::Loop) {
      fs::create_symlink(path.filename().string() + ".2", path);
      fs::create_symlink(path.filename(), path.string() + ".2");
    }
    return QString::fromStdString(path.string());
  }

  testsupport::TemporaryFolder folder_;
};

TEST_P(DirectoryChoice, OpensTheFirstPlaceThatHoldsSomething) {
  const ChoiceCase& c = GetParam();
  const QString named =
      Make(folder_ / "command line" / "named.mdb", c.named ? At::File : At::Nothing);
  const QString beside = Make(folder_ / "program" / "dalvorin.mdb", c.beside);
  const QString user = Make(folder_ / "data" / "marvelan" / "dalvorin.mdb", c.userFolder);
  const QString remembered = Make(folder_ / "opened" / "last.mdb", c.remembered);
  const window::DirectoryPlaces places{
      c.named ? named : QString(), QString::fromStdString((folder_ / "program").string()),
      QString::fromStdString((folder_ / "data/marvelan").string()), remembered};

  const window::DirectoryChoice choice = window::ChooseDirectory(places);

  EXPECT_EQ(choice.origin, c.opens);
  const std::map<DirectoryOrigin, QString> files{
      {DirectoryOrigin::Named, named},         {DirectoryOrigin::BesideProgram, beside},
      {DirectoryOrigin::UserFolder, user},     {DirectoryOrigin::Remembered, remembered},
      {DirectoryOrigin::NowhereFound, beside},
  };
  EXPECT_EQ(choice.file, files.at(c.opens));
  if (c.opens == DirectoryOrigin::NowhereFound) {
    EXPECT_EQ(choice.placesLooked, (QStringList{beside, user, remembered}));
  } else {
    EXPECT_TRUE(choice.placesLooked.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, DirectoryChoice,
    testing::Values(ChoiceCase{"all_four", true, At::File, At::File, At::File,
                               DirectoryOrigin::Named},
                    ChoiceCase{"beside_and_after", false, At::File, At::File, At::File,
                               DirectoryOrigin::BesideProgram},
                    ChoiceCase{"user_and_remembered", false, At::Nothing, At::File, At::File,
                               DirectoryOrigin::UserFolder},
                    ChoiceCase{"remembered_only", false, At::Nothing, At::Nothing, At::File,
                               DirectoryOrigin::Remembered},
                    ChoiceCase{"none", false, At::Nothing, At::Nothing, At::Nothing,
                               DirectoryOrigin::NowhereFound},
                    // A folder in the file's place is a mistake to be told of.
                    ChoiceCase{"folder_beside", false, At::Folder, At::File, At::Nothing,
                               DirectoryOrigin::BesideProgram},
                    // A symlink loop leads nowhere: the next place is looked at.
                    ChoiceCase{"loop_beside", false, At::Loop, At::File, At::Nothing,
                               DirectoryOrigin::UserFolder},
                    ChoiceCase{"loop_remembered", false, At::Nothing, At::Nothing, At::Loop,
                               DirectoryOrigin::NowhereFound}),
    [](const testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

// A named file is taken even when it is not there: its notice says so,
// rather than another directory opening in its place.
TEST(DirectoryChoiceNamed, AMissingNamedFileIsStillTheOneOpened) {
  testsupport::TemporaryFolder folder;
  tools::mkdb::writeMdbFromCsv(kPeople, folder / "dalvorin.mdb");
  const QString missing = QString::fromStdString((folder / "gone.mdb").string());
  const window::DirectoryChoice choice =
      window::ChooseDirectory({missing, QString::fromStdString(folder.Path().string()), {}, {}});
  EXPECT_EQ(choice.origin, DirectoryOrigin::Named);
  EXPECT_EQ(choice.file, missing);
}

// The remembered file lives in $XDG_CONFIG_HOME/marvelan/marvelan.conf, and
// the usual places follow $XDG_DATA_HOME.
TEST(DirectoryChoiceNamed, TheUsersFoldersComeFromTheXdgVariables) {
  testsupport::TemporaryFolder home;
  const QByteArray config = QByteArray::fromStdString((home / "config").string());
  const QByteArray data = QByteArray::fromStdString((home / "data").string());
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_CONFIG_HOME", config);
  qputenv("XDG_DATA_HOME", data);

  EXPECT_EQ(window::RememberedDirectoryFile(), "");
  window::RememberDirectoryFile(QString::fromUtf8("/srv/دليل/قديم.mdb"));
  const window::DirectoryPlaces places = window::UsualDirectoryPlaces({}, "/opt/marvelan");

  qputenv("XDG_CONFIG_HOME", oldConfig);
  qputenv("XDG_DATA_HOME", oldData);
  EXPECT_EQ(places.remembered, QString::fromUtf8("/srv/دليل/قديم.mdb"));
  EXPECT_EQ(places.userDataFolder, QString::fromUtf8(data) + "/marvelan");
  EXPECT_TRUE(fs::is_regular_file(home / "config" / "marvelan" / "marvelan.conf"));
  EXPECT_EQ(home.Entries(), (std::vector<std::string>{"config"}));  // nothing else written
}

// With no directory anywhere the notice names each place, each on a line
// of its own, and offers the Open button.
TEST(DirectoryChoiceNotice, NamesEveryPlaceLookedAt) {
  testsupport::TemporaryFolder folder;
  const QString program = QString::fromStdString((folder / "program").string());
  const window::DirectoryChoice choice =
      window::ChooseDirectory({{},
                               program,
                               QString::fromStdString((folder / "data").string()),
                               QString::fromStdString((folder / "last.mdb").string())});
  ASSERT_EQ(choice.origin, DirectoryOrigin::NowhereFound);
  store::StoreSetup setup = window::DirectorySetup(program);
  setup.directoryFile = choice.file;
  store::Functions functions(setup);
  window::SearchWindow window(functions);
  window.SetDirectoryChoice(choice);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  const QStringList lines = window.Notice().text().split(u'\n');
  ASSERT_EQ(lines.size(), 6) << window.Notice().text().toStdString();
  EXPECT_TRUE(lines[0].contains(QString::fromUtf8("في أيٍّ من هذه الأماكن")))
      << lines[0].toStdString();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[1 + i], QChar(0x2066) + choice.placesLooked[i] + QChar(0x2069));
  }
  EXPECT_TRUE(lines[4].contains("Ctrl+O")) << lines[4].toStdString();
  auto* button = window.findChild<QWidget*>(QStringLiteral("OpenDirectory"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{});  // nothing made in any place
}

// A file named on the command line that cannot be used: the notice speaks
// of the file asked for, not of dalvorin.mdb in the program's folder.
TEST(DirectoryChoiceNotice, ANamedFileThatCannotBeUsedIsNamedInTheNotice) {
  struct NamedCase {
    const char* name;
    At at;
    const char* wrong;
    const char* todo;
  };
  const NamedCase cases[] = {
      {"missing", At::Nothing, "لم يُعثر على ملف الدليل المطلوب", "تأكّد من اسم الملف ومكانه"},
      {"folder", At::Folder, "المطلوب مجلد أو شيء آخر ليس ملفًا", "اختر ملف قاعدة بيانات Access"},
      {"loop", At::Loop, "لم يُعثر على ملف الدليل المطلوب", "تأكّد من اسم الملف ومكانه"},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TemporaryFolder folder;
    const fs::path path = folder / "ملف الدليل القديم.mdb";
    if (c.at == At::Folder) fs::create_directory(path);
    if (c.at == At::Loop) fs::create_symlink(path.filename(), path);
    const QString named = QString::fromStdString(path.string());
    const window::DirectoryChoice choice = window::ChooseDirectory({named, "/nonexistent", {}, {}});
    store::StoreSetup setup = window::DirectorySetup("/nonexistent");
    setup.directoryFile = choice.file;
    store::Functions functions(setup);
    window::SearchWindow window(functions);
    window.SetDirectoryChoice(choice);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QStringList lines = window.Notice().text().split(u'\n');
    ASSERT_EQ(lines.size(), 4) << window.Notice().text().toStdString();
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.wrong))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QChar(0x2066) + named + QChar(0x2069));
    EXPECT_TRUE(lines[2].contains(QString::fromUtf8(c.todo))) << lines[2].toStdString();
    EXPECT_FALSE(window.Notice().text().contains("dalvorin.mdb"));
  }
}

}  // namespace
