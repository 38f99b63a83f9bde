/*
 * Matches the text by consuming it from the front: each helper strips what it recognises off the
 * view, and the text passes only if nothing is left over.
 */
#include "store/frames/number_form.h"

#include "store/frames/frame_format.h"

namespace store::frames {

namespace {

// Takes a run of at least one digit from the front of `text`.
bool TakeDigits(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  text.remove_prefix(digits);
  return digits > 0;
}

bool TakeOne(std::string_view& text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

bool IsNumberInCForm(std::string_view text) {
  if (text.empty() || text.size() > kMaxNumberBytes) return false;
  TakeOne(text, '-');
  if (!TakeDigits(text)) return false;
  // A point must have digits after it: "1.5" passes, "1." fails.
  if (TakeOne(text, '.') && !TakeDigits(text)) return false;
  if (TakeOne(text, 'e')) {
    // The exponent's sign is required: "1e+5" passes, "1e5" fails.
    if (!TakeOne(text, '+') && !TakeOne(text, '-')) return false;
    if (!TakeDigits(text)) return false;
  }
  return text.empty();
}

}  // namespace store::frames
