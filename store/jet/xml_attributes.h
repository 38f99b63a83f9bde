// The attributes of one element of a small XML text, such as the
// EncryptionInfo of an encrypted ACE file: enough XML for a description
// written by a program (elements and quoted attributes), no more. Entities
// are not expanded and nothing is fetched or included.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace store::jet {

using XmlAttributes = std::map<std::string, std::string, std::less<>>;

// The attributes of the first element whose local name (the name without a
// namespace prefix) is `localName` and which has the attribute `having`
// (any, when empty); std::nullopt when there is none or its tag is cut off
// or out of shape.
std::optional<XmlAttributes> ElementAttributes(std::string_view xml, std::string_view localName,
                                               std::string_view having = {});

}  // namespace store::jet
