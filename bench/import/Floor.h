// The floors of the import benchmark: what the machine allows for the same
// file without the host, the plugin, the properties or the streams.
//
// - readAllBytes: the file's bytes in 8000-byte read(2) calls (I/O floor).
// - readFlat: the construction floor. The same file, parsed through a 64 KiB
//   read buffer, with its edges and values appended in the same blocks of
//   1000 records to flat arrays that grow as a host's would: arrays of node
//   values are reserved from the header's node count, the edge array and the
//   arrays of edge values are not; they grow by realloc (GrowArray). A dense list keeps only its
//   values (the id is the position); a sparse one (fewer records than half its elements) keeps ids
//   and values. Strings, string vectors and point vectors become std::string / std::vector objects,
//   as a host would hold them.
// - buildCsr: an out-adjacency in compressed sparse rows from edge ends.
#ifndef VEKRA_BENCH_IMPORT_FLOOR_H
#define VEKRA_BENCH_IMPORT_FLOOR_H

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "vekra/Node.h"

namespace vbench {

constexpr unsigned int BLOCK_RECORDS = 1000;

// Reads path in read(2) calls of 8000 bytes; returns the byte count, or -1.
inline int64_t readAllBytes(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  char buffer[8000];
  int64_t total = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0) {
      close(fd);
      return -1;
    }
    if (n == 0) break;
    total += n;
  }
  close(fd);
  return total;
}

// Sequential reads of a file through a buffer of its own.
class FileReader {
 public:
  explicit FileReader(const std::string& path)
      : fd(open(path.c_str(), O_RDONLY)), buffer(new char[CAPACITY]) {}
  ~FileReader() {
    if (fd >= 0) close(fd);
  }
  bool good() const { return fd >= 0; }

  bool read(void* destination, size_t n) {
    char* out = static_cast<char*>(destination);
    while (n > 0) {
      if (pos == end && !refill()) return false;
      const size_t k = std::min(n, end - pos);
      std::memcpy(out, buffer.get() + pos, k);
      pos += k;
      out += k;
      n -= k;
    }
    return true;
  }
  bool u32(uint32_t& v) { return read(&v, 4); }
  bool byte(char& c) { return read(&c, 1); }

 private:
  static constexpr size_t CAPACITY = 1 << 16;
  bool refill() {
    const ssize_t n = ::read(fd, buffer.get(), CAPACITY);
    if (n <= 0) return false;
    pos = 0;
    end = static_cast<size_t>(n);
    return true;
  }
  int fd;
  std::unique_ptr<char[]> buffer;
  size_t pos = 0, end = 0;
};

typedef std::array<float, 3> Point;

// A flat array of trivially copyable T that grows by realloc: once it is
// large, glibc moves it with mremap, so growth neither copies the elements nor
// holds the old and the new block at once. The best growth a host can have
// without knowing the final size.
template <class T>
class GrowArray {
 public:
  GrowArray() = default;
  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;
  GrowArray(GrowArray&& o) noexcept : items(o.items), used(o.used), capacity(o.capacity) {
    o.items = nullptr;
    o.used = o.capacity = 0;
  }
  ~GrowArray() { std::free(items); }

  void reserve(size_t n) {
    if (n <= capacity) return;
    void* p = std::realloc(static_cast<void*>(items), n * sizeof(T));
    if (!p) throw std::bad_alloc();
    items = static_cast<T*>(p);
    capacity = n;
  }
  // n more elements at the end, uninitialised; returns the first of them.
  T* extend(size_t n) {
    if (used + n > capacity) reserve(std::max(used + n, capacity + capacity / 2 + 16));
    T* first = items + used;
    used += n;
    return first;
  }
  void push_back(const T& v) { *extend(1) = v; }
  size_t size() const { return used; }
  const T& operator[](size_t i) const { return items[i]; }
  T* data() { return items; }

 private:
  T* items = nullptr;
  size_t used = 0, capacity = 0;
};

