// GraphSource: the writing side of the mapping rules every format shares.
// It decides, once per export, the node identifiers (the "id" property when
// every node has a distinct non-empty one, else n0, n1, ...), which
// properties are written and with which type, and how the view properties
// map back to the formats' own attributes:
//  - viewLayout becomes x, y (and z when any is not 0) unless x and y are
//    properties themselves (DOT: "pos" unless pos is), viewColor "color" (#rrggbb[aa]) unless "color"
//    is, viewLabel "label" unless "label" is; edge bends are not written;
//  - bool, int, double and string properties keep their type, and a 64-bit
//    integer property (LongColumns.h) is written as Kind::LONG (its texts
//    or whole numbers; the root's type markers are not written); every other
//    class is written in its text form, with a warning (it reads back as a
//    string);
//  - a property whose node (edge) default is its type's default is written
//    on every node (edge) when it is numeric or boolean, on the nodes with a
//    non-empty value when it is a string; one with another default has the
//    default declared where the format can, else written on every element.
// Node and edge ids of the root are 0..N-1 and 0..M-1.
#ifndef VEKRA_FORMATS_GRAPHSOURCE_H
#define VEKRA_FORMATS_GRAPHSOURCE_H

#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ValueText.h"

namespace vkr {
class Graph;
class PropertyInterface;
}  // namespace vkr

namespace vkfmt {

// What an export could not write as it was, one line each.
class Warnings {
 public:
  // Adds text unless the same line was added before (a writer may meet the
  // same fault on every element: it is told once).
  void add(const std::string& text) {
    if (seen.insert(text).second) lines.push_back(text);
  }
  const std::vector<std::string>& all() const { return lines; }

 private:
  std::vector<std::string> lines;  // in the order first added
  std::unordered_set<std::string> seen;
};

// One attribute as the writers see it, on nodes and on edges.
class Attribute {
 public:
  enum Source { PROPERTY, LAYOUT_X, LAYOUT_Y, LAYOUT_Z, LAYOUT_POS, COLOR };
  std::string name;
  Kind kind = Kind::STRING;  // the written type
  bool onNodes = false, onEdges = false;
  // Whether the side writes only elements holding a value of their own (the
  // default is then declared, or implied as the empty string).
  bool sparseNodes = false, sparseEdges = false;

  // Whether element id of that side is written.
  bool writtenOnNode(unsigned int id) const;
  bool writtenOnEdge(unsigned int id) const;
  // Appends the text of the value (strings unescaped).
  void appendNodeText(unsigned int id, std::string& out) const;
  void appendEdgeText(unsigned int id, std::string& out) const;
  // Whether the text is a boolean's or a number's, at most NUMBER_TEXT_MAX
  // bytes: writeNodeNumber and writeEdgeNumber then write it (the bytes the
  // append functions append) at p and return its end, with no allocation.
  // Layouts are on nodes only: writeEdgeNumber is for properties.
  static constexpr std::size_t NUMBER_TEXT_MAX = 32;
  bool numeric() const {
    return source == PROPERTY ? typedClass >= 1 && typedClass <= 3 : source != LAYOUT_POS && source != COLOR;
  }
  char* writeNodeNumber(unsigned int id, char* p) const;
  char* writeEdgeNumber(unsigned int id, char* p) const;
  std::string defaultText(bool nodes) const;
  bool hasDeclaredDefault(bool nodes) const { return nodes ? nodeDefault : edgeDefault; }

  vkr::PropertyInterface* prop = nullptr;
  Source source = PROPERTY;

 private:
  friend class GraphSource;
  bool nodeDefault = false, edgeDefault = false;  // a non-type default to declare
  int typedClass = 0;  // 0 text form, 1 bool, 2 int, 3 double, 4 string, 5 layout, 6 colour
};

class GraphSource {
 public:
  // How a format holds node positions: x, y[, z] attributes, or one "pos"
  // attribute "x,y[,z]" (DOT).
  enum LayoutForm { XY_ATTRIBUTES, POS_ATTRIBUTE };
  // format names the writer in warnings ("GraphML").
  GraphSource(const vkr::Graph& root, const char* format, Warnings& warnings, LayoutForm layout = XY_ATTRIBUTES);

  const vkr::Graph& graph() const { return root; }
  // The identifier of node n, as the file writes it. The generated ids
  // (n0, n1, ...) are stored on the first call, for all nodes at once.
  const std::string& nodeId(unsigned int n) const;
  // The same text without storing generated ids: a reference to the stored
  // id, or to scratch, which then holds it (valid until scratch changes).
  // For writers that meet each node once or a few times and must not spend
  // memory per node (a streamed conversion).
  const std::string& nodeId(unsigned int n, std::string& scratch) const;
  // Whether the identifiers are the "id" property's values.
  bool idsFromProperty() const { return fromProperty; }
  // Every attribute to write, ascending by name; "id" is not among them.
  const std::vector<Attribute>& attributes() const { return attrs; }
  // The root attribute "directed" (false when there is none).
  bool directed() const { return isDirected; }
  // The edge side of "id" (GraphML edge ids), or null.
  vkr::PropertyInterface* edgeIds() const { return edgeIdProperty; }
  Warnings& warnings() const { return warn; }
  const char* formatName() const { return format; }

 private:
  void chooseIds();
  void chooseAttributes();
  void addLayout(vkr::PropertyInterface* p);
  void addProperty(const std::string& name, vkr::PropertyInterface* p, int cls);
  const vkr::Graph& root;
  LayoutForm layoutForm;
  const char* format;
  Warnings& warn;
  mutable std::vector<std::string> ids;  // the "id" values; the generated ids once asked for
  bool fromProperty = false;
  std::vector<Attribute> attrs;
  bool isDirected = false;
  vkr::PropertyInterface* edgeIdProperty = nullptr;
};

// The name of a subgraph: its attribute "name" when it is a string, else the
// graph's own name.
std::string subgraphName(const vkr::Graph& g);

// The attributes of graph g to write, ascending by key, as typed values:
// bool, int (uint and long ones that do not fit 32 bits as double), double
// (float too), string; every other type as a string holding its serialized
// text form, with a warning. The root's "directed" and a subgraph's "name"
// are left out (the formats write them their own way).
std::vector<std::pair<std::string, Value>> graphAttributes(const vkr::Graph& g, const GraphSource& source);

}  // namespace vkfmt

#endif
