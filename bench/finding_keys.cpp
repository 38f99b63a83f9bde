/*
 * Steps through a combo box's list, has the helper for the wanted kind turn each entry into a text
 * to search by, and splits that into what the box already holds and the last key, passing over
 * entries for which the helper answers an empty string.
 */
#include "bench/finding_keys.h"

#include <QComboBox>

namespace bench {
namespace {

// "+966 54 508 4150" as "0545084150", "0545084150" as "+966545084150".
QString OtherForm(const QString& stored) {
  QString digits;
  for (const QChar c : stored) {
    if (c.isDigit()) digits += c;
  }
  if (digits.startsWith(QStringLiteral("966"))) return QStringLiteral("0") + digits.mid(3);
  if (digits.startsWith(u'0')) return QStringLiteral("+966") + digits.mid(1);
  return {};
}

QString LastDigits(const QString& stored) {
  QString digits;
  for (const QChar c : stored) {
    if (c.isDigit()) digits += c;
  }
  return digits.size() >= 4 ? digits.right(4) : QString();
}

// The last word, where no entry begins with it (else type-ahead completes it).
QString LastWord(const QComboBox& box, const QString& entry) {
  const QStringList words = entry.split(u' ', Qt::SkipEmptyParts);
  if (words.size() < 2) return {};
  const QString word = words.last();
  if (box.findText(word, Qt::MatchStartsWith) >= 0) return {};
  return word;
}

}  // namespace

std::vector<FindingKey> FindingKeys(const QComboBox& box, FindingKind kind, int count) {
  std::vector<FindingKey> keys;
  const int entries = box.count();
  for (int i = 0; i < 4 * count && static_cast<int>(keys.size()) < count && entries > 0; ++i) {
    // Up to four places are looked at for each key wanted, because some entries give none: with
    // 1,000 entries and a count of 5, entries 0, 50, 100 and so on. The product is 64-bit since
    // entries times i can pass int's range.
    const QString entry = box.itemText(static_cast<int>(std::int64_t(entries) * i / (4 * count)));
    QString typed;
    switch (kind) {
      case FindingKind::Number:
        typed = OtherForm(entry);
        break;
      case FindingKind::Tail:
        typed = LastDigits(entry);
        break;
      case FindingKind::Word:
        typed = LastWord(box, entry);
        break;
    }
    if (typed.size() < 2) continue;
    keys.push_back({typed.chopped(1), typed.back()});
  }
  return keys;
}

}  // namespace bench
