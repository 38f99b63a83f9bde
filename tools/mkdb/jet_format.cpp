/*
 * Keeps one constant set of layout numbers for each file version and picks between them. The
 * reference returned is to static data, so it stays valid for the whole run.
 */
#include "tools/mkdb/jet_format.h"

namespace tools::mkdb {

namespace {

// 17 map entries are the fewest that cover 524288 pages: each map page holds (4096 - 4) * 8 =
// 32736 bits, and 16 of them reach only 523776.
constexpr JetFormat kJet4{
    .version = JetVersion::Jet4,
    .pageSize = 4096,
    .headerVersionByte = 0x01,
    .headerRegionSize = 128,
    .dataHeaderSize = 14,
    .dataRowCountOffset = 12,
    .maxRowLength = 4060,
    .tdefHeaderSize = 63,
    .columnDescriptorSize = 25,
    .countSize = 2,
    .textColumnBytes = 510,
    .inlineMapBytes = 64,
    .type1MapEntries = 17,
};

constexpr JetFormat kJet3{
    .version = JetVersion::Jet3,
    .pageSize = 2048,
    .headerVersionByte = 0x00,
    .headerRegionSize = 126,
    .dataHeaderSize = 10,
    .dataRowCountOffset = 8,
    .maxRowLength = 2012,
    .tdefHeaderSize = 43,
    .columnDescriptorSize = 18,
    .countSize = 1,
    .textColumnBytes = 255,
    .inlineMapBytes = 128,
    .type1MapEntries = 33,
};

// Access 2010's .accdb: Jet 4's layout under another version byte.
constexpr JetFormat kAce = [] {
  // A change to kJet4 carries over to ACE unless it is overridden here.
  JetFormat format = kJet4;
  format.version = JetVersion::Ace;
  format.headerVersionByte = 0x03;
  return format;
}();

}  // namespace

const JetFormat& jetFormat(JetVersion version) {
  return version == JetVersion::Jet3 ? kJet3 : version == JetVersion::Ace ? kAce : kJet4;
}

}  // namespace tools::mkdb
