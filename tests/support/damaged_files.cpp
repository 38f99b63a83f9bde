/*
 * Makes input files for tests and damages them. Patch reads a whole file into memory, lets a
 * function change the bytes and writes them back. FlipCatalogRows and ZeroLengthUsageMap fit that
 * function's signature and damage a Jet4 database at fixed pages.
 */
#include "tests/support/damaged_files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {
namespace {

std::uint16_t U16At(const std::string& bytes, std::size_t at) {
  return std::uint16_t(static_cast<unsigned char>(bytes[at]) |
                       static_cast<unsigned char>(bytes[at + 1]) << 8);
}

void PutU16At(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = char(value & 0xff);
  bytes[at + 1] = char(value >> 8);
}

}  // namespace

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Patch(const std::string& path, const std::function<void(std::string&)>& change) {
  std::string bytes = ReadBytes(path);
  change(bytes);
  WriteBytes(path, bytes);
}

std::string ManyPeopleCsv(int rows) {
  std::string csv = "Name,Work,Place,Email,Mobile\n";
  for (int i = 0; i < rows; ++i) {
    csv += "Person " + std::to_string(i) + ",Clerk,Acme,p" + std::to_string(i) +
           "@acme.example,05" + std::to_string(10000000 + i) + "\n";
  }
  return csv;
}

void CutInHalfAtAPage(const std::string& path) {
  // Dividing first rounds down to a whole page: with 4096-byte pages, 45056 bytes (11 pages)
  // become 20480 (5 pages).
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2 / kJet4Page * kJet4Page);
}

void FlipCatalogRows(std::string& bytes) {
  const std::size_t page = 3 * kJet4Page;
  const std::uint16_t firstRow = U16At(bytes, page + 14) & 0x1fff;
  // Row 0 ends at the page's end, so this inverts that row and leaves the row slots intact.
  for (std::size_t i = page + firstRow; i < page + kJet4Page; ++i) bytes[i] = char(~bytes[i]);
}

// Its slot is moved to where the row ends. The map's row pointer is at
// offset 55 of tel's definition page (page 4).
void ZeroLengthUsageMap(std::string& bytes) {
  const std::size_t tdef = 4 * kJet4Page;
  const std::uint32_t pointer = U16At(bytes, tdef + 55) | std::uint32_t(U16At(bytes, tdef + 57))
                                                              << 16;
  const std::size_t page = (pointer >> 8) * kJet4Page;
  const std::size_t row = pointer & 0xff;
  // Rows fill the page from its end downwards, so each ends where the one before it starts. A
  // pointer of 0x501 is page 5, row 1: the start in slot 0 (offset 14) goes into slot 1 (offset
  // 16).
  const std::uint16_t rowEnd =
      row == 0 ? kJet4Page : U16At(bytes, page + 14 + 2 * (row - 1)) & 0x1fff;
  PutU16At(bytes, page + 14 + 2 * row, rowEnd);
}

}  // namespace testsupport
