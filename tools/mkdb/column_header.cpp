/*
 * Splits a header field at its last colon and looks the part after it up in a small table,
 * ignoring case. A field without a colon is a Text column; a suffix that matches no entry throws,
 * naming the column.
 */
#include "tools/mkdb/column_header.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace tools::mkdb {

namespace {

struct TypeName {
  std::string_view name;
  ColumnType type;
};

constexpr std::array<TypeName, 5> kTypeNames = {{
    {"text", ColumnType::Text},
    {"long", ColumnType::Long},
    {"double", ColumnType::Double},
    {"date", ColumnType::Date},
    {"memo", ColumnType::Memo},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

ColumnSpec parseColumnHeader(std::string_view field, int line) {
  // The last colon decides, so "a:b:long" is the column "a:b" of type Long, while "a:b" throws
  // because "b" is no type.
  const std::size_t colon = field.rfind(':');
  if (colon == std::string_view::npos) return {std::string(field), ColumnType::Text};
  const std::string name(field.substr(0, colon));
  const std::string_view typeName = field.substr(colon + 1);
  for (const TypeName& known : kTypeNames)
    if (equalsIgnoringCase(typeName, known.name)) return {name, known.type};
  throw InputError("unknown column type \"" + std::string(typeName) +
                       "\" (known: text, long, double, date, memo)",
                   line, name);
}

}  // namespace tools::mkdb