// One node or edge value list of a property.
struct FlatList {
  uint32_t count = 0;
  GrowArray<uint32_t> ids;  // sparse lists only
  GrowArray<char> fixed;    // fixed-size values, packed
  std::vector<std::string> strings;
  std::vector<std::vector<std::string>> stringVectors;
  std::vector<std::vector<Point>> pointVectors;
  std::vector<std::vector<char>> otherVectors;  // other counted forms, raw
};

struct FlatProperty {
  std::string name, type;
  uint32_t graph = 0;
  FlatList nodes, edges;
};

struct FlatSubGraph {
  uint32_t id = 0, parent = 0;
  std::vector<std::pair<uint32_t, uint32_t>> nodeRanges, edgeRanges;
};

struct FlatGraph {
  uint32_t nodes = 0;
  GrowArray<std::pair<uint32_t, uint32_t>> edges;
  std::vector<FlatSubGraph> subgraphs;
  std::vector<FlatProperty> properties;
  std::vector<std::pair<uint32_t, std::string>> attributes;  // serialized sets
  uint64_t valueRecords = 0;
};

// How one side of a property type is written: a fixed size, or a counted
// form of elementSize-byte elements (0: strings), or a single string.
struct ValueForm {
  unsigned int fixedSize;  // 0: variable
  bool isString;           // a StringType value
  bool isStringVector;
  unsigned int elementSize;  // counted forms
};

inline bool valueForms(const std::string& type, ValueForm& node, ValueForm& edge) {
  auto fixed = [](unsigned int n) { return ValueForm{n, false, false, 0}; };
  auto counted = [](unsigned int n) { return ValueForm{0, false, false, n}; };
  const ValueForm str{0, true, false, 0}, strv{0, false, true, 0};
  if (type == "double")
    node = edge = fixed(8);
  else if (type == "layout")
    node = fixed(12), edge = counted(12);
  else if (type == "size")
    node = edge = fixed(12);
  else if (type == "color")
    node = edge = fixed(4);
  else if (type == "int")
    node = edge = fixed(4);
  else if (type == "bool")
    node = edge = fixed(1);
  else if (type == "graph")
    node = fixed(4), edge = counted(4);
  else if (type == "string")
    node = edge = str;
  else if (type == "vector<size>" || type == "vector<coord>")
    node = edge = counted(12);
  else if (type == "vector<color>" || type == "vector<int>")
    node = edge = counted(4);
  else if (type == "vector<double>")
    node = edge = counted(8);
  else if (type == "vector<bool>")
    node = edge = counted(1);
  else if (type == "vector<string>")
    node = edge = strv;
  else
    return false;
  return true;
}

inline bool readString(FileReader& in, std::string& s) {
  uint32_t n;
  if (!in.u32(n)) return false;
  s.resize(n);
  return in.read(&s[0], n);
}

