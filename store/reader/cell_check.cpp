/*
 * Checks one encoded cell, a tag byte and then its payload, and returns the first fault as a
 * phrase, or an empty view when the cell passes. CellFault picks the check by tag; numbers and
 * texts must also fill their cell exactly as their length field says.
 */
#include "store/reader/cell_check.h"

#include <cstdint>

#include "store/frames/frame_format.h"
#include "store/frames/number_form.h"

namespace store::reader {

namespace {

using store::frames::CellTag;

// Lowest byte first: 2C 01 gives 0x012C, 300. The caller must have checked that the cell reaches
// at + bytes.
std::uint32_t LengthAt(std::string_view cell, std::size_t at, std::size_t bytes) {
  std::uint32_t length = 0;
  for (std::size_t i = bytes; i > 0; --i) length = length << 8 | std::uint8_t(cell[at + i - 1]);
  return length;
}

std::string_view NumberFault(std::string_view cell) {
  // The size test comes first, so that the length byte exists and size - 2 cannot wrap below zero.
  if (cell.size() < 2 || LengthAt(cell, 1, 1) != cell.size() - 2) {
    return "a number whose length does not fit in its cell";
  }
  if (!store::frames::IsNumberInCForm(cell.substr(2))) return "a number not in C form";
  return {};
}

std::string_view TextFault(std::string_view cell) {
  // Five bytes, tag and four of length, are the least: an empty text passes.
  if (cell.size() < 5 || LengthAt(cell, 1, 4) != cell.size() - 5) {
    return "a text whose length does not match its cell";
  }
  if (cell.size() - 5 > store::frames::kMaxTextBytes) return "a text longer than a value may be";
  return {};
}

std::string_view SizeFault(std::string_view cell, std::size_t bytes) {
  return cell.size() == bytes ? std::string_view() : "a cell of the wrong size";
}

}  // namespace

std::string_view CellFault(std::string_view cell) {
  if (cell.empty()) return "no cell at all";
  switch (CellTag(cell[0])) {
    case CellTag::Null:
      return SizeFault(cell, 1);
    case CellTag::Text:
      return TextFault(cell);
    case CellTag::Number:
      return NumberFault(cell);
    case CellTag::Date:
      return SizeFault(cell, 8);
    case CellTag::Boolean:
      // The value byte is read only once the size is known to be 2; other sizes fall to SizeFault.
      if (cell.size() == 2 && std::uint8_t(cell[1]) > 1) return "a yes/no value other than 0 or 1";
      return SizeFault(cell, 2);
  }
  return "a cell of no known kind";
}

}  // namespace store::reader
