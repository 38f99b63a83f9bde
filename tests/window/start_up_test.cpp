// The window as it opens on one small directory file after another: the
// three lists, the empty boxes, the labels at "-", the focus, and the notice
// when the file cannot be used.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <filesystem>

#include "tests/support/damaged_files.h"
#include "tests/support/qt_printing.h"
#include "tests/window/window_on_directory.h"
#include "tools/mkdb/mkdb.h"
#include "window/layout/caption_label.h"
#include "window/toolkit/search_box.h"

namespace {

using windowtest::Csv;
using windowtest::DirectoryFile;
using windowtest::WindowOnDirectory;

constexpr const char* kHeader = "Name,Work,Place,Email,Mobile\n";

std::string People(const std::string& rows) {
  return kHeader + rows;
}

using testsupport::WriteBytes;

// A directory big enough that half of it lacks pages the catalog points to.
DirectoryFile CutInHalf() {
  DirectoryFile file = Csv(testsupport::ManyPeopleCsv(3000));
  file.alter = testsupport::CutInHalfAtAPage;
  return file;
}

struct StartUpCase {
  const char* name;  // what the file shows
  DirectoryFile file;
  std::array<QStringList, 3> lists;
  QString notice;  // a piece of the notice; empty: no notice
};

TEST(StartUp, ListsAndNoticeForEachDirectoryFile) {
  const StartUpCase cases[] = {
      {"empty_table", Csv(kHeader), {}, ""},
      {"same_place_twice",
       Csv(People("Zaid,Clerk,Acme,z@a.example,0501\n"
                  "Badr,Driver,Nile Co,b@n.example,0502\n"
                  "Adel,Guard,Acme,a@a.example,0503\n")),
       {{{"Adel", "Badr", "Zaid"}, {"Acme", "Acme", "Nile Co"}, {"0501", "0502", "0503"}}},
       ""},
      {"null_email_still_lists",
       Csv(People("Omar,Clerk,Acme,,0501\n")),
       {{{"Omar"}, {"Acme"}, {"0501"}}},
       ""},
      {"null_mobile_no_entry",
       Csv(People("Omar,Clerk,Acme,o@a.example,\n"
                  "Hind,Nurse,Clinic,h@c.example,0509\n")),
       {{{"Hind", "Omar"}, {"Acme", "Clinic"}, {"0509"}}},
       ""},
      {"null_key_columns_left_out_of_their_list_only",
       Csv(People(",Clerk,,o@a.example,0501\n")),
       {{{}, {}, {"0501"}}},
       ""},
      {"empty_value_first",
       Csv(People("Omar,Clerk,\"\",o@a.example,0501\n"
                  "Hind,Nurse,Acme,h@c.example,\"\"\n")),
       {{{"Hind", "Omar"}, {"", "Acme"}, {"", "0501"}}},
       ""},
      // Arabic collation: Arabic letters before Latin ones, letter case
      // ignored (ties kept in file order), Arabic-Indic digits counted as
      // the digits they stand for.
      {"mixed_arabic_and_latin_order",
       Csv(People("zebra,a,b,c,+966 50\n"
                  "مريم,a,b,c,0501\n"
                  "Adam,a,b,c,100\n"
                  "أحمد,a,b,c,0500\n"
                  "ZED,a,b,c,٠٥٠٢\n"
                  "adam,a,b,c,0501\n")),
       {{{"أحمد", "مريم", "Adam", "adam", "zebra", "ZED"},
         {"b", "b", "b", "b", "b", "b"},
         {"+966 50", "0500", "0501", "0501", "٠٥٠٢", "100"}}},
       ""},
      {"no_place_column",
       Csv("Name,Work,Email,Mobile\nOmar,Clerk,o@a.example,0501\n"),
       {{{"Omar"}, {}, {"0501"}}},
       ""},
      {"missing_file", DirectoryFile{}, {}, "لم يُعثر على ملف الدليل"},
      {"text_file_not_a_database",
       DirectoryFile{"", "tel",
                     [](const std::string& path) { WriteBytes(path, "Name,Work\nOmar,Clerk\n"); }},
       {},
       "ليس قاعدة بيانات"},
      {"cut_in_half_damaged", CutInHalf(), {}, "تالف"},
      {"no_table_tel",
       DirectoryFile{People("Omar,Clerk,Acme,o@a.example,0501\n"), "people", {}},
       {},
       "لا يحوي جدول الدليل tel"},
  };
  for (const StartUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowOnDirectory window(c.file);
    for (std::size_t box = 0; box < 3; ++box) {
      EXPECT_EQ(window.Entries(box), c.lists[box]) << "box " << box;
      EXPECT_EQ(window.Window().Box(box).Text(), "") << "box " << box;
    }
    for (const QString& label : window.Labels()) EXPECT_EQ(label, "-");
    EXPECT_EQ(window.FocusedBox(), 0);
    const QString notice = window.Window().Notice().text();
    if (QString(c.notice).isEmpty()) {
      EXPECT_EQ(notice, "");
    } else {
      EXPECT_TRUE(notice.contains(c.notice)) << notice.toStdString();
      EXPECT_TRUE(notice.contains(QString::fromStdString(window.DirectoryPath())))
          << notice.toStdString();
      EXPECT_TRUE(window.Window().Notice().isVisible());
    }
  }
}

// The directory file changes while the window is open: a copy that cannot be
// read is reported (the lookups go on with the last good copy), and the
// notice goes once a later copy is read well.
TEST(StartUp, NoticeWhileAChangedFileCannotBeReadAgain) {
  WindowOnDirectory window(Csv(People("Omar,Clerk,Acme,o@a.example,0501\n")));
  const QLabel& notice = window.Window().Notice();
  ASSERT_EQ(notice.text(), "");
  const auto lookUpAndWaitForTheReread = [&](const QString& keys) {
    QSignalSpy reread(&window.Functions(), &store::Functions::ReloadFinished);
    window.Type(keys);  // a lookup notices the change and starts reading
    ASSERT_TRUE(!reread.isEmpty() || reread.wait(30000));
    windowtest::Settle();
  };

  const std::string replacement = window.DirectoryPath() + ".new";
  WriteBytes(replacement, "Name,Work\nnot a database\n");
  std::filesystem::rename(replacement, window.DirectoryPath());
  lookUpAndWaitForTheReread("O");
  EXPECT_TRUE(notice.text().contains("تعذّرت إعادة قراءة ملف الدليل"))
      << notice.text().toStdString();
  EXPECT_TRUE(notice.text().contains("ليس قاعدة بيانات")) << notice.text().toStdString();
  EXPECT_EQ(window.Labels()[0], "Omar");  // still found in the copy read before

  tools::mkdb::writeMdbFromCsv(People("Omar,Driver,Nile Co,o@n.example,0501\n"),
                               window.DirectoryPath());
  lookUpAndWaitForTheReread("{BS}m");
  EXPECT_EQ(notice.text(), "");
}

// A re-read of the changed file fills the lists anew, off the window's
// thread: a person added to the file is offered by type-ahead in every box,
// the lists paint the new entries, and the lookups use the new copy.
TEST(StartUp, ListsHoldTheNewEntriesAfterTheFileIsReadAgain) {
  WindowOnDirectory window(
      Csv(People("Omar,Clerk,Acme,o@a.example,0501\n"
                 "Zaid,Driver,Nile Co,z@n.example,0502\n")));
  ASSERT_EQ(window.Entries(0), QStringList({"Omar", "Zaid"}));

  tools::mkdb::writeMdbFromCsv(People("Omar,Clerk,Acme,o@a.example,0501\n"
                                      "Huda,Chemist,Delta,h@d.example,0503\n"),
                               window.DirectoryPath());
  QSignalSpy reread(&window.Functions(), &store::Functions::ReloadFinished);
  window.Type("O");  // a lookup notices the change and starts reading
  ASSERT_TRUE(!reread.isEmpty() || reread.wait(30000));
  const std::array<QStringList, 3> after = {
      QStringList{"Huda", "Omar"}, QStringList{"Acme", "Delta"}, QStringList{"0501", "0503"}};
  for (int wait = 0; wait < 3000 && window.Entries(2) != after[2]; ++wait) {
    QTest::qWait(10);
  }
  const std::array<QString, 3> typed = {"{CTRL+A}{BS}H", "{CTRL+A}{BS}D", "{CTRL+A}{BS}05"};
  const std::array<QString, 3> completed = {"Huda", "Delta", "0503"};
  for (std::size_t box = 0; box < typed.size(); ++box) {
    EXPECT_EQ(window.Entries(box), after[box]) << box;
    window.Window().Box(box).Combo().setFocus(Qt::TabFocusReason);
    windowtest::Settle();
    window.Type(typed[box]);
    windowtest::Settle();
    EXPECT_EQ(window.Window().Box(box).Text(), completed[box]) << box;
    EXPECT_EQ(window.Labels()[0], "Huda") << box;  // the lookups use the new copy
    QComboBox& combo = window.Window().Box(box).Combo();
    combo.showPopup();  // paints the entries
    windowtest::Settle();
    combo.hidePopup();
  }
}

// The search-box table names the window's own controls: each box with the
// caption that says what it is for, which is also what a screen reader says.
TEST(StartUp, SearchBoxTableMatchesTheWindow) {
  WindowOnDirectory window(Csv(kHeader));
  for (std::size_t box = 0; box < window::kSearchBoxes.size(); ++box) {
    const window::SearchBoxRow& row = window::kSearchBoxes[box];
    const QComboBox& combo = window.Window().Box(box).Combo();
    EXPECT_EQ(combo.objectName().toStdString(), row.box);
    const auto* caption = window.Window().findChild<QLabel*>(QString::fromUtf8(row.captionLabel));
    ASSERT_NE(caption, nullptr) << row.captionLabel;
    EXPECT_EQ(combo.accessibleName(), caption->text()) << row.box;
  }
  for (std::size_t label = 0; label < window::kValueLabels.size(); ++label) {
    EXPECT_EQ(window.Window().ValueLabel(label).objectName().toStdString(),
              window::kValueLabels[label].label);
  }
}

TEST(StartUp, WindowOpensCentredOnTheScreen) {
  WindowOnDirectory window(Csv(People("Omar,Clerk,Acme,o@a.example,0501\n")));
  const QRect screen = window.Window().screen()->availableGeometry();
  const QRect placed = window.Window().geometry();
  // Within a few pixels: the window manager's frame may not be known yet.
  EXPECT_LE(std::abs(placed.center().x() - screen.center().x()), 4);
  EXPECT_LE(std::abs(placed.center().y() - screen.center().y()), 4);
}

}  // namespace
