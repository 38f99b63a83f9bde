// The sizes and offsets that differ between Jet 3 (Access 97) and Jet 4
// (Access 2000-2003) files. Everything else is shared.
#pragma once

#include "tools/mkdb/mkdb.h"

namespace tools::mkdb {

struct JetFormat {
  JetVersion version;
  int pageSize;
  int headerVersionByte;   // page 0, offset 0x14
  int headerRegionSize;    // RC4-obfuscated part of page 0, from 0x18
  int dataHeaderSize;      // data page header up to the first row slot
  int dataRowCountOffset;  // u16 row count in a data page
  int maxRowLength;        // longest row a data page takes
  int tdefHeaderSize;      // table definition up to the column descriptors
  int columnDescriptorSize;
  int countSize;        // bytes of the row's column count and variable offsets
  int textColumnBytes;  // TDEF length of a Text(255) column
  int inlineMapBytes;   // bitmap bytes of a type-0 usage map
  int type1MapEntries;  // page entries of a type-1 usage map

  int mapPageBits() const { return (pageSize - 4) * 8; }
};

inline constexpr int kMaxRowsPerPage = 255;
inline constexpr int kMaxTextChars = 255;
inline constexpr int kMaxColumns = 255;
inline constexpr int kMaxNameChars = 64;

const JetFormat& jetFormat(JetVersion version);

}  // namespace tools::mkdb
