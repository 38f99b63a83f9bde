// The password as the reader is given it (UTF-8) in the forms the files
// keep theirs: UTF-16 for ACE's key and Jet 4's field, compared as text with
// Jet 3's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace store::jet {

// std::nullopt when `utf8` is not well-formed UTF-8.
std::optional<std::u16string> Utf16Of(std::string_view utf8);

// UTF-16LE bytes, as MS-OFFCRYPTO hashes a password.
std::string Utf16LeBytes(const std::u16string& text);

}  // namespace store::jet
