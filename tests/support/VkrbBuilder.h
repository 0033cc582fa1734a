// VkrbBuilder: assembles VKRB files byte by byte for tests and fuzz seeds.
// It knows the field layouts, not their rules: it writes whatever it is told,
// so faulty files are as easy to build as valid ones. Its constants (the
// magic number, the versions) are its own on purpose: an independent writer
// of the format, it checks the module's constants rather than sharing them.
#ifndef VEKRA_TESTS_VKRBBUILDER_H
#define VEKRA_TESTS_VKRBBUILDER_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The depth of the deep-hierarchy tests: a million levels; a hundred
// thousand under the sanitizers, which make each level some ten times
// dearer and each stack frame larger, so that no recursive walk survives
// either depth.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const std::uint32_t DEEP_CHAIN_LEVELS = 100000;
#else
const std::uint32_t DEEP_CHAIN_LEVELS = 1000000;
#endif

class VkrbBuilder {
 public:
  using Range = std::pair<std::uint32_t, std::uint32_t>;  // first id, last id

  static constexpr std::uint32_t MAGIC = 0x22794C1Bu;

  // --- Raw fields. ---
  VkrbBuilder& u8(std::uint8_t v) {
    bytes_.push_back(static_cast<char>(v));
    return *this;
  }
  VkrbBuilder& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  VkrbBuilder& bytes(const std::string& raw) {
    bytes_ += raw;
    return *this;
  }
  // A length-prefixed string: u32 byte count, then the bytes.
  VkrbBuilder& str(const std::string& s) { return u32(static_cast<std::uint32_t>(s.size())).bytes(s); }

  // --- Header and edges. ---
  VkrbBuilder& header(std::uint32_t nodes, std::uint32_t edges, std::uint32_t magic = MAGIC,
                      std::uint8_t major = 1, std::uint8_t minor = 0, std::uint8_t filler0 = 0,
                      std::uint8_t filler1 = 0) {
    return u32(magic).u8(major).u8(minor).u8(filler0).u8(filler1).u32(nodes).u32(edges);
  }
  VkrbBuilder& edge(std::uint32_t source, std::uint32_t target) { return u32(source).u32(target); }

  // --- Subgraph section. ---
  VkrbBuilder& range(std::uint32_t first, std::uint32_t last) { return u32(first).u32(last); }
  // A range list: its count, then the ranges.
  VkrbBuilder& ranges(const std::vector<Range>& list) {
    u32(static_cast<std::uint32_t>(list.size()));
    for (const Range& r : list) range(r.first, r.second);
    return *this;
  }
  // One whole subgraph record.
  VkrbBuilder& subgraph(std::uint32_t id, std::uint32_t parent, const std::vector<Range>& nodeRanges = {},
                        const std::vector<Range>& edgeRanges = {}) {
    return u32(id).u32(parent).ranges(nodeRanges).ranges(edgeRanges);
  }
  VkrbBuilder& noSubgraphs() { return u32(0); }

  // --- Property section. ---
  VkrbBuilder& noProperties() { return u32(0); }
  // The start of a property record: name, owning graph id and type name. The
  // two defaults (raw value bytes) and the two value lists follow.
  VkrbBuilder& property(const std::string& name, std::uint32_t graphId, const std::string& typeName) {
    return str(name).u32(graphId).str(typeName);
  }
  using ValueRecord = std::pair<std::uint32_t, std::string>;  // element id, raw value bytes
  // A value list: its count, then each record's id and value bytes.
  VkrbBuilder& values(const std::vector<ValueRecord>& records) {
    u32(static_cast<std::uint32_t>(records.size()));
    for (const ValueRecord& r : records) u32(r.first).bytes(r.second);
    return *this;
  }
  VkrbBuilder& noValues() { return u32(0); }

  // --- Attribute section. ---
  // One attribute record: the graph id, then the attribute set's serialized
  // form as DataSet::write gives it (closing ")" included), e.g. "()" or
  // "((int \"n\" 3))".
  VkrbBuilder& attributes(std::uint32_t graphId, const std::string& dataSetText = "()") {
    return u32(graphId).bytes(dataSetText);
  }

  // The shortest file that imports: a header without elements, no subgraphs,
  // no properties and the empty attribute set of the target graph.
  static VkrbBuilder shortestFile() {
    VkrbBuilder b;
    b.header(0, 0).noSubgraphs().noProperties().attributes(0);
    return b;
  }

  // A file of one node and depth subgraphs nested one in the other
  // (subgraph i + 1 is the only child of subgraph i), each holding the node;
  // the deepest has the string attribute "name" set to bottomName. The bytes
  // are the ones the export writes of that graph.
  static VkrbBuilder nestedChain(std::uint32_t depth, const std::string& bottomName) {
    VkrbBuilder b;
    b.header(1, 0).u32(depth);
    for (std::uint32_t id = 1; id <= depth; ++id) b.subgraph(id, id - 1, {{0, 0}});
    b.noProperties();
    for (std::uint32_t id = 0; id < depth; ++id) b.attributes(id);
    return b.attributes(depth, "((string \"name\" \"" + bottomName + "\"))");
  }

  const std::string& data() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  // The first n bytes: a file cut short.
  std::string truncated(std::size_t n) const { return bytes_.substr(0, n); }

 private:
  std::string bytes_;
};

#endif
