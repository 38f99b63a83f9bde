#include "store/repeated_texts.h"

namespace store {

void RepeatedTexts::Remember(std::size_t slot, std::uint32_t hash, std::size_t row) {
  slots_[slot] = {hash, static_cast<std::uint32_t>(row)};
  // At most half full, so that a probe ends soon.
  if (2 * ++used_ <= slots_.size()) return;
  std::vector<Slot> old(2 * slots_.size());
  old.swap(slots_);
  for (const Slot& entry : old) {
    if (entry.row == kNoRow) continue;
    std::size_t at = entry.hash & (slots_.size() - 1);
    while (slots_[at].row != kNoRow) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = entry;
  }
}

}  // namespace store
