// Another directory file opened while the window runs, with Ctrl+O, the
// notice's button or a drop: it takes the place of the directory shown once
// it has been read, and a file that cannot be read leaves that directory as
// it was and says why. Nothing is written to either file or its folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <string>

#include "tests/support/damaged_files.h"
#include "tests/support/folder_listing.h"
#include "tests/support/qt_printing.h"
#include "tests/support/temporary_folder.h"
#include "tests/window/window_on_directory.h"
#include "tools/mkdb/mkdb.h"
#include "window/layout/notice.h"
#include "window/toolkit/search_box.h"

namespace {

namespace fs = std::filesystem;
using windowtest::Csv;
using windowtest::DirectoryFile;
using windowtest::Settle;
using windowtest::WindowOnDirectory;

const std::string kFirst =
    "Name,Work,Place,Email,Mobile\n"
    "Adel,Clerk,Acme,a@a.example,0501\n"
    "Badr,Driver,Acme,b@a.example,0502\n";
const std::string kSecond =
    "Name,Work,Place,Email,Mobile\n"
    "Zaid,Guard,Nile Co,z@n.example,0601\n";

const QString kOpenFailed = QString::fromUtf8("تعذّر فتح الملف المختار دليلًا");
const QString kStillShown = QString::fromUtf8("يجري البحث في الدليل الذي كان معروضًا من قبل");

class OpenDirectoryFile : public testing::Test {
 protected:
  void SetUp() override {
    second_ = folder_ / "another directory.mdb";
    tools::mkdb::writeMdbFromCsv(kSecond, second_);
  }

  // A window on kFirst (or on `first`), each open it reads well noted.
  void OpenWindow(const DirectoryFile& first = Csv(kFirst)) {
    shown_ = std::make_unique<WindowOnDirectory>(first);
    shown_->Window().OnDirectoryOpened([this](const QString& file) { remembered_ << file; });
  }

  void WaitForTheOpen() const {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown_->Window().Opening(); }, 10000));
    Settle();
  }

  void Open(const fs::path& file) {
    shown_->Window().OpenDirectoryFile(QString::fromStdString(file.string()));
    WaitForTheOpen();
  }

  QString Notice() const { return shown_->Window().Notice().text(); }
  QPushButton& OpenButton() const {
    return *shown_->Window().findChild<QPushButton*>(QStringLiteral("OpenDirectory"));
  }

  testsupport::TemporaryFolder folder_;
  fs::path second_;
  std::unique_ptr<WindowOnDirectory> shown_;
  QStringList remembered_;
};

TEST_F(OpenDirectoryFile, AnOpenedFileTakesThePlaceOfTheDirectoryShown) {
  OpenWindow();
  shown_->Type("Ad");
  ASSERT_EQ(shown_->Labels()[0], "Adel");
  const auto before = testsupport::ListFolder(folder_.Path());

  Open(second_);

  EXPECT_EQ(shown_->Entries(0), QStringList{"Zaid"});
  EXPECT_EQ(shown_->Entries(1), QStringList{"Nile Co"});
  EXPECT_EQ(shown_->Window().Box(0).Text(), "");
  EXPECT_EQ(shown_->Labels()[0], "-");
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(shown_->Window().Box(0).Combo().hasFocus(), true);
  EXPECT_EQ(remembered_, QStringList{QString::fromStdString(second_.string())});
  EXPECT_EQ(shown_->Functions().FilePath().toStdString(), second_.string());

  shown_->Type("Za");  // the new directory is looked up, in the same boxes
  EXPECT_EQ(shown_->Labels()[0], "Zaid");
  EXPECT_EQ(shown_->Labels()[1], "Guard");
  EXPECT_EQ(testsupport::ListFolder(folder_.Path()), before);
}

struct BadFile {
  const char* name;
  const char* fileName;  // in the test's folder
  void (*make)(const fs::path& path);
  const char* wrong;  // a piece of what the notice says is wrong
};

void Nothing(const fs::path&) {}
void AFolder(const fs::path& path) {
  fs::create_directory(path);
}
void ATextFile(const fs::path& path) {
  testsupport::WriteBytes(path.string(), "Name,Work\nAdel,Clerk\n");
}
void ALoop(const fs::path& path) {
  fs::create_symlink(path.filename().string() + ".other", path);
  fs::create_symlink(path.filename(), path.string() + ".other");
}

