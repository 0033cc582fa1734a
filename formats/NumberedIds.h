// NumberedIds: the nodes of identifiers that are one number apart from a
// shared spelling (plain "17", or "n17" with one fixed prefix), found by that
// number in a dense array: one array access, no hashing, no text compared.
// Nodes 0..identityCount-1 written as those numbers (files numbering their
// nodes in order) are found without touching the array. Memory: 4 bytes per
// number up to the largest one held, bounded by the caller's cap. Not for
// concurrent use.
#ifndef VEKRA_FORMATS_NUMBEREDIDS_H
#define VEKRA_FORMATS_NUMBEREDIDS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vkfmt {

class NumberedIds {
 public:
  static constexpr std::uint32_t ABSENT = 0xFFFFFFFFu;

  // The node of number v, or ABSENT.
  std::uint32_t find(std::size_t v) const {
    if (v < identityCount) return static_cast<std::uint32_t>(v);
    return v < nodes.size() ? nodes[v] : ABSENT;
  }

  // Records node as the holder of v, which no node holds yet; false (and
  // nothing done) when v is not below cap, which bounds the array.
  bool insert(std::size_t v, std::uint32_t node, std::size_t cap) {
    if (v >= cap) return false;
    if (v >= nodes.size()) nodes.resize(std::max(v + 1, nodes.size() * 2), ABSENT);
    nodes[v] = node;
    if (v == node && node == identityCount) ++identityCount;
    return true;
  }

  // Where find(v) will look: a hint for a lookup coming soon.
  void prefetch(std::size_t v) const {
    if (v >= identityCount && v < nodes.size()) __builtin_prefetch(&nodes[v]);
  }

  // Whether text is a canonical decimal number (no sign, no leading zero, at
  // most 9 digits); its value in v.
  static bool canonical(std::string_view text, std::size_t& v) {
    if (text.empty() || text.size() > 9 || (text[0] == '0' && text.size() > 1)) return false;
    std::size_t n = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    v = n;
    return true;
  }

  // Splits text into a prefix (possibly empty) and the canonical number of
  // its trailing digits; false when they do not form one. Every text has at
  // most one such split, so a (prefix, number) pair names one text.
  static bool split(std::string_view text, std::string_view& prefix, std::size_t& v) {
    std::size_t digits = 0;
    while (digits < text.size() && digits < 10 && isDigit(text[text.size() - 1 - digits])) ++digits;
    if (digits == 0 || (digits < text.size() && isDigit(text[text.size() - 1 - digits]))) return false;
    if (!canonical(text.substr(text.size() - digits), v)) return false;
    prefix = text.substr(0, text.size() - digits);
    return true;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  std::vector<std::uint32_t> nodes;  // by number; ABSENT where none
  std::size_t identityCount = 0;
};

}  // namespace vkfmt

#endif
