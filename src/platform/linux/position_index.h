// An index from a 32-bit hash to positions in an array that its owner
// keeps: open addressing with linear probing, at most half full, so that a
// probe ends within a few slots on average and a lookup, an insertion and a
// removal take constant time.  Shared by the profile (profile.cpp) and the
// string tables (strings.cpp).  Plain data, no constructor or destructor,
// so that a store can hold one in a constant-initialised global; holds no
// lock (its owner's guards it).  Only index_reserve() allocates (malloc).
#pragma once

#include <cstddef>
#include <cstdint>

namespace temprix::platform {

// One slot: the position plus one (0 for an empty slot) and the full hash,
// kept so that a rebuild and a removal need nothing from the owner.
struct IndexSlot {
  std::uint32_t position_plus_one;
  std::uint32_t hash;
};

struct PositionIndex {
  IndexSlot *slots = nullptr;  // slot_count of them, or NULL while empty
  std::uint32_t mask = 0;      // slot_count - 1; slot_count is a power of 2
};

// The most positions an index takes: its slots, twice as many, then still
// fit the 32-bit mask and the allocation fits any size_t.
inline constexpr std::size_t kIndexMaxPositions = std::size_t{1} << 30;

// Room for `count` positions in all.  False, with the index unchanged, when
// count exceeds kIndexMaxPositions or memory runs out.
bool index_reserve(PositionIndex &index, std::size_t count) noexcept;

// Adds `position`, which the index does not hold yet; room was reserved.
void index_insert(PositionIndex &index, std::uint32_t hash, std::uint32_t position) noexcept;

// Removes `position`, which the index holds under `hash`.
void index_erase(PositionIndex &index, std::uint32_t hash, std::uint32_t position) noexcept;

// The position held under `hash` is now `to` (the owner moved its entry).
void index_renumber(PositionIndex &index, std::uint32_t hash, std::uint32_t from,
                    std::uint32_t to) noexcept;

// Empties the index and keeps its slots; frees them.
void index_clear(PositionIndex &index) noexcept;
void index_free(PositionIndex &index) noexcept;

// The first position held under `hash` for which matches(position) is
// true, or kNoPosition.
inline constexpr std::uint32_t kNoPosition = 0xFFFFFFFF;
template <class Matches>
std::uint32_t index_find(const PositionIndex &index, std::uint32_t hash,
                         Matches matches) noexcept {
  if (index.slots == nullptr) return kNoPosition;
  for (std::uint32_t at = hash & index.mask;; at = (at + 1) & index.mask) {
    const IndexSlot &slot = index.slots[at];
    if (slot.position_plus_one == 0) return kNoPosition;  // a half-full table has one
    if (slot.hash == hash && matches(slot.position_plus_one - 1))
      return slot.position_plus_one - 1;
  }
}

// Mixes the bits of a 64-bit value into a 32-bit hash (the finaliser of
// MurmurHash3's 64-bit variant), so that linear probing sees keys that
// differ in a few low bits spread over the table.
constexpr std::uint32_t mix_hash(std::uint64_t h) noexcept {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h);
}

}  // namespace temprix::platform