TEST_F(OpenDirectoryFile, AFileThatCannotBeReadLeavesTheDirectoryShown) {
  const BadFile cases[] = {
      {"missing", "nobody.mdb", Nothing, "لم يُعثر على ملف الدليل المطلوب"},
      {"folder", "folder.mdb", AFolder, "المطلوب مجلد أو شيء آخر ليس ملفًا"},
      {"text_file", "people.mdb", ATextFile, "ليس قاعدة بيانات Access"},
      {"symlink_loop", "loop.mdb", ALoop, "لم يُعثر على ملف الدليل المطلوب"},
      {"spaces_newline_arabic", "دليل  قديم\nنسخة 2.mdb", ATextFile, "ليس قاعدة بيانات Access"},
  };
  OpenWindow();
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_ / c.fileName;
    c.make(path);
    const auto before = testsupport::ListFolder(folder_.Path());

    Open(path);

    EXPECT_EQ(shown_->Entries(0), (QStringList{"Adel", "Badr"}));
    shown_->Type("{CTRL+A}Ba");
    EXPECT_EQ(shown_->Labels()[0], "Badr");
    const QStringList lines = Notice().split(u'\n');
    ASSERT_GE(lines.size(), 4) << Notice().toStdString();
    EXPECT_EQ(lines.front(), kOpenFailed + u'.');
    EXPECT_TRUE(lines[1].contains(QString::fromUtf8(c.wrong))) << lines[1].toStdString();
    // The path on a line of its own, a newline in it shown as ␊.
    QString shownPath = QString::fromStdString(path.string());
    shownPath.replace(u'\n', QChar(0x240A));
    EXPECT_EQ(lines[2], QChar(0x2066) + shownPath + QChar(0x2069));
    EXPECT_TRUE(lines.back().contains(kStillShown)) << lines.back().toStdString();
    EXPECT_FALSE(OpenButton().isVisible());
    EXPECT_TRUE(remembered_.isEmpty());
    EXPECT_EQ(testsupport::ListFolder(folder_.Path()), before);
  }
}

// The file goes while it is being opened, between the check and the
// reader or after: whichever comes first, the window shows the new
// directory or keeps the old one and says why, and it never hangs.
TEST_F(OpenDirectoryFile, AFileThatVanishesWhileItOpensEndsEitherWay) {
  OpenWindow();
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const fs::path going = folder_ / "going.mdb";
    fs::copy_file(second_, going, fs::copy_options::overwrite_existing);
    shown_->Window().OpenDirectoryFile(QString::fromStdString(going.string()));
    fs::remove(going);
    WaitForTheOpen();
    const bool opened = shown_->Entries(0) == QStringList{"Zaid"};
    if (!opened) {
      EXPECT_EQ(shown_->Entries(0), (QStringList{"Adel", "Badr"}));
      EXPECT_TRUE(Notice().startsWith(kOpenFailed)) << Notice().toStdString();
    }
    shown_.reset();
    OpenWindow();
  }
}

// With no directory read at start-up, the first file the user opens is
// shown whatever becomes of it: its own notice, the button still there.
TEST_F(OpenDirectoryFile, WithNothingShownABadFileGetsTheNoticeOfAStart) {
  OpenWindow(DirectoryFile{});  // no dalvorin.mdb
  ASSERT_TRUE(OpenButton().isVisible());
  const fs::path text = folder_ / "people.mdb";
  ATextFile(text);

  Open(text);

  EXPECT_TRUE(Notice().startsWith(QString::fromUtf8("ملف الدليل ليس قاعدة بيانات Access")))
      << Notice().toStdString();
  EXPECT_TRUE(Notice().contains(QString::fromStdString(text.string())));
  EXPECT_TRUE(OpenButton().isVisible());
  EXPECT_EQ(shown_->Functions().FilePath().toStdString(), text.string());

  Open(second_);
  EXPECT_EQ(shown_->Entries(0), QStringList{"Zaid"});
  EXPECT_EQ(Notice(), "");
  EXPECT_FALSE(OpenButton().isVisible());
}

QFileDialog* OpenDialog() {
  QFileDialog* found = nullptr;
  (void)QTest::qWaitFor([&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (dialog && dialog->isVisible()) found = dialog;
    }
    return found != nullptr;
  });
  return found;
}

