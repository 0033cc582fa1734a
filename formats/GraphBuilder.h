// GraphBuilder: the reading side of the mapping rules every format shares.
// A reader hands it nodes (by their identifier text), edges, typed attribute
// values, graph attributes and subgraphs while it streams through a file;
// finish() then creates the whole graph at once:
//  - every node's identifier becomes the string property "id" (an edge
//    identifier, where the format has one, goes to the edge side of it);
//  - every other attribute becomes a property of the same name, of one type:
//    the widest of the values seen (bool < int < long < double < string; a
//    node or edge column of integers wider than 32 bits is kept exact as
//    LongColumns.h says; graph attributes keep them as longs);
//  - graph-level attributes become attributes of the graph they belong to,
//    and the directedness the boolean root attribute "directed";
//  - positions (x, y[, z]; "pos"), colours ("color", "fillcolor",
//    "graphics.fill"; r, g, b) and labels ("label") also fill viewLayout,
//    viewColor and viewLabel.
// Nothing touches the target graph before finish(), so a reader that fails
// leaves it as it was. Memory: the edge ends (8 bytes per edge), one dense
// column per attribute (8 bytes per element for numbers) and the identifier
// texts; all of it is charged to budget(), with what finish() will build
// from it, as it is handed over.
#ifndef VEKRA_FORMATS_GRAPHBUILDER_H
#define VEKRA_FORMATS_GRAPHBUILDER_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <utility>
#include <vector>

#include "IdIndex.h"
#include "IdTexts.h"
#include "NumberedIds.h"
#include "ReadBudget.h"
#include "ReadProgress.h"
#include "ValueText.h"
#include "vekra/DataSet.h"
#include "vekra/Edge.h"
#include "vekra/Node.h"

namespace vkr {
class Graph;
}

namespace vkfmt {

// One attribute's values on one kind of element, indexed by element id.
class Column {
 public:
  Kind kind() const { return kind_; }
  bool hasDefault() const { return hasDefault_; }
  void set(unsigned int id, const Value& v);
  void setDefault(const Value& v);
  // Widens the column (and its stored values) to at least k.
  void widen(Kind k);
  std::size_t size() const { return present.size(); }
  bool has(unsigned int id) const { return id < present.size() && present[id]; }
  double number(unsigned int id) const { return num[id]; }
  const std::string& text(unsigned int id) const { return str[id]; }
  // Whether every string value (and the default) is UTF-8; re-decodes them
  // from Latin-1.
  bool allUtf8() const;
  void decodeLatin1();
  // The value of id as text (numbers in their shortest form).
  std::string asText(unsigned int id) const;
  const Value& defaultValue() const { return default_; }
  // How many LONG values were set whose double differs from them.
  std::size_t rounded() const { return rounded_; }
  // Whether the column is LONG and holds a value its double would change.
  bool needsText() const;

 private:
  // The stored value of a present numeric id, as a value of the column's kind.
  Value storedValue(unsigned int id) const;
  void grow(unsigned int id);
  Kind kind_ = Kind::NONE;
  std::vector<unsigned char> present;
  std::vector<double> num;       // BOOL, INT, DOUBLE
  std::vector<std::string> str;  // STRING
  bool hasDefault_ = false;
  Value default_;
  std::size_t rounded_ = 0;
  // The texts numbers were read from where they differ from the number's
  // own text ("007", "1.50"): given back if the column becomes text.
  std::unordered_map<unsigned int, std::string> spellings;
  // LONG values whose double differs from them, exact (num holds the double).
  std::unordered_map<unsigned int, long long> wholes;
};

class GraphBuilder {
 public:
  enum Side { NODES = 0, EDGES = 1 };
  static constexpr unsigned int NONE = 0xFFFFFFFFu;

  GraphBuilder();
  ~GraphBuilder();

  // The node written as id, created (with that identifier) when new.
  unsigned int nodeFor(std::string_view id);
  // The node written as id, or NONE.
  unsigned int findNode(std::string_view id) const;
  // A new node with that identifier, even when another node has it.
  unsigned int addNode(std::string_view id);
  unsigned int nodeCount() const { return static_cast<unsigned int>(ids.size()); }
  // Valid until the next node is created.
  std::string_view nodeId(unsigned int n) const { return ids.text(n); }

