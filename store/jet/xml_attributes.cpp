/*
 * Finds one element in an XML text by scanning from "<" to "<", without building a tree or
 * checking nesting. Each tag's name is compared without its prefix, and only a match has its
 * attributes parsed. The helpers shorten a string_view from the front as they read, so their order
 * is the parser's position.
 */
#include "store/jet/xml_attributes.h"

namespace store::jet {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void SkipSpaces(std::string_view& text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
}

// The name at the front of `text`, taken off it.
std::string_view TakeName(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && !IsSpace(text[n]) && text[n] != '=' && text[n] != '>' &&
         text[n] != '/') {
    ++n;
  }
  const std::string_view name = text.substr(0, n);
  text.remove_prefix(n);
  return name;
}

std::string_view LocalName(std::string_view name) {
  // The last colon counts: "p:key" gives "key".
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The attributes of a start tag whose name has been taken off `text`, up to
// its ">" or "/>".
std::optional<XmlAttributes> TakeAttributes(std::string_view text) {
  XmlAttributes attributes;
  for (;;) {
    SkipSpaces(text);
    if (text.starts_with(">") || text.starts_with("/>")) return attributes;
    const std::string_view name = TakeName(text);
    SkipSpaces(text);
    // Text that ends inside the tag gives an empty name and stops here, as does an attribute
    // without "=".
    if (name.empty() || !text.starts_with("=")) return std::nullopt;
    text.remove_prefix(1);
    SkipSpaces(text);
    if (text.empty() || (text.front() != '"' && text.front() != '\'')) return std::nullopt;
    const char quote = text.front();
    const std::size_t end = text.find(quote, 1);
    if (end == std::string_view::npos) return std::nullopt;
    // For "ab" in double quotes, `end` is 3, so 2 characters are kept and 4 removed. If a name
    // repeats, emplace keeps its first value.
    attributes.emplace(std::string(name), std::string(text.substr(1, end - 1)));
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::optional<XmlAttributes> ElementAttributes(std::string_view xml, std::string_view localName,
                                               std::string_view having) {
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    std::string_view tag = xml.substr(at + 1);
    // In a closing tag TakeName stops at the "/", so its name is empty.
    if (LocalName(TakeName(tag)) != localName) continue;
    std::optional<XmlAttributes> attributes = TakeAttributes(tag);
    // A matching element with a malformed tag ends the search; one that merely lacks `having` is
    // passed over.
    if (!attributes) return std::nullopt;
    if (having.empty() || attributes->contains(having)) return attributes;
  }
  return std::nullopt;
}

}  // namespace store::jet