// Ctrl+O from a search box, and the notice's button, open the same dialog;
// the file chosen there is opened.
TEST_F(OpenDirectoryFile, CtrlOAndTheNoticesButtonOpenAFileDialog) {
  for (const bool withButton : {false, true}) {
    SCOPED_TRACE(withButton ? "button" : "Ctrl+O");
    OpenWindow(DirectoryFile{});
    if (withButton) {
      QTest::mouseClick(&OpenButton(), Qt::LeftButton);
    } else {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    }
    QFileDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->nameFilters().front().contains("*.mdb *.accdb"))
        << dialog->nameFilters().join(";").toStdString();
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->selectFile(QString::fromStdString(second_.string()));
    QMetaObject::invokeMethod(dialog, "accept");
    WaitForTheOpen();
    EXPECT_EQ(shown_->Entries(0), QStringList{"Zaid"});
    EXPECT_EQ(shown_->Window().Box(0).Text(), "");  // Ctrl+O typed nothing
    shown_.reset();
  }
}

struct DropCase {
  const char* name;
  QList<QUrl> urls;
  bool opens;
};

void SendDrop(QWidget& target, const QList<QUrl>& urls, bool& accepted) {
  QMimeData data;
  data.setUrls(urls);
  data.setText(urls.isEmpty() ? QString() : urls.front().toString());
  const QPoint at = target.rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  accepted = enter.isAccepted();
  if (!accepted) return;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
}

// A dropped Access file opens, on the window or on a search box (whose text
// it leaves alone); anything else dropped is not taken for one.
TEST_F(OpenDirectoryFile, ADroppedAccessFileOpens) {
  const fs::path upper = folder_ / "COPY.ACCDB";
  fs::copy_file(second_, upper);
  const fs::path text = folder_ / "people.txt";
  ATextFile(text);
  const QUrl second = QUrl::fromLocalFile(QString::fromStdString(second_.string()));
  const DropCase cases[] = {
      {"mdb", {second}, true},
      {"accdb_upper_case", {QUrl::fromLocalFile(QString::fromStdString(upper.string()))}, true},
      {"text_file", {QUrl::fromLocalFile(QString::fromStdString(text.string()))}, false},
      {"two_files", {second, second}, false},
      {"not_local", {QUrl("https://example.com/dalvorin.mdb")}, false},
  };
  for (const DropCase& c : cases) {
    for (const bool onABox : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (onABox ? " on Combo1" : " on the window"));
      OpenWindow();
      QWidget& target = onABox ? static_cast<QWidget&>(*shown_->Window().Box(0).Combo().lineEdit())
                               : static_cast<QWidget&>(shown_->Window());
      bool accepted = false;
      SendDrop(target, c.urls, accepted);
      if (c.opens) {
        EXPECT_TRUE(accepted);
        WaitForTheOpen();
        EXPECT_EQ(shown_->Entries(0), QStringList{"Zaid"});
      } else {
        Settle();
        EXPECT_FALSE(shown_->Window().Opening());
        EXPECT_EQ(shown_->Entries(0), (QStringList{"Adel", "Badr"}));
      }
      if (onABox && c.opens) {
        EXPECT_EQ(shown_->Window().Box(0).Text(), "");
      }
      shown_.reset();
    }
  }
}

// A second open while the first still reads takes its place: only the
// last file chosen is shown.
TEST_F(OpenDirectoryFile, TheLastOfTwoOpensWins) {
  OpenWindow();
  const fs::path third = folder_ / "third.mdb";
  tools::mkdb::writeMdbFromCsv("Name,Work,Place,Email,Mobile\nYusuf,Cook,Delta,y@d.example,0701\n",
                               third);
  shown_->Window().OpenDirectoryFile(QString::fromStdString(second_.string()));
  shown_->Window().OpenDirectoryFile(QString::fromStdString(third.string()));
  WaitForTheOpen();
  QTest::qWait(200);  // the first one's end, if it comes late, changes nothing
  Settle();
  EXPECT_EQ(shown_->Entries(0), QStringList{"Yusuf"});
  EXPECT_EQ(remembered_, QStringList{QString::fromStdString(third.string())});
}

}  // namespace