  unsigned int addEdge(unsigned int source, unsigned int target);
  // Whether id is a canonical decimal number (no sign, no leading zero, at
  // most 9 digits); its value in v.
  static bool canonicalNumber(std::string_view id, std::size_t& v);
  // Edges between nodes written as canonical decimal numbers: two numbers an
  // edge, in file order; the same as nodeFor and addEdge on each in turn, with
  // the id table looked up ahead so that its cache misses overlap.
  void addNumberedEdges(const std::vector<std::uint32_t>& ends);
  unsigned int edgeCount() const { return static_cast<unsigned int>(ends.size()); }
  // Sets the ends of an edge added before its ends were known.
  void setEdgeEnds(unsigned int e, unsigned int source, unsigned int target) {
    ends[e] = std::make_pair(vkr::node(source), vkr::node(target));
  }
  // The edge's own identifier (GraphML edge id), kept on the edge side of "id".
  void setEdgeId(unsigned int e, std::string_view id);
  void reserveEdges(std::size_t n) { ends.reserve(n); }

  // The column index of the attribute name (created when new). The name "id"
  // is the identifiers' own: a file attribute of that name is kept as "id.attr".
  int column(const std::string& name);
  void set(Side side, int column, unsigned int id, const Value& v);
  void setText(Side side, int column, unsigned int id, std::string_view text) {
    set(side, column, id, inferValue(text));
  }
  void setDefault(Side side, int column, const Value& v);
  // Fixes the column's type ahead of its values (GraphML's declared types);
  // values of a narrower type are widened to it.
  void declare(Side side, int column, Kind kind);

  // Graph attributes: graph 0 is the root, others are subgraph handles.
  void setGraphAttribute(int graph, const std::string& name, const Value& v);
  void setDirected(bool directed);
  // A new subgraph of parent (0: the root); returns its handle (1, 2, ...).
  int addSubgraph(int parent, const std::string& name);
  void addToSubgraph(int graph, unsigned int node);
  void addEdgeToSubgraph(int graph, unsigned int edge);
  int subgraphParent(int graph) const;
  // Replaces the whole attribute set of graph (0: the root).
  void setGraphAttributes(int graph, const vkr::DataSet& attributes);

  // about what the reader kept differently or left out; each text once.
  void warn(const std::string& text) {
    for (const std::string& w : warnings_)
      if (w == text) return;
    warnings_.push_back(text);
  }
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Where the reader tells how much of its file it has read.
  ReadProgress& readProgress() { return progress_; }
  // What the read may hold in memory; the builder charges what it is given,
  // the reader charges its own buffers and stops once it is exceeded.
  ReadBudget& budget() { return budget_; }

  // Once the reader is done: whether some text it handed over (identifier,
  // name or string value) is not UTF-8. Then every text is decoded as
  // Latin-1 instead, one character per byte, so texts that differed still
  // differ (repairing only the faulty bytes would merge names). One pass
  // over the texts.
  bool decodeLatin1IfNotUtf8();

  // Creates everything in target (an empty root graph). The builder is spent.
  void finish(vkr::Graph& target);

 private:
  struct Attribute;
  struct Subgraph;
  // Returns the names of the 64-bit integer properties created.
  std::vector<std::string> createProperties(vkr::Graph& g);
  void createViews(vkr::Graph& g);
  void createSubgraphs(vkr::Graph& g);
  const Column* findColumn(const char* name, Side side) const;
  unsigned int newNode(std::string_view id);
  // Whether prefix is the one whose numbered identifiers are in prefixedNumbers.
  bool isNumberPrefix(std::string_view prefix) const;

  IdTexts ids;
  std::vector<std::string> edgeIds;
  // Where a node is found by its identifier. A canonical decimal number is in
  // plainNumbers; a prefix and such a number, with the prefix of the first
  // identifier of that form, in prefixedNumbers; every other identifier
  // (and a number beyond the tables' cap) in byText. A lookup tries the
  // table of its form, then byText.
  NumberedIds plainNumbers;
  NumberedIds prefixedNumbers;
  std::string numberPrefix;
  bool prefixChosen = false;
  IdIndex byText;
  std::vector<std::pair<vkr::node, vkr::node>> ends;
  std::vector<std::unique_ptr<Attribute>> attributes;
  std::unordered_map<std::string, int> attributeIndex;
  vkr::DataSet rootAttributes;
  std::vector<std::unique_ptr<Subgraph>> subgraphs;
  std::vector<std::string> warnings_;
  ReadProgress progress_;
  ReadBudget budget_;
};

}  // namespace vkfmt

#endif
