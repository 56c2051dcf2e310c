#include "core/name_index.h"

#include <algorithm>

namespace sm {

uint64_t FoldedNameHash(std::string_view name) {
  uint64_t h = 14695981039346656037ull;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    h = (h ^ (u >= 'A' && u <= 'Z' ? u + 32 : u)) * 1099511628211ull;
  }
  // The low bits choose the slot: fold the well-mixed high bits into them.
  return h ^ (h >> 29);
}

void NameIndex::Clear() {
  slots_.clear();
  mask_ = 0;
  count_ = 0;
}

void NameIndex::Add(uint64_t hash, size_t position) {
  // At most half full, so a probe meets an empty slot soon.
  if (2 * (count_ + 1) > slots_.size()) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    // Probe order keeps rising positions: the table is refilled in that order.
    std::vector<Slot> kept;
    kept.reserve(count_);
    for (const Slot& s : old)
      if (s.position != kEmpty) kept.push_back(s);
    std::sort(kept.begin(), kept.end(), [](const Slot& a, const Slot& b) { return a.position < b.position; });
    for (const Slot& s : kept) Place(s);
  }
  Place({hash, position});
  ++count_;
}

void NameIndex::Place(const Slot& slot) {
  size_t i = slot.hash & mask_;
  while (slots_[i].position != kEmpty) i = (i + 1) & mask_;
  slots_[i] = slot;
}

}  // namespace sm
