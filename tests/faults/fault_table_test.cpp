// What the user sees for each way dalvorin.mdb can be wrong: one table of
// (how the file is made -> what the window shows), run through the real
// Search window on the offscreen platform, with its own store over a folder
// of its own and the real marvelan-reader.
//
// Every row checks that the window stays responsive (start-up ends within
// the reader's bounds; while a changed file is re-read the event loop keeps
// turning), that the notice names the cause, what the lists hold and what a
// lookup shows, and that the file's bytes and modification time are what
// they were: the program writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "store/functions.h"
#include "tests/faults/file_fingerprint.h"
#include "tests/support/damaged_files.h"
#include "tests/support/run_as_nobody.h"
#include "tests/support/temporary_folder.h"
#include "tools/mkdb/mkdb.h"
#include "window/directory_setup.h"
#include "window/layout/caption_label.h"
#include "window/search_window.h"
#include "window/toolkit/search_box.h"

namespace {

namespace fs = std::filesystem;
using Lists = std::array<QStringList, 3>;
using Labels = std::array<QString, 5>;

// Start-up reads the file before the window shows; the reader is stopped
// after 10 s on a small file, so start-up must end well within this.
constexpr qint64 kStartUpBoundMs = 30'000;
// While a changed file is re-read in the background, the event loop may
// not stall for longer than this (generous: sanitizers and a loaded machine).
constexpr qint64 kStallBoundMs = 1'000;
constexpr int kRereadWaitMs = 60'000;

const std::string kPeopleCsv =
    "Name,Work,Place,Email,Mobile\n"
    "Omar,Clerk,Acme,o@acme.example,0501\n"
    "Hind,Nurse,Clinic,h@clinic.example,0502\n"
    "زيد,سائق,شركة النقل,z@naql.example,0503\n";
const Lists kPeopleLists = {
    {{"زيد", "Hind", "Omar"}, {"شركة النقل", "Acme", "Clinic"}, {"0501", "0502", "0503"}}};
const Labels kNoLookup = {"-", "-", "-", "-", "-"};
const Labels kHind = {"Hind", "Nurse", "Clinic", "h@clinic.example", "0502"};

void WriteDirectory(const std::string& path, const std::string& csv,
                    const std::string& table = "tel",
                    const tools::mkdb::WriteOptions& options = {}) {
  tools::mkdb::TableData data = tools::mkdb::parseCsv(csv);
  data.name = table;
  tools::mkdb::writeMdb(data, path, options);
}

using testsupport::FlipCatalogRows;
using testsupport::kJet4Page;
using testsupport::Patch;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using testsupport::ZeroLengthUsageMap;
constexpr std::size_t kPage = kJet4Page;

// A directory big enough that cutting it in half leaves the catalog
// pointing at pages that are gone.
void WriteCutAtPageBoundary(const std::string& path) {
  WriteDirectory(path, testsupport::ManyPeopleCsv(3000));
  testsupport::CutInHalfAtAPage(path);
}

// Written next to the file, then renamed over it, as an editor saves: big
// enough that its re-read takes a while (about a second), during which the
// window must go on.
// Hind and 200,000 others: large enough to be read in shares.
constexpr qsizetype kLargerDirectoryRows = 200'001;

void WriteLargerDirectory(const std::string& path, const tools::mkdb::WriteOptions& options = {}) {
  std::string csv = "Name,Work,Place,Email,Mobile\nHind,Surgeon,Hospital,h@hospital.example,0599\n";
  for (int i = 0; i < 200'000; ++i) {
    csv += "Person " + std::to_string(i) + ",Clerk,Acme,p" + std::to_string(i) +
           "@acme.example,05" + std::to_string(10000000 + i) + "\n";
  }
  WriteDirectory(path + ".new", csv, "tel", options);
  fs::rename(path + ".new", path);
}

// How the file is made; `path` is the folder's dalvorin.mdb.
using Make = std::function<void(const std::string& path)>;

// Words of the notice: what is wrong, and what to do about it.
struct NoticeWords {
  const char16_t* wrong;
  const char16_t* todo;
};

struct Seen {
  const NoticeWords* cause;  // nullptr: no notice
  const char* detail;        // words of the notice's tooltip, the cause in detail
  Lists lists;               // the three lists once the window shows
  Labels afterLookupOfHind;  // the labels once "Hind" is looked up
};

// What the user answers each time the window asks for the password: a
// password, or std::nullopt for Cancel. Every answer must be asked for.
using Answers = std::vector<std::optional<std::string>>;

struct Fault {
  const char* name;
  Make make;
  Make whileOpen;  // done once the window shows (nullptr: nothing)
  Seen seen;
  bool needsNonRoot = false;  // root reads any file
  Answers answers = {};
};

const NoticeWords kNotFound{u"لم يُعثر على ملف الدليل",
                            u"ضع ملف الدليل dalvorin.mdb في مجلد البرنامج"};
const NoticeWords kNotAFile{u"مجلد أو شيء آخر ليس ملفًا", u"وضع فيه ملف الدليل dalvorin.mdb"};
const NoticeWords kUnreadable{u"لا يمكن قراءة ملف الدليل", u"يمنحك إذن قراءة هذا الملف"};
const NoticeWords kNotADatabase{u"ليس قاعدة بيانات Access", u"قاعدة بيانات حفظها برنامج Access"};
const NoticeWords kDamaged{u"ملف الدليل تالف",
                           u"استرجع نسخة سليمة منه، أو افتحه في برنامج Access واحفظه من جديد"};
const NoticeWords kNoTable{u"لا يحوي جدول الدليل tel", u"يجب أن يحوي الملف جدول الدليل باسم tel"};
const NoticeWords kPassword{u"محميّ بكلمة مرور", u"احفظه دون كلمة مرور"};
const NoticeWords kEncrypted{u"مشفّر بكلمة مرور", u"احفظه دون كلمة مرور"};
const NoticeWords kWrongPassword{u"كلمة المرور التي كُتبت لا تفتح ملف الدليل",
                                 u"واكتب كلمة المرور الصحيحة"};
// Which read failed: the one at start-up, or the re-read of a changed file.
const char16_t* const kListsEmpty = u"القوائم فارغة إلى أن تُصلح ذلك، ثم تمتلئ وحدها";
const char16_t* const kNotReadAgain = u"تعذّرت إعادة قراءة ملف الدليل بعد تغييره";
const char16_t* const kLastCopy = u"يجري البحث في آخر نسخة قُرئت منه، ويُقرأ الملف من جديد حين يُصلح";

Make WithPassword(tools::mkdb::JetVersion version, std::string password) {
  return [version, password = std::move(password)](const std::string& p) {
    tools::mkdb::WriteOptions options;
    options.version = version;
    options.password = password;
    WriteDirectory(p, kPeopleCsv, "tel", options);
  };
}

// Our writer's encrypted ACE file with its EncryptionInfo's length (page 0,
// 0x299) running past the page.
void WriteEncryptionHeaderPastItsPage(const std::string& path) {
  WithPassword(tools::mkdb::JetVersion::Ace, "password")(path);
  Patch(path, [](std::string& bytes) {
    bytes[0x299] = char(0xFF);
    bytes[0x29A] = char(0xFF);
  });
}

const std::string kArabicPassword = "كلمة السر";
const std::string kLongestPassword = std::string(200, 'x') + std::string(55, 'Z');

Make People() {
  return [](const std::string& p) { WriteDirectory(p, kPeopleCsv); };
}
Make PeopleThen(std::function<void(std::string&)> change) {
  return [change = std::move(change)](const std::string& p) {
    WriteDirectory(p, kPeopleCsv);
    Patch(p, change);
  };
}

// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks): a table made once,
// kept until the program ends.
const std::vector<Fault>& Faults() {
  static const std::vector<Fault> faults = {
      {"missing",
       [](const std::string&) {},
       nullptr,
       {&kNotFound, "there is no directory file", {}, kNoLookup}},
      {"folder_named_dalvorin_mdb",
       [](const std::string& p) { fs::create_directory(p); },
       nullptr,
       {&kNotAFile, "is a folder", {}, kNoLookup}},
      {"empty_file",
       [](const std::string& p) { WriteBytes(p, ""); },
       nullptr,
       {&kNotADatabase, "is empty", {}, kNoLookup}},
      {"text_file",
       [](const std::string& p) { WriteBytes(p, kPeopleCsv); },
       nullptr,
       {&kNotADatabase, "not a Jet database", {}, kNoLookup}},
      {"truncated_at_page_boundary",
       WriteCutAtPageBoundary,
       nullptr,
       {&kDamaged, "the directory file is damaged", {}, kNoLookup}},
      {"truncated_mid_page",
       [](const std::string& p) {
         WriteDirectory(p, kPeopleCsv);
         fs::resize_file(p, 3 * kPage + 1000);
       },
       nullptr,
       {&kNotADatabase, "not a whole number of 4096-byte pages", {}, kNoLookup}},
      // Cancel: the notice as for a file the program has no password for.
      {"database_password_cancelled",
       WithPassword(tools::mkdb::JetVersion::Jet4, "hidden"),
       nullptr,
       {&kPassword, "has a password", {}, kNoLookup},
       false,
       {std::nullopt}},
      {"database_password_given",
       WithPassword(tools::mkdb::JetVersion::Jet4, "hidden"),
       nullptr,
       {nullptr, "", kPeopleLists, kHind},
       false,
       {"hidden"}},
      {"database_password_wrong_then_right",
       WithPassword(tools::mkdb::JetVersion::Jet4, "hidden"),
       nullptr,
       {nullptr, "", kPeopleLists, kHind},
       false,
       {"Hidden", "hidden"}},
      {"database_password_wrong_then_cancelled",
       WithPassword(tools::mkdb::JetVersion::Jet4, "hidden"),
       nullptr,
       {&kWrongPassword, "the password does not open", {}, kNoLookup},
       false,
       {"nope", std::nullopt}},
      {"database_password_of_arabic_letters",
       WithPassword(tools::mkdb::JetVersion::Jet4, kArabicPassword),
       nullptr,
       {nullptr, "", kPeopleLists, kHind},
       false,
       {kArabicPassword}},
      {"encrypted_ace_password_given",
       WithPassword(tools::mkdb::JetVersion::Ace, "password"),
       nullptr,
       {nullptr, "", kPeopleLists, kHind},
       false,
       {"password"}},
      {"encrypted_ace_password_of_arabic_letters",
       WithPassword(tools::mkdb::JetVersion::Ace, kArabicPassword),
       nullptr,
       {nullptr, "", kPeopleLists, kHind},
       false,
       {"كلمه السر", kArabicPassword}},
      {"encrypted_ace_password_of_255_characters",
       WithPassword(tools::mkdb::JetVersion::Ace, kLongestPassword),
       nullptr,
       {nullptr, "", kPeopleLists, kHind},
       false,
       {kLongestPassword.substr(1), kLongestPassword}},
      // The password given at start-up reads the changed file, in shares.
      {"encrypted_ace_replaced_by_a_larger_one_while_open",
       WithPassword(tools::mkdb::JetVersion::Ace, "password"),
       [](const std::string& p) {
         tools::mkdb::WriteOptions options;
         options.version = tools::mkdb::JetVersion::Ace;
         options.password = "password";
         WriteLargerDirectory(p, options);
       },
       {nullptr, "", kPeopleLists, {"Hind", "Surgeon", "Hospital", "h@hospital.example", "0599"}},
       false,
       {"password"}},
      {"encrypted_ace_cancelled",
       WithPassword(tools::mkdb::JetVersion::Ace, "password"),
       nullptr,
       {&kEncrypted, "encrypted with a password", {}, kNoLookup},
       false,
       {std::nullopt}},
      // Refused as damaged before anyone is asked for a password.
      {"encryption_header_damaged",
       WriteEncryptionHeaderPastItsPage,
       nullptr,
       {&kDamaged, "encryption header is damaged", {}, kNoLookup}},
      {"catalog_bytes_flipped",
       PeopleThen(FlipCatalogRows),
       nullptr,
       {&kDamaged, "catalog of tables cannot be read", {}, kNoLookup}},
      // A usage map row of no bytes (libmdb 1.0.0 dereferenced NULL on it).
      {"usage_map_of_length_zero",
       PeopleThen(ZeroLengthUsageMap),
       nullptr,
       {&kDamaged, "a usage map is empty", {}, kNoLookup}},
      {"tel_without_email_column",
       [](const std::string& p) {
         WriteDirectory(p,
                        "Name,Work,Place,Mobile\n"
                        "Hind,Nurse,Clinic,0502\n"
                        "Omar,Clerk,Acme,0501\n");
       },
       nullptr,
       {nullptr,
        "",
        {{{"Hind", "Omar"}, {"Acme", "Clinic"}, {"0501", "0502"}}},
        {"Hind", "Nurse", "Clinic", "-", "0502"}}},
      {"no_table_tel",
       [](const std::string& p) { WriteDirectory(p, kPeopleCsv, "people"); },
       nullptr,
       {&kNoTable, "has no table tel", {}, kNoLookup}},
      {"sparse_1_GiB_of_zeros",
       [](const std::string& p) {
         WriteBytes(p, "");
         fs::resize_file(p, 1ull << 30);
       },
       nullptr,
       {&kNotADatabase, "not a Jet database", {}, kNoLookup}},
      {"no_read_permission",
       [](const std::string& p) {
         WriteDirectory(p, kPeopleCsv);
         fs::permissions(p, fs::perms::none);
       },
       nullptr,
       {&kUnreadable, "no permission", {}, kNoLookup},
       /*needsNonRoot=*/true},
      {"symlink_loop",
       [](const std::string& p) {
         const std::string other = fs::path(p).parent_path() / "other.mdb";
         fs::create_symlink(other, p);
         fs::create_symlink(p, other);
       },
       nullptr,
       {&kNotFound, "symlink loop", {}, kNoLookup}},
      {"replaced_by_a_text_file_while_open",
       People(),
       [](const std::string& p) {
         WriteBytes(p + ".new", "Name,Work\nSomeone,Else\n");
         fs::rename(p + ".new", p);
       },
       {&kNotADatabase, "could not be re-read", kPeopleLists, kHind}},
      // Cut before tel's definition page: the catalog still names tel.
      {"truncated_while_open",
       People(),
       [](const std::string& p) { fs::resize_file(p, 4 * kPage); },
       {&kDamaged, "table definition on page 4 lies past the end", kPeopleLists, kHind}},
      // The control: a sound new file is taken in once it has arrived whole.
      {"replaced_by_a_larger_directory_while_open",
       People(),
       [](const std::string& p) { WriteLargerDirectory(p); },
       {nullptr, "", kPeopleLists, {"Hind", "Surgeon", "Hospital", "h@hospital.example", "0599"}}},
      {"deleted_while_open",
       People(),
       [](const std::string& p) { fs::remove(p); },
       {&kNotFound, "could not be re-read", kPeopleLists, kHind}},
  };
  return faults;
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

// The Search window over its own folder and store, shown.
class WindowOnFolder {
 public:
  explicit WindowOnFolder(const QString& folder, const QString& reader)
      : functions_(window::DirectorySetup(folder, reader)), window_(functions_) {
    window_.show();
    window_.activateWindow();
    QCoreApplication::processEvents();
  }

  window::SearchWindow& Window() { return window_; }
  store::Functions& Functions() { return functions_; }

  Lists ListsShown() const {
    Lists lists;
    for (std::size_t box = 0; box < lists.size(); ++box) {
      const QComboBox& combo = window_.Box(box).Combo();
      for (int i = 0; i < combo.count(); ++i) lists[box] << combo.itemText(i);
    }
    return lists;
  }
  Labels LabelsShown() const {
    Labels labels;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = window_.ValueLabel(i).Caption();
    return labels;
  }
  // Clears the first box and types `text` into it, as the user would.
  void LookUp(const QString& text) {
    QComboBox& combo = window_.Box(0).Combo();
    QTest::keyClick(&combo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&combo, Qt::Key_Backspace);
    QTest::keyClicks(&combo, text);
    QCoreApplication::processEvents();
  }

 private:
  store::Functions functions_;
  window::SearchWindow window_;
};

// Runs the event loop until `signal` has fired, and gives the longest time
// the loop went without turning meanwhile (a timer that should tick every
// 5 ms measures it).
qint64 LongestStallUntil(QSignalSpy& signal) {
  QElapsedTimer sinceTick;
  sinceTick.start();
  qint64 longest = 0;
  QTimer ticks;
  ticks.setInterval(5);
  QObject::connect(&ticks, &QTimer::timeout,
                   [&] { longest = std::max(longest, sinceTick.restart()); });
  ticks.start();
  EXPECT_TRUE(signal.count() > 0 || signal.wait(kRereadWaitMs)) << "the re-read never finished";
  longest = std::max(longest, sinceTick.elapsed());
  return longest;
}

void CheckNotice(const window::SearchWindow& window, const Fault& fault, const std::string& path) {
  const QString notice = window.Notice().text();
  if (!fault.seen.cause) {
    EXPECT_EQ(notice, "") << "no notice for a sound file";
    return;
  }
  EXPECT_TRUE(window.Notice().isVisible());
  for (const char16_t* words : {fault.seen.cause->wrong, fault.seen.cause->todo}) {
    EXPECT_TRUE(notice.contains(QString::fromUtf16(words))) << notice.toStdString();
  }
  // The path alone on its line, isolated as one left-to-right run.
  const QString isolatedPath = QChar(0x2066) + QString::fromStdString(path) + QChar(0x2069);
  EXPECT_TRUE(notice.split(u'\n').contains(isolatedPath)) << notice.toStdString();
  const bool again = fault.whileOpen != nullptr;
  for (const char16_t* which : {kNotReadAgain, kLastCopy}) {
    EXPECT_EQ(notice.contains(QString::fromUtf16(which)), again) << notice.toStdString();
  }
  EXPECT_EQ(notice.contains(QString::fromUtf16(kListsEmpty)), !again) << notice.toStdString();
  const QString detail = window.Notice().toolTip();
  EXPECT_TRUE(detail.contains(QString::fromUtf8(fault.seen.detail))) << detail.toStdString();
}

// Answers the password dialog whenever it shows, as the user would: checks
// what it shows (the file's name, the field masked, "wrong" from the second
// time on), types the next answer and presses Open, or Cancel.
class PasswordAnswers {
 public:
  explicit PasswordAnswers(Answers answers) : answers_(std::move(answers)) {
    QObject::connect(&look_, &QTimer::timeout, [this] { Answer(); });
    look_.start(10);
  }
  std::size_t Asked() const { return asked_; }

 private:
  void Answer() {
    QWidget* dialog = QApplication::activeModalWidget();
    // A dialog may take the place in memory of the one before it.
    if (!dialog || dialog->objectName() != "PasswordDialog" ||
        dialog->property("answered").toBool())
      return;
    dialog->setProperty("answered", true);
    const std::size_t turn = asked_++;
    auto* field = dialog->findChild<QLineEdit*>("Password");
    auto* show = dialog->findChild<QCheckBox*>("ShowPassword");
    auto* wrong = dialog->findChild<QLabel*>("WrongPassword");
    auto* name = dialog->findChild<QLabel*>("FileName");
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!field || !show || !wrong || !name || !buttons) {
      ADD_FAILURE() << "the password dialog lacks a control";
      return;
    }
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(name->text().contains("dalvorin.mdb")) << name->text().toStdString();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password) << "the field starts masked";
    EXPECT_EQ(wrong->isVisible(), turn > 0) << "asked again only after a wrong password";
    if (turn >= answers_.size()) {
      ADD_FAILURE() << "asked for the password " << turn + 1 << " times";
      dialog->close();
      return;
    }
    const std::optional<std::string>& answer = answers_[turn];
    if (!answer) {
      QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return;
    }
    field->setFocus();
    field->insert(QString::fromStdString(*answer));
    show->click();
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal) << "\"show\" shows it";
    show->click();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }

  Answers answers_;
  std::size_t asked_ = 0;
  QTimer look_;
};

