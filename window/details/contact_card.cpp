#include "window/details/contact_card.h"

#include <array>
#include <string_view>

namespace window::details {

namespace {

// The card's properties in the order they are written, each with the column
// it comes from.
struct CardProperty {
  std::string_view name;
  std::string_view column;
};
constexpr std::array kProperties{
    CardProperty{"TITLE", "Work"},
    CardProperty{"ORG", "Place"},
    CardProperty{"EMAIL", "Email"},
};

// The columns a card names a person by, when the name is missing.
constexpr std::array<std::string_view, 4> kNamedBy{"Place", "Email", "Mobile", "Work"};

constexpr qsizetype kLineBytes = 75;

// A text value as RFC 6350 writes it (section 3.4): "\\", "\,", "\;" and
// "\n" for a line break of any kind; other control characters, which a
// card may not hold, are left out.
QString Escaped(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') continue;  // CRLF: one break
    if (c == u'\\' || c == u',' || c == u';') {
      out += u'\\';
      out += c;
    } else if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator) {
      out += QStringLiteral("\\n");
    } else if (c.category() == QChar::Other_Control && c != u'\t') {
      continue;  // no other control character may stand in a card
    } else {
      out += c;
    }
  }
  return out;
}

bool StartsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// One content line, folded (section 3.2): no line longer than 75 bytes, a
// continuation beginning with a blank, never inside a character's bytes.
void AppendLine(QByteArray& card, const QByteArray& line) {
  qsizetype start = 0;
  qsizetype room = kLineBytes;
  while (line.size() - start > room) {
    qsizetype end = start + room;
    while (end > start && !StartsCharacter(line[end])) --end;
    card += line.mid(start, end - start);
    card += "\r\n ";
    start = end;
    room = kLineBytes - 1;  // after the blank
  }
  card += line.mid(start);
  card += "\r\n";
}

void AppendProperty(QByteArray& card, std::string_view name, const QString& value) {
  AppendLine(card, QByteArray(name.data(), qsizetype(name.size())) + ':' + value.toUtf8());
}

QString CardName(const ShownPerson& person) {
  if (const auto name = person.Value("Name"); name && !name->isEmpty()) return *name;
  for (std::string_view column : kNamedBy)
    if (const auto value = person.Value(column); value && !value->isEmpty()) return *value;
  return {};
}

}  // namespace

QByteArray ContactCard(const ShownPerson& person, const std::optional<QString>& telUri) {
  QByteArray card;
  AppendLine(card, "BEGIN:VCARD");
  AppendLine(card, "VERSION:4.0");
  AppendProperty(card, "FN", Escaped(CardName(person)));
  for (const CardProperty& property : kProperties) {
    const std::optional<QString> value = person.Value(property.column);
    if (value && !value->isEmpty()) AppendProperty(card, property.name, Escaped(*value));
  }
  if (telUri) {
    AppendProperty(card, "TEL;VALUE=uri;TYPE=cell", *telUri);
  } else if (const auto mobile = person.Value("Mobile"); mobile && !mobile->isEmpty()) {
    AppendProperty(card, "TEL;VALUE=text;TYPE=cell", Escaped(*mobile));
  }
  AppendLine(card, "END:VCARD");
  return card;
}

}  // namespace window::details
