// The list's spelling search, asked straight after a sort while its index
// is not yet built (it scans the entries meanwhile) and again once the
// index is in use: both answer as a plain examination of the entries does.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "background/turn.h"
#include "tests/support/qt_printing.h"
#include "text/spelling_fold.h"
#include "window/toolkit/entry_list.h"

namespace {

constexpr int kFillers = 100'000;  // enough that the index takes a while

// The spelling search as written: examine 1..last, then 0.
qsizetype ExaminePlainly(const window::toolkit::EntryList& list, const QString& text) {
  const std::string spelled = text::SpellingFolded(text, text::SpellingFold::Words);
  if (spelled.empty()) return -1;
  for (qsizetype i = 1; i <= list.Count(); ++i) {
    const qsizetype n = i % list.Count();
    const QByteArray entry = list.Entry(n).toUtf8();
    const std::string folded = text::SpellingFoldedUtf8(
        std::string_view(entry.constData(), std::size_t(entry.size())), text::SpellingFold::Words);
    if (std::string_view(folded).starts_with(spelled)) return n;
  }
  return -1;
}

TEST(EntryListSpelling, AnswersAlikeWhileItsIndexIsBuildingAndAfter) {
  window::toolkit::EntryList list;
  for (int i = 0; i < kFillers; ++i)
    list.Add(QStringLiteral("filler %1").arg(i, 6, 10, QChar(u'0')));
  // Entries 0 and 1 hold the same text; "آمنة" sorts late and is listed once.
  for (const char16_t* text : {u"0000", u"0000", u"أحمد سالم", u"أحمد سالم", u"إبراهيم", u"فاطمة",
                               u"مؤمن", u"آمنة", u"يحيى"}) {
    list.Add(QString::fromUtf16(text));
  }
  const QStringList typed = {
      u"احمد"_qs, u"ابراهيم"_qs,   u"فاطمه"_qs, u"مومن"_qs,     u"امنه"_qs,           u"يحيي"_qs,
      u"٠٠٠٠"_qs, u"FILLER 09"_qs, u"فَاطِمَة"_qs, u"filler x"_qs, u"احمد سالم خالد"_qs,
  };
  QList<qsizetype> whileBuilding, expected;
  {
    // While work the user waits for is under way the index is not begun:
    // every search here scans, the late entries on several threads.
    const background::Turn userWaits(background::Urgency::UserWaits,
                                     background::kItemsNeedingATurn);
    list.Sort();
    for (const QString& text : typed) whileBuilding << list.FindPrefixBySpelling(text);
  }
  for (const QString& text : typed) expected << ExaminePlainly(list, text);
  EXPECT_EQ(whileBuilding, expected);
  QList<qsizetype> indexed;
  for (const QString& text : typed) indexed << list.FindPrefixBySpelling(text);
  EXPECT_EQ(indexed, expected);
  EXPECT_EQ(list.FindPrefixBySpelling(u"٠٠٠٠"), 1);  // entry 0's text, listed at 1 too
}

}  // namespace
