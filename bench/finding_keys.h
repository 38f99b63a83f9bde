// Keys that end in the new ways of finding people, taken from a box's own
// entries: a stored number typed in its other form (national for an
// international one and back), the last four digits of a number, and the
// last word of a name or an organisation (a family name, "التعليم" of
// "وزارة التعليم") where no entry begins with it. Each is the text the box
// holds before the key and the key.
#pragma once

#include <QString>
#include <vector>

class QComboBox;

namespace bench {

enum class FindingKind { Number, Tail, Word };

struct FindingKey {
  QString before;
  QChar key;
};

// Up to `count` keys of `kind`, from entries spread over the box's list.
std::vector<FindingKey> FindingKeys(const QComboBox& box, FindingKind kind, int count);

}  // namespace bench
