#include "store/jet/column_properties.h"

#include <cstring>
#include <optional>
#include <vector>

#include "store/jet/text_decoding.h"

namespace store::jet {

namespace {

constexpr std::uint16_t kNamesBlock = 0x80;
constexpr std::uint16_t kColumnBlock = 0x01;
constexpr std::size_t kMaxNameBytes = 1024;

std::string NameAt(Bytes stored) {
  std::string name;
  AppendUcs2Text(stored, name, kMaxNameBytes);
  return name;
}

// The names block: each name its length (2 bytes), then UCS-2.
std::vector<std::string> PropertyNames(Bytes block) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at + 2 <= block.size();) {
    const std::size_t length = U16(block, at);
    const auto name = Slice(block, at + 2, length);
    if (!name) break;
    names.push_back(NameAt(*name));
    at += 2 + length;
  }
  return names;
}

// A column's block: 4 bytes, the column's name as its length (2 bytes)
// and UCS-2, then properties, each its length (2), a flag
// (1), its value's type (1), the index of its name (2), the value's length
// (2) and the value.
void TakeResultType(Bytes block, const std::vector<std::string>& names, ResultTypes& types) {
  const auto nameLength = ReadLe(block, 4, 2);
  const auto column = nameLength ? Slice(block, 6, std::size_t(*nameLength)) : std::nullopt;
  if (!column) return;
  for (std::size_t at = 6 + column->size(); at + 8 <= block.size();) {
    const std::size_t length = U16(block, at);
    const std::size_t nameIndex = U16(block, at + 4);
    const std::size_t valueLength = U16(block, at + 6);
    if (length < 8 || at + length > block.size() || valueLength > length - 8) return;
    if (valueLength >= 1 && nameIndex < names.size() && names[nameIndex] == "ResultType") {
      types[NameAt(*column)] = block[at + 8];
    }
    at += length;
  }
}

}  // namespace

ResultTypes CalculatedResultTypes(Bytes properties) {
  ResultTypes types;
  if (properties.size() < 4 || (std::memcmp(properties.data(), "MR2", 4) != 0 &&
                                std::memcmp(properties.data(), "KKD", 4) != 0)) {
    return types;
  }
  std::vector<std::string> names;
  for (std::size_t at = 4; at + 6 <= properties.size();) {
    const std::size_t length = U32(properties, at);
    const std::uint16_t kind = std::uint16_t(U16(properties, at + 4));
    if (length < 6 || length > properties.size() - at) break;
    const Bytes block = properties.subspan(at + 6, length - 6);
    if (kind == kNamesBlock) names = PropertyNames(block);
    if (kind == kColumnBlock) TakeResultType(block, names, types);
    at += length;
  }
  return types;
}

}  // namespace store::jet
