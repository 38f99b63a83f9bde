// The e-mail could not be mailed and the number not called, where the
// desktop could do both. Through the real window on an X server of the
// test's own, with a private desktop (XDG folders of the test's own): the
// e-mail is a link that hands mailto: to the program registered for it (a
// recorder here), from a click or the values' menu; a drag or a double click
// still selects it; and where nothing is registered there is no link and
// nothing fails.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tests/support/qt_printing.h"
#include "tests/support/temporary_folder.h"
#include "tests/window/window_on_directory.h"
#include "window/details/details_actions.h"
#include "window/layout/caption_label.h"
#include "window/toolkit/search_box.h"

namespace {

using window::details::DetailsAction;
using windowtest::Csv;
using windowtest::WindowOnDirectory;

constexpr int kName = 0;  // the value labels in the order of kValueLabels
constexpr int kEmail = 3;
constexpr int kMobile = 4;

const std::string kDirectory =
    "Name,Work,Place,Email,Mobile\n"
    "هند,ممرضة,مستوصف الحي,hind@clinic.example,+966 50 123 4567\n"
    "سالم,سائق,شركة النقل,لا يوجد,0551234567\n"
    "نور,معلمة,مدرسة الفجر,nour@school.example,لا يوجد\n";

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A desktop of the test's own: the XDG folders, and, when `registered`, a
// recorder as the program for mailto: and tel: links, which writes each
// link it is handed to a file. The environment is restored afterwards.
class PrivateDesktop {
 public:
  explicit PrivateDesktop(bool registered) {
    const auto& root = folder_.Path();
    Set("XDG_CONFIG_HOME", root / "config");
    Set("XDG_DATA_HOME", root / "data");
    Set("XDG_DATA_DIRS", root / "system");
    Set("XDG_CONFIG_DIRS", root / "system-config");
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "BROWSER", "DEFAULT_BROWSER"}) {
      Set(name, std::nullopt);
    }
    std::filesystem::create_directories(root / "config");
    if (!registered) return;
    const std::filesystem::path recorder = root / "recorder.sh";
    WriteFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Opened().string() + "'\n");
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    WriteFile(root / "data/applications/marvelan-test-recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder.string() +
                  " %u\nMimeType=x-scheme-handler/mailto;x-scheme-handler/tel;\n"
                  "NoDisplay=true\n");
    WriteFile(root / "config/mimeapps.list",
              "[Default Applications]\n"
              "x-scheme-handler/mailto=marvelan-test-recorder.desktop\n"
              "x-scheme-handler/tel=marvelan-test-recorder.desktop\n");
  }
  ~PrivateDesktop() {
    for (const auto& [name, value] : saved_) {
      value ? qputenv(name.c_str(), *value) : qunsetenv(name.c_str());
    }
  }
  PrivateDesktop(const PrivateDesktop&) = delete;
  PrivateDesktop& operator=(const PrivateDesktop&) = delete;

  // The links the recorder was handed so far, one a line.
  QString Recorded() const {
    QFile file(QString::fromStdString(Opened().string()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

 private:
  std::filesystem::path Opened() const { return folder_ / "opened.txt"; }
  void Set(const std::string& name, const std::optional<std::filesystem::path>& value) {
    if (!saved_.contains(name)) {
      saved_[name] = qEnvironmentVariableIsSet(name.c_str()) ? std::optional(qgetenv(name.c_str()))
                                                             : std::nullopt;
    }
    value ? qputenv(name.c_str(), QByteArray::fromStdString(value->string()))
          : qunsetenv(name.c_str());
  }

  testsupport::TemporaryFolder folder_;
  std::map<std::string, std::optional<QByteArray>> saved_;
};

class ContactLinks : public ::testing::Test {
 protected:
  explicit ContactLinks(bool registered) : desktop_(registered) {
    EXPECT_TRUE(QTest::qWaitFor([this] { return Details().DesktopAnswered(); }, 10'000));
  }

  window::details::DetailsActions& Details() const { return directory_.Window().Details(); }
  window::layout::CaptionLabel& Value(int label) const {
    return directory_.Window().ValueLabel(std::size_t(label));
  }

  // A click on a value gives it the focus: each look-up starts in Combo1.
  void LookUp(const char* typed) {
    directory_.Window().Box(0).Combo().setFocus(Qt::OtherFocusReason);
    directory_.Type("{CTRL+A}{BS}" + QString::fromUtf8(typed));
  }

  // The entries the value's right-click menu offers (shown, not greyed).
  QStringList MenuOf(window::layout::CaptionLabel& label) const {
    const QPoint at = label.rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, label.mapToGlobal(at));
    QApplication::sendEvent(&label, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList entries;
    if (!menu) return entries;
    for (const QAction* action : menu->actions())
      if (action->isVisible() && action->isEnabled() && !action->isSeparator())
        entries << action->text();
    menu->close();
    windowtest::Settle();
    return entries;
  }

  // Waits a little longer than a double click may take: a click on a link
  // opens it only then.
  static void WaitPastADoubleClick() { QTest::qWait(QApplication::doubleClickInterval() + 300); }

  PrivateDesktop desktop_;
  WindowOnDirectory directory_{Csv(kDirectory)};
};

class RegisteredLinks : public ContactLinks {
 protected:
  RegisteredLinks() : ContactLinks(true) {}
};

class NoProgramForLinks : public ContactLinks {
 protected:
  NoProgramForLinks() : ContactLinks(false) {}
};

TEST_F(RegisteredLinks, AClickOnTheAddressHandsMailtoToTheMailProgram) {
  directory_.Type("{PASTE هند}");
  window::layout::CaptionLabel& email = Value(kEmail);
  ASSERT_TRUE(email.ShowsLink());
  EXPECT_TRUE(email.font().underline());
  EXPECT_EQ(email.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(&email, Qt::LeftButton, {}, email.rect().center());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return desktop_.Recorded() == QStringLiteral("mailto:hind@clinic.example\n"); },
      10'000))
      << desktop_.Recorded().toStdString();
}

TEST_F(RegisteredLinks, TheMenuSendsMailToo) {
  directory_.Type("{PASTE هند}");
  const QStringList entries = MenuOf(Value(kMobile));
  EXPECT_TRUE(entries.contains(QStringLiteral("أرسل بريدًا"))) << entries.join(u'|').toStdString();
  Details().Action(DetailsAction::SendMail).trigger();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return desktop_.Recorded() == QStringLiteral("mailto:hind@clinic.example\n"); },
      10'000));
}

// The number goes in E.164 form, one written nationally read in the region
// of the directory's international numbers (+966 here).
TEST_F(RegisteredLinks, AClickOnTheNumberHandsTelInE164ToWhateverCalls) {
  struct Case {
    const char* typed;
    QString handed;
  };
  const Case cases[] = {
      {"{PASTE هند}", QStringLiteral("tel:+966501234567\n")},
      {"{PASTE سالم}", QStringLiteral("tel:+966501234567\ntel:+966551234567\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LookUp(c.typed);
    window::layout::CaptionLabel& mobile = Value(kMobile);
    ASSERT_TRUE(mobile.ShowsLink());
    QTest::mouseClick(&mobile, Qt::LeftButton, {}, mobile.rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop_.Recorded() == c.handed; }, 10'000))
        << desktop_.Recorded().toStdString();
  }
  EXPECT_TRUE(MenuOf(Value(kName)).contains(QStringLiteral("اتصل")));
  Details().Action(DetailsAction::Call).trigger();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return desktop_.Recorded().endsWith("tel:+966551234567\ntel:+966551234567\n"); },
      10'000));
}

// Selecting the address for copying opens nothing.
TEST_F(RegisteredLinks, ADragOrADoubleClickStillSelects) {
  directory_.Type("{PASTE هند}");
  window::layout::CaptionLabel& email = Value(kEmail);
  const int y = email.height() / 2;
  QTest::mousePress(&email, Qt::LeftButton, {}, QPoint(email.width() - 2, y));
  QTest::mouseMove(&email, QPoint(email.width() / 2, y));
  QTest::mouseMove(&email, QPoint(1, y));
  QTest::mouseRelease(&email, Qt::LeftButton, {}, QPoint(1, y));
  EXPECT_EQ(email.selectedText(), QStringLiteral("hind@clinic.example"));
  WaitPastADoubleClick();
  QTest::mouseDClick(&email, Qt::LeftButton, {}, email.rect().center());
  EXPECT_EQ(email.selectedText(), QStringLiteral("hind@clinic.example"));
  WaitPastADoubleClick();
  EXPECT_EQ(desktop_.Recorded(), QString());
}

// "لا يوجد" (none) in the e-mail or the mobile column is no link.
TEST_F(RegisteredLinks, AValueThatIsNoAddressOrNumberIsNoLink) {
  struct Case {
    const char* typed;
    int label;
    const char* entry;
  };
  const Case cases[] = {
      {"{PASTE سالم}", kEmail, "أرسل بريدًا"},
      {"{PASTE نور}", kMobile, "اتصل"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    LookUp(c.typed);
    window::layout::CaptionLabel& value = Value(c.label);
    ASSERT_EQ(value.Caption(), QStringLiteral("لا يوجد"));
    EXPECT_FALSE(value.ShowsLink());
    EXPECT_FALSE(MenuOf(value).contains(QString::fromUtf8(c.entry)));
    QTest::mouseClick(&value, Qt::LeftButton, {}, value.rect().center());
  }
  WaitPastADoubleClick();
  EXPECT_EQ(desktop_.Recorded(), QString());
}

TEST_F(NoProgramForLinks, NoLinkIsOfferedAndNothingFails) {
  directory_.Type("{PASTE هند}");
  for (int label : {kEmail, kMobile}) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(Value(label).ShowsLink());
    EXPECT_FALSE(Value(label).font().underline());
    const QStringList entries = MenuOf(Value(label));
    EXPECT_FALSE(entries.contains(QStringLiteral("أرسل بريدًا")));
    EXPECT_FALSE(entries.contains(QStringLiteral("اتصل")));
    // The copy entries are there all the same.
    EXPECT_TRUE(entries.contains(QStringLiteral("انسخ بيانات الشخص")));
    EXPECT_TRUE(entries.contains(QStringLiteral("انسخ رقم الجوال")));
    EXPECT_TRUE(entries.contains(QStringLiteral("انسخ كجهة اتصال")));
    QTest::mouseClick(&Value(label), Qt::LeftButton, {}, Value(label).rect().center());
  }
  WaitPastADoubleClick();
  EXPECT_EQ(Value(kEmail).Caption(), QStringLiteral("hind@clinic.example"));
  EXPECT_TRUE(directory_.Window().isVisible());
}

}  // namespace
