/*
 * Finds a person's values by column and writes them out as captioned lines. The entries of values
 * run parallel to kValueLabels, so one index gives a value, its column and its caption.
 */
#include "window/details/shown_person.h"

#include <algorithm>

#include "window/layout/layout_table.h"

namespace window::details {

namespace {

constexpr char16_t kTatweel = u'\u0640';

bool IsLineBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString OnOneLine(QString value) {
  // One blank per character, so a CRLF becomes two blanks and the length is unchanged.
  std::replace_if(value.begin(), value.end(), IsLineBreak, QChar(u' '));
  return value;
}

}  // namespace

// An unknown column and a column without a value give the same empty result.
std::optional<QString> ShownPerson::Value(std::string_view column) const {
  for (std::size_t i = 0; i < kValueLabels.size(); ++i)
    if (kValueLabels[i].column == column) return values[i];
  return std::nullopt;
}

// An empty string still counts as a value here, whereas PersonText skips it.
bool ShownPerson::IsNobody() const {
  return std::ranges::none_of(values, [](const auto& value) { return value.has_value(); });
}

QString FieldWord(std::string_view captionLabel) {
  const layout::ControlSpec* caption = layout::FindControl(captionLabel);
  if (!caption) return {};
  QString word = layout::CaptionText(*caption);
  word.remove(QChar(kTatweel));
  word.remove(u':');
  // Comes last, since removing the colon can leave blanks at the end.
  return word.simplified();
}

QString PersonText(const ShownPerson& person) {
  QString text;
  for (std::size_t i = 0; i < kValueLabels.size(); ++i) {
    if (!person.values[i] || person.values[i]->isEmpty()) continue;
    text += FieldWord(kValueLabels[i].captionLabel) + QStringLiteral(": ") +
            OnOneLine(*person.values[i]) + u'\n';
  }
  return text;
}

}  // namespace window::details
