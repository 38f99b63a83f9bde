// The details served only the mouse: a keyboard user could not copy the
// number or the e-mail, and nothing took the person to a contacts program.
// Through the real window on an X server of the test's own, read back by
// another program there: the copy keys from a search box, Copy as contact
// as a vCard 4.0 read by an independent parser, and never the "-" of a
// missing value.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QMimeData>
#include <QTest>
#include <string>

#include "tests/support/qt_printing.h"
#include "tests/window/details/other_program.h"
#include "tests/window/window_on_directory.h"
#include "window/details/details_actions.h"
#include "window/layout/caption_label.h"
#include "window/toolkit/search_box.h"

namespace {

using detailstest::ClipboardOfAnotherProgram;
using detailstest::ParsedCard;
using windowtest::Csv;
using windowtest::WindowOnDirectory;

const QString kSentinel = QStringLiteral("what the clipboard held before");

// A value a memo column holds whole: 64,000 bytes of Arabic.
const QString kLongWork = QString(32'000, QChar(u'ع'));

std::string Directory() {
  return "Name,Work:memo,Place,Email,Mobile\n"
         "هند,ممرضة,مستوصف الحي,hind@clinic.example,+966 50 123 4567\n"
         // NULL e-mail and mobile
         "سالم,سائق,شركة النقل,,\n"
         // what a card must escape: line breaks, semicolons, commas, backslashes
         "\"زيد\nالثاني\",\"مدير; عام\",\"مصنع الشرق, فرع جدة\\الرياض\",z@east.example,055 111 "
         "2222\n"
         "كريم," +
         kLongWork.toStdString() + ",مكتب,k@office.example,056 000 0000\n";
}

class PersonCopy : public ::testing::Test {
 protected:
  // Each look-up starts in Combo1 (a {PASTE} goes through the clipboard).
  void LookUp(const char* typed) {
    directory_.Window().Box(0).Combo().setFocus(Qt::OtherFocusReason);
    directory_.Type("{CTRL+A}{BS}" + QString::fromUtf8(typed));
    ASSERT_NE(directory_.FocusedBox(), -1);
  }

  QString ClipboardText() {
    return QString::fromUtf8(ClipboardOfAnotherProgram(QStringLiteral("text/plain")).value_or(""));
  }
  QAction& Action(window::details::DetailsAction which) const {
    return directory_.Window().Details().Action(which);
  }

  WindowOnDirectory directory_{Csv(Directory())};
};

struct CopyCase {
  const char* name;
  const char* typed;  // from Combo1
  const char* keys;
  QString copied;  // kSentinel: the copy left the clipboard alone
};

TEST_F(PersonCopy, EachCopyKeyCopiesItsTextFromTheSearchBox) {
  const CopyCase cases[] = {
      {"person", "{PASTE هند}", "{CTRL+SHIFT+C}",
       QStringLiteral("الاسم: هند\nالعمل: ممرضة\nالجهة: مستوصف الحي\n"
                      "البريد: hind@clinic.example\nالجوال: +966 50 123 4567\n")},
      {"mobile", "{PASTE هند}", "{CTRL+SHIFT+M}", QStringLiteral("+966 50 123 4567")},
      {"person_without_mail_or_mobile", "{PASTE سالم}", "{CTRL+SHIFT+C}",
       QStringLiteral("الاسم: سالم\nالعمل: سائق\nالجهة: شركة النقل\n")},
      {"no_mobile_copies_nothing", "{PASTE سالم}", "{CTRL+SHIFT+M}", kSentinel},
      {"nobody_shown", "{PASTE zzz}", "{CTRL+SHIFT+C}{CTRL+SHIFT+M}", kSentinel},
      {"a_line_break_in_a_value_is_a_blank", "{TAB}{TAB}{PASTE 055 111 2222}", "{CTRL+SHIFT+C}",
       QStringLiteral("الاسم: زيد الثاني\nالعمل: مدير; عام\nالجهة: مصنع الشرق, فرع جدة\\الرياض\n"
                      "البريد: z@east.example\nالجوال: 055 111 2222\n")},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    LookUp(c.typed);
    QGuiApplication::clipboard()->setText(kSentinel);
    directory_.Type(QString::fromUtf8(c.keys));
    EXPECT_EQ(ClipboardText(), c.copied);
  }
}

// The "-" of a missing value, selected whole with the mouse and copied as
// a value would be, copies nothing; nor does the value's menu offer to.
TEST_F(PersonCopy, TheDashOfAMissingValueIsNeverCopied) {
  LookUp("{PASTE سالم}");
  QGuiApplication::clipboard()->setText(kSentinel);
  window::layout::CaptionLabel& mobile = directory_.Window().ValueLabel(4);
  ASSERT_EQ(mobile.Caption(), QStringLiteral("-"));
  QTest::mouseDClick(&mobile, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), &mobile);
  directory_.Type("{CTRL+C}{CTRL+SHIFT+M}");
  EXPECT_EQ(ClipboardText(), kSentinel);
  EXPECT_FALSE(Action(window::details::DetailsAction::CopyMobile).isEnabled());
}

// Copy as contact: a vCard 4.0 besides the text, which vobject reads back
// value for value, whatever the values hold.
TEST_F(PersonCopy, CopyAsContactGivesACardAnotherParserReadsBack) {
  struct CardCase {
    const char* typed;
    // Empty: the card has no such property. The mobile number goes as a
    // tel: URI in E.164 form, one written nationally read in the region
    // the directory's international numbers are of (here +966).
    QString fn, title, org, email, tel;
  };
  const CardCase cases[] = {
      {"{PASTE هند}", "هند", "ممرضة", "مستوصف الحي", "hind@clinic.example", "tel:+966501234567"},
      {"{PASTE سالم}", "سالم", "سائق", "شركة النقل", "", ""},
      {"{TAB}{TAB}{PASTE 055 111 2222}", "زيد\nالثاني", "مدير; عام", "مصنع الشرق, فرع جدة\\الرياض",
       "z@east.example", "tel:+966551112222"},
      {"{PASTE كريم}", "كريم", kLongWork, "مكتب", "k@office.example", "tel:+966560000000"},
  };
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.fn.left(20).toStdString());
    LookUp(c.typed);
    Action(window::details::DetailsAction::CopyContact).trigger();
    const std::optional<QByteArray> card = ClipboardOfAnotherProgram(QStringLiteral("text/vcard"));
    ASSERT_TRUE(card.has_value()) << "no text/vcard on the clipboard";
    EXPECT_TRUE(card->startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    for (const QByteArray& line : card->split('\n'))
      EXPECT_LE(line.size(), 76) << "a line longer than 75 bytes and its CR";
    EXPECT_EQ(QString::fromUtf8(*card).toUtf8(), *card) << "not UTF-8";
    EXPECT_EQ(ClipboardOfAnotherProgram(QStringLiteral("text/plain")).value_or(""),
              directory_.Window().Details().PersonAsContact()->text().toUtf8());

    const QJsonObject parsed = ParsedCard(*card);
    const auto only = [&](const char* property) {
      const QJsonArray values = parsed[property].toArray();
      EXPECT_LE(values.size(), 1) << property;
      if (values.isEmpty()) return QString();
      // ORG is structured: its one part.
      return values[0].isArray() ? values[0].toArray()[0].toString() : values[0].toString();
    };
    EXPECT_EQ(only("version"), QStringLiteral("4.0"));
    EXPECT_EQ(only("fn"), c.fn);
    EXPECT_EQ(only("title"), c.title);
    EXPECT_EQ(only("org"), c.org);
    EXPECT_EQ(only("email"), c.email);
    EXPECT_EQ(only("tel"), c.tel);
    if (!c.tel.isEmpty()) {
      EXPECT_EQ(parsed["tel_params"].toObject()["VALUE"].toArray().first().toString(),
                QStringLiteral("uri"));
    }
  }
}

}  // namespace
