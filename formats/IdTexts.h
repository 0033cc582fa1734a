// IdTexts: the identifier texts of a file's nodes, node by node, stored once
// in one contiguous buffer with the offset where each ends: 8 bytes per node
// plus the texts themselves, no allocation per text. Texts may hold any
// byte, NUL included. A view from text() is valid until the next append.
// Not for concurrent use.
#ifndef VEKRA_FORMATS_IDTEXTS_H
#define VEKRA_FORMATS_IDTEXTS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vkfmt {

class IdTexts {
 public:
  std::size_t size() const { return ends.size(); }

  std::string_view text(std::size_t n) const {
    const std::size_t begin = n == 0 ? 0 : ends[n - 1];
    return std::string_view(bytes.data() + begin, ends[n] - begin);
  }

  // Adds the text of the next node. Throws std::bad_alloc when it cannot
  // grow, holding what it held.
  void append(std::string_view t) {
    if (ends.size() == ends.capacity()) ends.reserve(ends.empty() ? 16 : 2 * ends.size());  // may throw before bytes change
    bytes.append(t.data(), t.size());
    ends.push_back(bytes.size());
  }

  // The same texts, each transformed by f (a std::string_view to a
  // std::string), in one pass.
  template <class F>
  void transform(F f) {
    IdTexts out;
    out.ends.reserve(ends.size());
    out.bytes.reserve(bytes.size());
    for (std::size_t n = 0; n < size(); ++n) out.append(f(text(n)));
    swap(out);
  }

  void swap(IdTexts& other) {
    bytes.swap(other.bytes);
    ends.swap(other.ends);
  }

  void clear() { IdTexts().swap(*this); }

 private:
  std::string bytes;              // every text, one after the other
  std::vector<std::size_t> ends;  // where text n ends in bytes
};

}  // namespace vkfmt

#endif
