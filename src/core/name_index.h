// Positions by the hash of a name, for lists of hundreds of thousands of
// names (the sections of a settings file): one flat table probed in place,
// no allocation per name. The caller hashes and tells which positions hold
// the name it looks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sm {

// FNV-1a over the bytes with ASCII letters folded to lower case: names that
// compare equal without regard to ASCII case hash alike.
uint64_t FoldedNameHash(std::string_view name);

class NameIndex {
 public:
  void Clear();
  // Positions are added in rising order; a name may be added more than once.
  void Add(uint64_t hash, size_t position);
  // The first position added under `hash` for which `is_it` holds; npos
  // when none does.
  template <typename IsIt>
  size_t Find(uint64_t hash, IsIt is_it) const {
    if (slots_.empty()) return npos;
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.position == kEmpty) return npos;
      if (s.hash == hash && is_it(s.position)) return s.position;
    }
  }
  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  struct Slot {
    uint64_t hash = 0;
    size_t position = kEmpty;
  };
  static constexpr size_t kEmpty = static_cast<size_t>(-1);
  void Place(const Slot& slot);

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

}  // namespace sm