void RunFault(const Fault& fault) {
  SCOPED_TRACE(fault.name);
  const testsupport::TemporaryFolder temporary;
  const QString folder = QString::fromStdString(temporary.Path());
  const std::string path = store::DirectoryFilePath(folder).toStdString();
  fault.make(path);
  filetest::Fingerprint before = filetest::FingerprintOf(path);
  QStringList listing = QDir(folder).entryList(QDir::AllEntries | QDir::System);

  QElapsedTimer startUp;
  startUp.start();
  PasswordAnswers answers(fault.answers);
  WindowOnFolder shown(folder, QStringLiteral(MARVELAN_READER_PATH));
  EXPECT_LT(startUp.elapsed(), kStartUpBoundMs) << "start-up took too long";
  EXPECT_EQ(answers.Asked(), fault.answers.size()) << "times the password was asked for";
  EXPECT_EQ(shown.ListsShown(), fault.seen.lists);

  if (fault.whileOpen) {
    shown.LookUp("O");  // a lookup on the copy read at start-up
    EXPECT_EQ(shown.LabelsShown()[0], "Omar");
    EXPECT_EQ(shown.Window().Notice().text(), "");
    QSignalSpy reread(&shown.Functions(), &store::Functions::ReloadFinished);
    fault.whileOpen(path);
    before = filetest::FingerprintOf(path);
    listing = QDir(folder).entryList(QDir::AllEntries | QDir::System);
    shown.LookUp("H");  // the re-read the watch starts does not hold it up
    EXPECT_EQ(shown.LabelsShown(), kHind) << "a lookup during the re-read uses the copy it has";
    QElapsedTimer rereading;
    rereading.start();
    const qint64 stall = LongestStallUntil(reread);
    std::printf("%s: re-read in %lld ms, the event loop's longest stall %lld ms\n", fault.name,
                static_cast<long long>(rereading.elapsed()), static_cast<long long>(stall));
    EXPECT_LT(stall, kStallBoundMs) << "the window stalled during the re-read";
  }
  shown.LookUp("H");
  EXPECT_EQ(shown.LabelsShown(), fault.seen.afterLookupOfHind);
  if (fault.whileOpen && !fault.seen.cause) {
    // The file read well again: its lists are made anew off the window's
    // thread and take the place of the old ones once made.
    const bool refilled = QTest::qWaitFor(
        [&] { return shown.ListsShown()[0].size() == kLargerDirectoryRows; }, kStartUpBoundMs);
    EXPECT_TRUE(refilled) << "the lists are the re-read file's";
    EXPECT_EQ(shown.ListsShown()[0].front(), "Hind");
  } else {
    EXPECT_EQ(shown.ListsShown(), fault.seen.lists) << "the lists are kept as they were";
  }
  CheckNotice(shown.Window(), fault, path);

  EXPECT_EQ(filetest::FingerprintOf(path), before) << "the file was changed";
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System), listing)
      << "a file appeared in or went from the folder";
  std::error_code ignored;
  fs::permissions(path, fs::perms::owner_all, ignored);  // so that the folder can go
}

