/*
 * Holds the layout constants of each engine as compile-time tables and hands them out by reference
 * through FormatOf. The tables last as long as the program, so PageFile can keep a pointer to one.
 */
#include "store/jet/jet_format.h"

namespace store::jet {

namespace {

// A field left out of this list would silently become 0, which for some offsets means "none"; a
// new JetFormat field needs a value here and in kJet4.
constexpr JetFormat kJet3{
    .engine = Engine::Jet3,
    .pageBytes = 2048,
    .headerRegionBytes = 126,
    .passwordBytes = 20,
    .dataRowCountAt = 8,
    .dataSlotsAt = 10,
    .tdefRowCountAt = 12,
    .tdefVariableColumnsAt = 23,
    .tdefColumnsCountAt = 25,
    .tdefRealIndexesAt = 31,
    .tdefUsageMapAt = 35,
    .tdefFirstIndexAt = 43,
    .realIndexBytes = 8,
    .nameLengthBytes = 1,
    .columnBytes = 18,
    .columnNumberAt = 1,
    .columnVariableIndexAt = 3,
    .columnCodePageAt = 11,
    .columnFlagsAt = 13,
    .columnExtraFlagsAt = 0,
    .columnFixedOffsetAt = 14,
    .columnLengthAt = 16,
    .rowCountBytes = 1,
};

constexpr JetFormat WithEngine(JetFormat format, Engine engine) {
  format.engine = engine;
  return format;
}

constexpr JetFormat kJet4{
    .engine = Engine::Jet4,
    .pageBytes = 4096,
    .headerRegionBytes = 128,
    .passwordBytes = 40,
    .dataRowCountAt = 12,
    .dataSlotsAt = 14,
    .tdefRowCountAt = 16,
    .tdefVariableColumnsAt = 43,
    .tdefColumnsCountAt = 45,
    .tdefRealIndexesAt = 51,
    .tdefUsageMapAt = 55,
    .tdefFirstIndexAt = 63,
    .realIndexBytes = 12,
    .nameLengthBytes = 2,
    .columnBytes = 25,
    .columnNumberAt = 5,
    .columnVariableIndexAt = 7,
    .columnCodePageAt = 0,
    .columnFlagsAt = 15,
    .columnExtraFlagsAt = 16,
    .columnFixedOffsetAt = 21,
    .columnLengthAt = 23,
    .rowCountBytes = 2,
};

// ACE shares every Jet 4 offset and differs only in the engine field, so a change to kJet4 reaches
// ACE files too.
constexpr JetFormat kAce = WithEngine(kJet4, Engine::Ace);

}  // namespace

const JetFormat& FormatOf(Engine engine) {
  switch (engine) {
    case Engine::Jet3:
      return kJet3;
    case Engine::Jet4:
      return kJet4;
    // Leaves the switch so that the function ends in a return on every path.
    case Engine::Ace:
      break;
  }
  return kAce;
}

}  // namespace store::jet
