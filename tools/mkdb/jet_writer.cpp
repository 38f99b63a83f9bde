/*
 * Writes a database holding one user table, with rows streamed to disk as they come. The
 * constructor fixes the layout: page 0 is the header, 1 the usage map rows, 2 and 3 the catalog,
 * and 4 onwards the table's definition, followed by data and long values. addRow() encodes a row
 * into the current data page and writes that page out when the next row does not fit. commit()
 * flushes what is left and then fills in the low pages, whose row count and page maps are known
 * only at the end.
 */
#include "tools/mkdb/jet_writer.h"

#include <array>

#include "tools/mkdb/header_page.h"
#include "tools/mkdb/table_definition.h"
#include "tools/mkdb/usage_map.h"
#include "tools/mkdb/value_error.h"

namespace tools::mkdb {

namespace {

constexpr std::uint32_t kMapRowsPage = 1;
constexpr std::uint32_t kCatalogDefinitionPage = 2;
constexpr std::uint32_t kCatalogDataPage = 3;
constexpr std::uint32_t kTableDefinitionPage = 4;
constexpr std::uint32_t kMaxPages = 524288;  // 2 GiB of Jet 4 pages, 1 GiB of Jet 3 ones

// Rows of page 1, in order.
enum MapRow : std::uint32_t { kCatalogUsage, kCatalogFree, kTableUsage, kTableFree };

// The row number takes the low byte, so it must stay below 256: page 1, row 2 gives 0x102.
constexpr std::uint32_t rowPointer(std::uint32_t page, std::uint32_t row) {
  return page << 8 | row;
}

// MSysObjects' row for the table: Id is the definition page, ParentId the
// "Tables" container, Type 1 = table, Flags 0 = not a system object.
std::vector<std::uint8_t> encodeCatalogRow(const TableLayout& catalog, const JetFormat& format,
                                           TextEncoder& text, const std::string& tableName,
                                           int headerLine) {
  // The first cell is kTableDefinitionPage as text, so the two must change together. The last cell
  // is NULL.
  const std::array<CellView, 6> cells = {{{false, "4"},
                                          {false, "251658241"},  // 0x0F000001
                                          {false, tableName},
                                          {false, "1"},
                                          {false, "0"},
                                          {true, {}}}};
  RowEncoder encoder(catalog, format, text);
  try {
    const auto row = encoder.encode(cells, {});
    return {row.begin(), row.end()};
  } catch (const InputError& error) {
    // The row was encoded without an origin, so the error is raised again with the header's line
    // and a hint that the table name is at fault.
    throw InputError("table name: " + error.reason(), headerLine, "");
  }
}

// The count is needed before any row is written, because data pages start right after the
// definition. commit() must later build exactly this many pages, or they would run into the first
// data page or leave a gap.
std::uint32_t countDefinitionPages(const TableLayout& layout, const JetFormat& format,
                                   TextEncoder& text, int codePage, int headerLine) {
  try {
    return static_cast<std::uint32_t>(tableDefinitionPageCount(layout, format, text, codePage));
  } catch (const InputError& error) {
    throw InputError(error.reason(), headerLine, error.column());
  }
}

}  // namespace

// Members are initialised in the order the class declares them, so format_, text_ and layout_ must
// come before the members built from them, and definitionPages_ before firstDataPage_. The
// callbacks capture this, so the object must stay at one address.
TableWriter::Impl::Impl(const std::filesystem::path& path, const std::vector<ColumnSpec>& columns,
                        const WriteOptions& options, const std::string& tableName, int headerLine)
    : format_(jetFormat(options.version)),
      codePage_(options.codePage),
      password_(options.password),
      encryption_(options.version == JetVersion::Ace && !options.password.empty()
                      ? std::make_unique<AgileEncryption>(options.password)
                      : nullptr),
      text_(options.version, options.codePage, options.compressText),
      layout_(makeUserLayout(tableName, columns, format_, headerLine)),
      catalog_(makeCatalogLayout(format_)),
      catalogRow_(encodeCatalogRow(catalog_, format_, text_, tableName, headerLine)),
      definitionPages_(countDefinitionPages(layout_, format_, text_, codePage_, headerLine)),
      firstDataPage_(kTableDefinitionPage + definitionPages_),
      file_(path, format_.pageSize),
      nextPage_(firstDataPage_),
      longValues_(
          format_, [this] { return allocatePage(); },
          [this](std::uint32_t page, std::span<const std::uint8_t> bytes) {
            file_.write(page, bytes);
          }),
      encoder_(layout_, format_, text_, &longValues_),
      page_(format_, kTableDefinitionPage) {
  checkPassword(password_, format_.version);
  // Set up before the first row, since addRow() may write pages straight away.
  if (encryption_) {
    file_.encodePagesWith([this](std::uint32_t page, std::span<std::uint8_t> bytes) {
      encryption_->encryptPage(page, bytes);
    });
  }
}

// Room is kept for the largest usage map (one map page per entry).
std::uint32_t TableWriter::Impl::allocatePage() {
  // In Jet 4 the last number given out is 524270, as 524270 + 1 + 17 = 524288. The 17 map pages
  // can then still take 524271 to 524287, which is why commit() may advance nextPage_ without a
  // check.
  if (nextPage_ + 1 + static_cast<std::uint32_t>(format_.type1MapEntries) > kMaxPages)
    throw ValueError("the table does not fit the largest file the format allows");
  return nextPage_++;
}

void TableWriter::Impl::addRow(std::span<const CellView> cells, int line) {
  // Rows are numbered from 1 in errors. rowCount_ grows only after a row is stored, so a rejected
  // row is not counted.
  const RowOrigin origin{line, static_cast<long long>(rowCount_) + 1};
  if (cells.size() != layout_.columns.size())
    throw rowError(std::to_string(cells.size()) + " fields; the table has " +
                       std::to_string(layout_.columns.size()) + " columns",
                   origin, "");
  // Encoding comes first because the row's length decides whether it fits, and it may already take
  // pages for long values.
  const auto row = encoder_.encode(cells, origin);
  if (!page_.fits(row.size())) {
    try {
      // The file-full error knows nothing of rows, so it is raised again with this row's origin.
      finishDataPage();
    } catch (const ValueError& error) {
      throw rowError(error.what(), origin, "");
    }
  }
  page_.add(row);
  ++rowCount_;
}

void TableWriter::Impl::addRow(std::span<const Cell> cells, int line) {
  views_.clear();
  // An unset cell becomes a default CellView, while a set but empty one stays an empty text. The
  // views point into the caller's cells, and views_ is kept between calls to reuse its memory.
  for (const Cell& cell : cells) views_.push_back(cell ? CellView{false, *cell} : CellView{});
  addRow(std::span<const CellView>(views_), line);
}

// A data page gets its number when it is complete, so long-value pages
// opened while it filled come before it.
void TableWriter::Impl::finishDataPage() {
  // Allocation may throw, so it comes before the page is written or cleared. Numbers only go up,
  // which keeps dataPages_ in ascending order.
  const std::uint32_t number = allocatePage();
  file_.write(number, page_.bytes());
  dataPages_.push_back(number);
  page_.clear();
}

void TableWriter::Impl::commit() {
  // Both steps may take new pages, so they must come before the usage map is built from dataPages_
  // and nextPage_.
  if (!page_.empty()) finishDataPage();
  longValues_.finish();
  const UsageMap tableMap = buildUsageMap(format_, dataPages_, nextPage_);
  // The map was built with nextPage_ as its first map page, so its pages must follow from there
  // without gaps.
  for (const auto& mapPage : tableMap.pages) file_.write(nextPage_++, mapPage);

  // Rows are numbered in the order they are added, so these four calls must keep the order of
  // MapRow, which the row pointers below rely on.
  DataPage maps(format_, 0);
  const std::uint32_t catalogPages[] = {kCatalogDataPage};
  maps.add(buildUsageMap(format_, catalogPages, 0).row);  // kCatalogUsage
  maps.add(buildUsageMap(format_, {}, 0).row);            // kCatalogFree
  maps.add(tableMap.row);                                 // kTableUsage
  maps.add(buildUsageMap(format_, {}, 0).row);            // kTableFree
  file_.write(kMapRowsPage, maps.bytes());

  const TableCounts catalogCounts{1, rowPointer(kMapRowsPage, kCatalogUsage),
                                  rowPointer(kMapRowsPage, kCatalogFree)};
  const auto catalogDefinition = buildTableDefinition(catalog_, format_, text_, codePage_,
                                                      catalogCounts, kCatalogDefinitionPage);
  // Only the first page is written, since page 3 already belongs to the catalog's data; the
  // catalog's definition must fit one page.
  file_.write(kCatalogDefinitionPage, catalogDefinition.front());

  DataPage catalogData(format_, kCatalogDefinitionPage);
  catalogData.add(catalogRow_);
  file_.write(kCatalogDataPage, catalogData.bytes());

  // rowCount_ is final by now, so the definition goes into the pages set aside for it at the
  // start.
  const TableCounts tableCounts{rowCount_, rowPointer(kMapRowsPage, kTableUsage),
                                rowPointer(kMapRowsPage, kTableFree)};
  const auto definition =
      buildTableDefinition(layout_, format_, text_, codePage_, tableCounts, kTableDefinitionPage);
  for (std::uint32_t i = 0; i < definition.size(); ++i)
    file_.write(kTableDefinitionPage + i, definition[i]);

  // An encrypted file passes no password here, because its password is held in the encryption info
  // instead. file_.commit() comes last, once each page has been handed over.
  file_.write(0, encryption_ ? buildHeaderPage(format_, codePage_, {}, encryption_.get())
                             : buildHeaderPage(format_, codePage_, password_));
  file_.commit();
}

}  // namespace tools::mkdb