// A row that cannot run here says so in the test's output and its record.
void SkipRow(const Fault& fault, const std::string& why) {
  std::printf("[  SKIPPED ] row %s: %s\n", fault.name, why.c_str());
  ::testing::Test::RecordProperty(std::string("skipped_") + fault.name, why);
}

// Runs one row of the table as the user nobody, through this same test
// program: as root every file can be read.
void RunAsNobody(const Fault& fault) {
  QProcessEnvironment row;
  row.insert("MARVELAN_FAULT_ROW", fault.name);
  const testsupport::RunAsNobody run =
      testsupport::RunTestAsNobody("FaultTable.WhatTheUserSees", row);
  if (run.ended == testsupport::RunAsNobody::Ended::CannotBecomeNobody) {
    SkipRow(fault, "running as root and cannot become nobody: " + run.output);
    return;
  }
  EXPECT_EQ(run.ended, testsupport::RunAsNobody::Ended::Passed) << run.output;
}

TEST(FaultTable, WhatTheUserSees) {
  const QString only = qEnvironmentVariable("MARVELAN_FAULT_ROW");
  for (const Fault& fault : Faults()) {
    if (!only.isEmpty() && only != fault.name) continue;
    if (fault.needsNonRoot && geteuid() == 0) {
      RunAsNobody(fault);
    } else {
      RunFault(fault);
    }
  }
}

}  // namespace
