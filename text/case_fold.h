// Case folding for comparisons that ignore letter case.
//
// Each character folds to exactly one character (Unicode simple case
// folding, as QChar::toCaseFolded gives it), so a folded text has as many
// characters as the original: "_" and "[...]" in a pattern keep meaning one
// character of the value. Letters without case (Arabic, digits) are left as
// they are.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace text {

char32_t FoldCodePoint(char32_t codePoint);

// Appends the folded form of UTF-8 `text`; malformed bytes become U+FFFD.
void AppendFoldedUtf8(std::string_view text, std::string& out);
std::string FoldedUtf8(std::string_view text);
std::string FoldedUtf8(const QString& text);

}  // namespace text
