// The open-addressing index of position_index.h.  No shared state.
#include "platform/linux/position_index.h"

#include <cstdlib>

namespace temprix::platform {
namespace {

// Puts a slot into the first empty place of its probe sequence.
void place(IndexSlot *slots, std::uint32_t mask, IndexSlot slot) noexcept {
  std::uint32_t at = slot.hash & mask;
  while (slots[at].position_plus_one != 0) at = (at + 1) & mask;
  slots[at] = slot;
}

// The slot that holds `position`; it must be there.
std::uint32_t slot_of(const PositionIndex &index, std::uint32_t hash,
                      std::uint32_t position) noexcept {
  std::uint32_t at = hash & index.mask;
  while (index.slots[at].position_plus_one != position + 1) at = (at + 1) & index.mask;
  return at;
}

}  // namespace

bool index_reserve(PositionIndex &index, std::size_t count) noexcept {
  if (count > kIndexMaxPositions) return false;
  // At most half full: 2 * count slots, at least 16.
  std::size_t wanted = 16;
  while (wanted < 2 * count) wanted *= 2;  // <= 2^31
  const std::size_t have = index.slots == nullptr ? 0 : std::size_t{index.mask} + 1;
  if (wanted <= have) return true;
  auto *slots = static_cast<IndexSlot *>(std::calloc(wanted, sizeof(IndexSlot)));
  if (slots == nullptr) return false;
  const auto mask = static_cast<std::uint32_t>(wanted - 1);
  for (std::size_t i = 0; i < have; ++i)
    if (index.slots[i].position_plus_one != 0) place(slots, mask, index.slots[i]);
  std::free(index.slots);
  index.slots = slots;
  index.mask = mask;
  return true;
}

void index_insert(PositionIndex &index, std::uint32_t hash, std::uint32_t position) noexcept {
  place(index.slots, index.mask, IndexSlot{position + 1, hash});
}

// Backward-shift deletion (Knuth, TAOCP vol. 3, 6.4, Algorithm R): every
// slot after the hole that its probe would reach no later than the hole
// moves into it, so that no probe ever stops early at a gap and no
// tombstones accumulate.
void index_erase(PositionIndex &index, std::uint32_t hash, std::uint32_t position) noexcept {
  const std::uint32_t mask = index.mask;
  std::uint32_t hole = slot_of(index, hash, position);
  for (std::uint32_t at = (hole + 1) & mask; index.slots[at].position_plus_one != 0;
       at = (at + 1) & mask) {
    const std::uint32_t home = index.slots[at].hash & mask;
    // The slot may move to the hole unless its home lies cyclically in
    // (hole, at]: then the hole is before its home and a probe never looks there.
    const bool home_after_hole = ((at - home) & mask) < ((at - hole) & mask);
    if (home_after_hole) continue;
    index.slots[hole] = index.slots[at];
    hole = at;
  }
  index.slots[hole] = IndexSlot{0, 0};
}

void index_renumber(PositionIndex &index, std::uint32_t hash, std::uint32_t from,
                    std::uint32_t to) noexcept {
  index.slots[slot_of(index, hash, from)].position_plus_one = to + 1;
}

void index_clear(PositionIndex &index) noexcept {
  if (index.slots == nullptr) return;
  for (std::size_t i = 0; i <= index.mask; ++i) index.slots[i] = IndexSlot{0, 0};
}

void index_free(PositionIndex &index) noexcept {
  std::free(index.slots);
  index = PositionIndex{};
}

}  // namespace temprix::platform
