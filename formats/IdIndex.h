// IdIndex: the node identifiers of a text file (their texts kept once, in the
// builder's IdTexts) found by text. An open-addressing table, probed
// linearly at a load of at most one half, of 16-byte slots: the node, the
// text's hash and, for a text of up to 7 bytes (most identifiers), the text
// itself with its length, so that such a lookup is one random access and
// never reads the list; a longer text is compared in the list only when its
// hash matches. Growing rehashes from the slots alone. Not for concurrent use.
#ifndef VEKRA_FORMATS_IDINDEX_H
#define VEKRA_FORMATS_IDINDEX_H

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "IdTexts.h"

namespace vkfmt {

class IdIndex {
 public:
  static constexpr std::uint32_t ABSENT = 0xFFFFFFFFu;

  bool empty() const { return count == 0; }
  void clear() {
    std::vector<Slot>().swap(slots);
    count = 0;
  }

  // The node whose text (texts.text(node)) is key; ABSENT when there is none.
  std::uint32_t find(std::string_view key, const IdTexts& texts) const {
    if (count == 0) return ABSENT;
    const std::uint64_t inlineText = inlined(key);
    const std::uint32_t h = hashOf(key, inlineText);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& s = slots[i];
      if (s.node == ABSENT) return ABSENT;
      if (s.hash != h || s.text != inlineText) continue;
      if (inlineText != LONG || texts.text(s.node) == key) return s.node;
    }
  }

  // Room for count + n keys without growing (one table allocation up front
  // when the number of keys is known). Throws std::bad_alloc.
  void reserve(std::size_t n) {
    std::size_t size = slots.empty() ? 64 : slots.size();
    while (size < 2 * (count + n)) size *= 2;
    if (size != slots.size()) rehash(size);
  }

  // Records node as the holder of key, which no node holds yet. Throws
  // std::bad_alloc when the table cannot grow.
  void insert(std::string_view key, std::uint32_t node) {
    if (2 * (count + 1) > slots.size()) grow();
    const std::uint64_t inlineText = inlined(key);
    place(Slot{inlineText, hashOf(key, inlineText), node});
    ++count;
  }

 private:
  struct Slot {
    std::uint64_t text;  // inlined(): the text itself, or LONG
    std::uint32_t hash;
    std::uint32_t node;  // ABSENT: an empty slot
  };

  // A text longer than 7 bytes, compared in the list.
  static constexpr std::uint64_t LONG = ~std::uint64_t(0);

  // A text of up to 7 bytes as its bytes and (in the top byte) its length:
  // equal values mean equal texts. LONG for longer ones.
  static std::uint64_t inlined(std::string_view key) {
    if (key.size() > 7) return LONG;
    std::uint64_t v = 0;
    std::memcpy(&v, key.data(), key.size());
    return v | (static_cast<std::uint64_t>(key.size()) << 56);
  }

  // A short text's hash mixes its inlined value (two multiplies, every bit
  // reaching every bit); a long one's is the library's string hash.
  static std::uint32_t hashOf(std::string_view key, std::uint64_t inlineText) {
    if (inlineText != LONG) {
      std::uint64_t x = inlineText;
      x = (x ^ (x >> 33)) * 0xFF51AFD7ED558CCDull;
      x = (x ^ (x >> 33)) * 0xC4CEB9FE1A85EC53ull;
      return static_cast<std::uint32_t>(x ^ (x >> 33));
    }
    const std::size_t h = std::hash<std::string_view>()(key);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }

  void place(Slot s) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = s.hash & mask;
    while (slots[i].node != ABSENT) i = (i + 1) & mask;
    slots[i] = s;
  }

  void grow() { rehash(slots.empty() ? 64 : 2 * slots.size()); }

  void rehash(std::size_t size) {
    std::vector<Slot> old(size, Slot{0, 0, ABSENT});
    old.swap(slots);
    for (const Slot& s : old)
      if (s.node != ABSENT) place(s);
  }

  std::vector<Slot> slots;  // a power of two in size, or empty
  std::size_t count = 0;
};

}  // namespace vkfmt

#endif