inline bool skipValue(FileReader& in, const ValueForm& f) {
  if (f.fixedSize) {
    char scratch[16];
    return in.read(scratch, f.fixedSize);
  }
  std::string s;
  if (f.isString) return readString(in, s);
  uint32_t count;
  if (!in.u32(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (f.isStringVector) {
      if (!readString(in, s)) return false;
    } else {
      char scratch[16];
      if (!in.read(scratch, f.elementSize)) return false;
    }
  }
  return true;
}

template <unsigned int S>
void appendFixed(GrowArray<char>& out, GrowArray<uint32_t>* ids, const char* block,
                 unsigned int n) {
  char* dst = out.extend(size_t(n) * S);
  uint32_t* idOut = ids ? ids->extend(n) : nullptr;
  for (unsigned int k = 0; k < n; ++k) {
    const char* record = block + size_t(k) * (4 + S);
    if (idOut) std::memcpy(idOut + k, record, 4);
    std::memcpy(dst + size_t(k) * S, record + 4, S);
  }
}

inline bool readList(FileReader& in, const ValueForm& f, uint32_t elements, bool reserve,
                     FlatList& list, std::vector<char>& block) {
  if (!in.u32(list.count)) return false;
  const bool sparse = uint64_t(list.count) * 2 < elements;
  GrowArray<uint32_t>* ids = sparse ? &list.ids : nullptr;
  if (f.fixedSize) {
    if (reserve) list.fixed.reserve(size_t(list.count) * f.fixedSize);
    const size_t record = 4 + f.fixedSize;
    for (uint32_t left = list.count; left > 0;) {
      const unsigned int n = std::min(left, BLOCK_RECORDS);
      if (!in.read(block.data(), record * n)) return false;
      switch (f.fixedSize) {
        case 1: appendFixed<1>(list.fixed, ids, block.data(), n); break;
        case 4: appendFixed<4>(list.fixed, ids, block.data(), n); break;
        case 8: appendFixed<8>(list.fixed, ids, block.data(), n); break;
        case 12: appendFixed<12>(list.fixed, ids, block.data(), n); break;
        default: return false;
      }
      left -= n;
    }
    return true;
  }
  for (uint32_t i = 0; i < list.count; ++i) {
    uint32_t id;
    if (!in.u32(id)) return false;
    if (ids) ids->push_back(id);
    if (f.isString) {
      list.strings.emplace_back();
      if (!readString(in, list.strings.back())) return false;
      continue;
    }
    uint32_t count;
    if (!in.u32(count)) return false;
    if (f.isStringVector) {
      list.stringVectors.emplace_back();
      auto& v = list.stringVectors.back();
      for (uint32_t k = 0; k < count; ++k) {
        v.emplace_back();
        if (!readString(in, v.back())) return false;
      }
    } else if (f.elementSize == 12) {
      list.pointVectors.emplace_back(count);
      if (!in.read(list.pointVectors.back().data(), size_t(count) * 12)) return false;
    } else {
      list.otherVectors.emplace_back(size_t(count) * f.elementSize);
      if (!in.read(list.otherVectors.back().data(), list.otherVectors.back().size())) return false;
    }
  }
  return true;
}

// Reads one serialized attribute set up to (not including) its closing ')'
// and that ')'.
inline bool readAttributeSet(FileReader& in, std::string& text) {
  char c;
  if (!in.byte(c) || c != '(') return false;
  text = "(";
  int depth = 1;
  bool quoted = false, escaped = false;
  while (depth > 0) {
    if (!in.byte(c)) return false;
    text += c;
    if (quoted) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    }
  }
  return true;
}

// The construction floor: the whole file into flat arrays. False on a file
// it cannot parse.
inline bool readFlat(const std::string& path, FlatGraph& g) {
  FileReader in(path);
  if (!in.good()) return false;
  uint32_t header[4];
  if (!in.read(header, sizeof(header)) || header[0] != 0x22794C1Bu) return false;
  g.nodes = header[2];
  const uint32_t numEdges = header[3];
  std::vector<char> block(size_t(BLOCK_RECORDS) * 16);
  for (uint32_t left = numEdges; left > 0;) {
    const unsigned int n = std::min(left, BLOCK_RECORDS);
    if (!in.read(block.data(), size_t(n) * 8)) return false;
    std::memcpy(static_cast<void*>(g.edges.extend(n)), block.data(), size_t(n) * 8);
    left -= n;
  }
  uint32_t subgraphs;
  if (!in.u32(subgraphs)) return false;
  for (uint32_t i = 0; i < subgraphs; ++i) {
    FlatSubGraph s;
    uint32_t n;
    if (!in.u32(s.id) || !in.u32(s.parent) || !in.u32(n)) return false;
    s.nodeRanges.resize(n);
    if (!in.read(s.nodeRanges.data(), size_t(n) * 8) || !in.u32(n)) return false;
    s.edgeRanges.resize(n);
    if (!in.read(s.edgeRanges.data(), size_t(n) * 8)) return false;
    g.subgraphs.push_back(std::move(s));
  }
  uint32_t properties;
  if (!in.u32(properties)) return false;
  for (uint32_t i = 0; i < properties; ++i) {
    FlatProperty p;
    ValueForm nodeForm, edgeForm;
    if (!readString(in, p.name) || !in.u32(p.graph) || !readString(in, p.type)) return false;
    if (!valueForms(p.type, nodeForm, edgeForm)) return false;
    if (!skipValue(in, nodeForm) || !skipValue(in, edgeForm)) return false;
    if (!readList(in, nodeForm, g.nodes, true, p.nodes, block)) return false;
    if (!readList(in, edgeForm, numEdges, false, p.edges, block)) return false;
    g.valueRecords += uint64_t(p.nodes.count) + p.edges.count;
    g.properties.push_back(std::move(p));
  }
  for (uint32_t i = 0; i <= subgraphs; ++i) {
    uint32_t id;
    std::string text;
    if (!in.u32(id) || !readAttributeSet(in, text)) return false;
    g.attributes.emplace_back(id, std::move(text));
  }
  return true;
}

