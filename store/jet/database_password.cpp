#include "store/jet/database_password.h"

#include <algorithm>
#include <string>

#include "store/jet/password_text.h"
#include "store/jet/text_decoding.h"

namespace store::jet {

namespace {

// The field's text up to its first NUL, as UTF-8.
std::string StoredPassword(Bytes page0, const DatabaseHeader& header) {
  const auto field = UnmaskedPassword(page0, header.engine);
  const std::size_t length = FormatOf(header.engine).passwordBytes;
  std::string text;
  if (header.engine == Engine::Jet3) {
    const auto end = std::find(field.begin(), field.begin() + length, 0);
    CodePageText(header.codePage)
        .Append(Bytes(field.data(), std::size_t(end - field.begin())), text, 4 * length);
    return text;
  }
  std::size_t units = 0;
  while (2 * units + 1 < length && (field[2 * units] != 0 || field[2 * units + 1] != 0)) ++units;
  AppendUcs2Text(Bytes(field.data(), 2 * units), text, 4 * length);
  return text;
}

}  // namespace

bool HasDatabasePassword(Bytes page0, const DatabaseHeader& header) {
  const auto field = UnmaskedPassword(page0, header.engine);
  return std::any_of(field.begin(), field.end(), [](std::uint8_t b) { return b != 0; });
}

bool IsDatabasePassword(Bytes page0, const DatabaseHeader& header, std::string_view password) {
  return Utf16Of(password).has_value() && StoredPassword(page0, header) == password;
}

}  // namespace store::jet
