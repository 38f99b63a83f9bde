/*
 * Builds the pages that describe a table to its readers. definitionBytes lays everything out as
 * one run: a header, one fixed-size descriptor per column, the column names in the same order and
 * a two-byte end mark. buildTableDefinition then cuts that run into linked pages.
 * tableDefinitionPageCount goes through the same byte builder with zero counts, so a caller can
 * learn how many pages to set aside before the row count and map pointers are known.
 */
#include "tools/mkdb/table_definition.h"

#include <algorithm>

#include "tools/mkdb/little_endian.h"
#include "tools/mkdb/value_error.h"

namespace tools::mkdb {

namespace {

constexpr std::uint32_t kAccessConstant = 1625;
constexpr unsigned kGeneralSortOrder = 0x0409;
constexpr std::uint8_t kUserTable = 0x4E;
constexpr std::uint8_t kSystemTable = 0x53;
constexpr std::uint8_t kFlagFixed = 0x01;
constexpr std::uint8_t kFlagNullable = 0x02;
constexpr std::size_t kPageHeaderSize = 8;  // repeated on continuation pages

bool isText(StoredType type) {
  return type == StoredType::Text || type == StoredType::Memo;
}

// Each column is marked nullable, so a fixed one gets 0x03 and a variable one 0x02.
std::uint8_t flagsOf(const ColumnLayout& column) {
  return static_cast<std::uint8_t>(kFlagNullable | (column.fixed ? kFlagFixed : 0));
}

// Serves Ace as well as Jet 4. Offsets count from the start of the definition, and bytes not set
// here keep the zeros of the buffer, apart from the type bytes and the total length, which
// definitionBytes fills in.
void putJet4Header(std::uint8_t* at, const TableLayout& layout, const TableCounts& counts) {
  putU32(at + 12, kAccessConstant);
  putU32(at + 16, counts.rows);
  putU8(at + 24, 0x01);
  putU8(at + 40, layout.system ? kSystemTable : kUserTable);
  const auto columns = static_cast<unsigned>(layout.columns.size());
  putU16(at + 41, columns);
  putU16(at + 43, static_cast<unsigned>(layout.varCount));
  putU16(at + 45, columns);
  putU32(at + 55, counts.usageMap);
  putU32(at + 59, counts.freeMap);
}

// Holds the same counts and map pointers as the Jet 4 header at other offsets. Bytes 2 and 3 carry
// a fixed mark here; buildTableDefinition puts the free space there for the other versions only.
void putJet3Header(std::uint8_t* at, const TableLayout& layout, const TableCounts& counts) {
  putU8(at + 2, 'V');
  putU8(at + 3, 'C');
  putU32(at + 12, counts.rows);
  putU8(at + 20, layout.system ? kSystemTable : kUserTable);
  const auto columns = static_cast<unsigned>(layout.columns.size());
  putU16(at + 21, columns);
  putU16(at + 23, static_cast<unsigned>(layout.varCount));
  putU16(at + 25, columns);
  putU32(at + 35, counts.usageMap);
  putU32(at + 39, counts.freeMap);
}

void putJet4Column(std::uint8_t* at, const ColumnLayout& column) {
  putU8(at, static_cast<unsigned>(column.type));
  putU32(at + 1, kAccessConstant);
  putU16(at + 5, static_cast<unsigned>(column.number));
  putU16(at + 7, static_cast<unsigned>(column.varIndex));
  putU16(at + 9, static_cast<unsigned>(column.number));
  if (isText(column.type)) putU16(at + 11, kGeneralSortOrder);
  putU8(at + 15, flagsOf(column));
  putU8(at + 16, isText(column.type) ? 0x01 : 0x00);  // compression allowed
  putU16(at + 21, static_cast<unsigned>(column.fixedOffset));
  putU16(at + 23, static_cast<unsigned>(column.length));
}

void putJet3Column(std::uint8_t* at, const ColumnLayout& column, int codePage) {
  putU8(at, static_cast<unsigned>(column.type));
  putU16(at + 1, static_cast<unsigned>(column.number));
  putU16(at + 3, static_cast<unsigned>(column.varIndex));
  putU16(at + 5, static_cast<unsigned>(column.number));
  // Unlike the Jet 4 descriptor, this one records the code page the text is stored in; other
  // column types leave both fields zero.
  if (isText(column.type)) {
    putU16(at + 9, kGeneralSortOrder);
    putU16(at + 11, static_cast<unsigned>(codePage));
  }
  putU8(at + 13, flagsOf(column));
  putU16(at + 14, static_cast<unsigned>(column.fixedOffset));
  putU16(at + 16, static_cast<unsigned>(column.length));
}

void appendName(std::vector<std::uint8_t>& out, const std::string& name, const JetFormat& format,
                TextEncoder& names, const std::string& column) {
  // Kept as an index, not a pointer, because encoding the name grows the vector and may move its
  // bytes. The length field is reserved now and filled in afterwards, when the encoded size is
  // known.
  const std::size_t lengthAt = out.size();
  out.resize(lengthAt + format.countSize);
  try {
    names.appendName(name, out);
  } catch (const ValueError& error) {
    throw InputError(std::string("name cannot be stored: ") + error.what(), 0, column);
  }
  // Bytes, not characters: if out grew by 5 with a one-byte length field, the name takes 4.
  const std::size_t bytes = out.size() - lengthAt - format.countSize;
  // A one-byte length field cannot express more than 255; without this check the length would be
  // cut to its low byte and the names after it would be misread.
  if (bytes > 255 && format.countSize == 1)
    throw InputError("name too long in this code page", 0, column);
  if (format.countSize == 2)
    putU16(out.data() + lengthAt, static_cast<unsigned>(bytes));
  else
    putU8(out.data() + lengthAt, static_cast<unsigned>(bytes));
}

// The whole definition as one run of bytes, as readers see it once they
// have joined the pages.
std::vector<std::uint8_t> definitionBytes(const TableLayout& layout, const JetFormat& format,
                                          TextEncoder& names, int codePage,
                                          const TableCounts& counts) {
  std::vector<std::uint8_t> out(
      format.tdefHeaderSize + format.columnDescriptorSize * layout.columns.size(), 0);
  putU8(out.data(), 0x02);
  putU8(out.data() + 1, 0x01);
  if (format.version != JetVersion::Jet3)
    putJet4Header(out.data(), layout, counts);
  else
    putJet3Header(out.data(), layout, counts);
  // Valid only until out grows, so the descriptors must all be written before the first name is
  // appended.
  std::uint8_t* descriptor = out.data() + format.tdefHeaderSize;
  for (const ColumnLayout& column : layout.columns) {
    if (format.version != JetVersion::Jet3)
      putJet4Column(descriptor, column);
    else
      putJet3Column(descriptor, column, codePage);
    descriptor += format.columnDescriptorSize;
  }
  for (const ColumnLayout& column : layout.columns)
    appendName(out, column.name, format, names, column.name);
  out.push_back(0xFF);
  out.push_back(0xFF);
  // Written last, since the names decide the total size. The count includes the first 8 bytes and
  // the end mark.
  putU32(out.data() + 8, static_cast<std::uint32_t>(out.size()));
  return out;
}

// The definition's own first 8 bytes serve as the first page's header, so they are left out before
// rounding up. With 4096-byte pages, perPage is 4088: 4096 bytes give (4088 + 4087) / 4088 = 1
// page, and 4097 bytes give 2.
std::size_t pagesFor(std::size_t definitionSize, const JetFormat& format) {
  const std::size_t perPage = format.pageSize - kPageHeaderSize;
  return (definitionSize - kPageHeaderSize + perPage - 1) / perPage;
}

}  // namespace

std::size_t tableDefinitionPageCount(const TableLayout& layout, const JetFormat& format,
                                     TextEncoder& names, int codePage) {
  // Zero counts give the right answer because the counts fill fixed-width fields and never change
  // the definition's length.
  return pagesFor(definitionBytes(layout, format, names, codePage, {}).size(), format);
}

// Continuation pages repeat the 8-byte page header (type, free space, next
// page); readers join the pages from offset 8 on.
std::vector<std::vector<std::uint8_t>> buildTableDefinition(const TableLayout& layout,
                                                            const JetFormat& format,
                                                            TextEncoder& names, int codePage,
                                                            const TableCounts& counts,
                                                            std::uint32_t firstPage) {
  const std::vector<std::uint8_t> definition =
      definitionBytes(layout, format, names, codePage, counts);
  const std::size_t pageCount = pagesFor(definition.size(), format);
  const std::size_t perPage = format.pageSize - kPageHeaderSize;
  std::vector<std::vector<std::uint8_t>> pages;
  for (std::size_t i = 0; i < pageCount; ++i) {
    std::vector<std::uint8_t> page(format.pageSize, 0);
    // With 4096-byte pages, page 0 takes bytes 8 to 4095 and page 1 starts at 8 + 4088 = 4096, so
    // no byte is skipped or repeated.
    const std::size_t from = kPageHeaderSize + i * perPage;
    const std::size_t to = std::min(definition.size(), from + perPage);
    std::copy(definition.begin() + static_cast<std::ptrdiff_t>(from),
              definition.begin() + static_cast<std::ptrdiff_t>(to), page.begin() + kPageHeaderSize);
    if (i == 0) std::copy(definition.begin(), definition.begin() + kPageHeaderSize, page.begin());
    putU8(page.data(), 0x02);
    putU8(page.data() + 1, 0x01);
    // A 5000-byte definition puts 5000 - 4096 = 904 bytes on its second 4096-byte page, leaving
    // 4088 - 904 = 3184 free. For Jet 3, bytes 2 and 3 stay as copied on the first page and zero
    // on later ones.
    if (format.version != JetVersion::Jet3)
      putU16(page.data() + 2, static_cast<unsigned>(perPage - (to - from)));
    const bool last = i + 1 == pageCount;
    // The links assume consecutive page numbers: with firstPage 4, the first page points to 5. The
    // caller must therefore store page i at firstPage + i. Zero ends the chain.
    putU32(page.data() + 4, last ? 0 : firstPage + static_cast<std::uint32_t>(i) + 1);
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace tools::mkdb