// The bytes the graph itself holds, counted from its flat form: 8 per edge
// (two ends), 8 per membership range, and per stored value its own in-memory
// size (sizeof the value; strings and vectors their object plus any heap
// payload beyond the small-string buffer), plus 4 for the id of a value of a
// sparse list. Nodes are a count and cost nothing.
inline uint64_t graphBytes(const FlatGraph& g) {
  auto stringBytes = [](const std::string& s) {
    return uint64_t(sizeof(std::string)) + (s.size() > 15 ? s.size() + 1 : 0);
  };
  uint64_t total = uint64_t(g.edges.size()) * 8;
  for (const FlatSubGraph& s : g.subgraphs)
    total += 8 * (s.nodeRanges.size() + s.edgeRanges.size());
  for (const FlatProperty& p : g.properties) {
    for (const FlatList* l : {&p.nodes, &p.edges}) {
      total += uint64_t(l->ids.size()) * 4 + l->fixed.size();
      for (const std::string& s : l->strings) total += stringBytes(s);
      for (const auto& v : l->stringVectors) {
        total += sizeof(v);
        for (const std::string& s : v) total += stringBytes(s);
      }
      for (const auto& v : l->pointVectors) total += sizeof(v) + v.size() * sizeof(Point);
      for (const auto& v : l->otherVectors) total += sizeof(v) + v.size();
    }
  }
  return total;
}

// Out-adjacency in compressed sparse rows.
struct Csr {
  std::vector<uint32_t> offsets;  // nodes + 1
  std::vector<uint32_t> targets;  // one per edge
};

inline uint32_t endId(uint32_t id) { return id; }
inline uint32_t endId(vkr::node n) { return n.id; }

// Builds csr in two passes over the edges, taken in blocks: block(first, n)
// returns a pointer to the (source, target) pairs (of u32 ids or of node
// handles) of edges first .. first + n - 1, valid until the next call.
template <class Block>
void buildCsr(uint32_t nodes, uint32_t edges, Block block, Csr& csr) {
  constexpr uint32_t BLOCK = 4096;
  csr.offsets.assign(size_t(nodes) + 1, 0);
  uint32_t* const count = csr.offsets.data() + 1;
  for (uint32_t first = 0; first < edges; first += BLOCK) {
    const uint32_t n = std::min(BLOCK, edges - first);
    const auto* ends = block(first, n);
    for (uint32_t i = 0; i < n; ++i) ++count[endId(ends[i].first)];
  }
  for (uint32_t n = 0; n < nodes; ++n) csr.offsets[n + 1] += csr.offsets[n];
  csr.targets.resize(edges);
  std::vector<uint32_t> next(csr.offsets.begin(), csr.offsets.end() - 1);
  for (uint32_t first = 0; first < edges; first += BLOCK) {
    const uint32_t n = std::min(BLOCK, edges - first);
    const auto* ends = block(first, n);
    for (uint32_t i = 0; i < n; ++i)
      csr.targets[next[endId(ends[i].first)]++] = endId(ends[i].second);
  }
}

}  // namespace vbench

#endif
