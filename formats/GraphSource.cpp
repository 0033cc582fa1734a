// The shared writing rules: node identifiers, the attributes to write and
// their types, view properties in the formats' own terms, graph attributes.
#include "GraphSource.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "IdIndex.h"
#include "IdTexts.h"
#include "LongColumns.h"
#include "vekra/BooleanProperty.h"
#include "vekra/ColorProperty.h"
#include "vekra/DecimalText.h"
#include "vekra/DataSet.h"
#include "vekra/DoubleProperty.h"
#include "vekra/Graph.h"
#include "vekra/IntegerProperty.h"
#include "vekra/Iterator.h"
#include "vekra/LayoutProperty.h"
#include "vekra/StringProperty.h"

namespace vkfmt {
namespace {

// The order matters: addProperty() takes the range from BOOL_CLASS to STRING_CLASS as the classes
// whose default can be declared. TEXT is for the remaining properties, written through their own
// string form.
enum TypedClass { TEXT = 0, BOOL_CLASS, INT_CLASS, DOUBLE_CLASS, STRING_CLASS, LAYOUT_CLASS, COLOR_CLASS };

int typedClassOf(vkr::PropertyInterface* p) {
  if (dynamic_cast<vkr::BooleanProperty*>(p)) return BOOL_CLASS;
  if (dynamic_cast<vkr::IntegerProperty*>(p)) return INT_CLASS;
  if (dynamic_cast<vkr::DoubleProperty*>(p)) return DOUBLE_CLASS;
  if (dynamic_cast<vkr::StringProperty*>(p)) return STRING_CLASS;
  if (dynamic_cast<vkr::LayoutProperty*>(p)) return LAYOUT_CLASS;
  if (dynamic_cast<vkr::ColorProperty*>(p)) return COLOR_CLASS;
  return TEXT;
}

// Writes no terminator and returns the end of the text, as the two functions below do. Infinities
// and NaN take the separate path through formatDouble(), with a local buffer of the size that
// function asks for.
char* writeReal(double d, char* p) {
  if (std::isfinite(d)) return vkr::writeShortest(p, d);
  char buffer[vkr::DOUBLE_TEXT_SIZE];
  const std::size_t n = vkr::formatDouble(d, buffer);
  std::memcpy(p, buffer, n);
  return p + n;
}

// The caller must provide 24 bytes. The longest value, -9223372036854775808, takes 20, so the
// conversion cannot run out of room.
char* writeInt(long long v, char* p) { return std::to_chars(p, p + 24, v).ptr; }

char* writeBool(bool b, char* p) {
  const std::size_t n = b ? 4 : 5;
  std::memcpy(p, b ? "true" : "false", n);
  return p + n;
}

void appendReal(double d, std::string& out) {
  char buffer[Attribute::NUMBER_TEXT_MAX];
  out.append(buffer, writeReal(d, buffer));
}

// The text form of the value-type default of the typed classes.
std::string typeDefaultText(int cls) {
  switch (cls) {
    case BOOL_CLASS:
      return "false";
    // Compared as text with the property's own default in addProperty(): an integer property whose
    // default reads "0" declares none, one whose default reads "5" does.
    case INT_CLASS:
    case DOUBLE_CLASS:
      return "0";
    default:
      return "";
  }
}

bool hasOwnValues(vkr::PropertyInterface* p, bool nodes) {
  return nodes ? p->numberOfNonDefaultValuatedNodes() != 0 : p->numberOfNonDefaultValuatedEdges() != 0;
}

}  // namespace

// An attribute that is not sparse is written on every node, default or not. A sparse one is
// written only where the node's value says something that its absence would not.
bool Attribute::writtenOnNode(unsigned int id) const {
  if (!onNodes) return false;
  if (!sparseNodes) return true;
  // Without a declared default, a missing string and an empty one mean the same, so empty ones are
  // left out. With a declared default such as "a", an empty string has to be written, or it would
  // read back as "a"; that case goes on to the test below.
  if (typedClass == STRING_CLASS && !nodeDefault)
    return !static_cast<vkr::StringProperty*>(prop)->getNodeValue(vkr::node(id)).empty();
  // A null result means the node has the default value. Otherwise the object returned belongs to
  // the caller, and the pointer frees it.
  std::unique_ptr<vkr::DataMem> v(prop->getNonDefaultDataMemValue(vkr::node(id)));
  return v != nullptr;
}

bool Attribute::writtenOnEdge(unsigned int id) const {
  if (!onEdges) return false;
  if (!sparseEdges) return true;
  if (typedClass == STRING_CLASS && !edgeDefault)
    return !static_cast<vkr::StringProperty*>(prop)->getEdgeValue(vkr::edge(id)).empty();
  std::unique_ptr<vkr::DataMem> v(prop->getNonDefaultDataMemValue(vkr::edge(id)));
  return v != nullptr;
}

// Only for attributes that are numeric(): the last branch casts to a double property without a
// check. The buffer at p needs NUMBER_TEXT_MAX bytes.
char* Attribute::writeNodeNumber(unsigned int id, char* p) const {
  const vkr::node n(id);
  switch (source) {
    case LAYOUT_X:
    case LAYOUT_Y:
    case LAYOUT_Z:
      // Relies on LAYOUT_X, LAYOUT_Y and LAYOUT_Z being consecutive: the difference is the index
      // of the coordinate, 2 for z.
      return writeReal(static_cast<vkr::LayoutProperty*>(prop)->getNodeValue(n)[source - LAYOUT_X], p);
    default:
      break;
  }
  switch (typedClass) {
    case BOOL_CLASS:
      return writeBool(static_cast<vkr::BooleanProperty*>(prop)->getNodeValue(n), p);
    case INT_CLASS:
      return writeInt(static_cast<vkr::IntegerProperty*>(prop)->getNodeValue(n), p);
    default: {
      const double d = static_cast<vkr::DoubleProperty*>(prop)->getNodeValue(n);
      // A double property of kind LONG holds whole numbers, so it is printed through the integer
      // path, without fraction or exponent, to suit the type its key declares.
      return kind == Kind::LONG ? writeInt(static_cast<long long>(d), p) : writeReal(d, p);
    }
  }
}

char* Attribute::writeEdgeNumber(unsigned int id, char* p) const {
  const vkr::edge e(id);
  switch (typedClass) {
    case BOOL_CLASS:
      return writeBool(static_cast<vkr::BooleanProperty*>(prop)->getEdgeValue(e), p);
    case INT_CLASS:
      return writeInt(static_cast<vkr::IntegerProperty*>(prop)->getEdgeValue(e), p);
    default: {
      const double d = static_cast<vkr::DoubleProperty*>(prop)->getEdgeValue(e);
      return kind == Kind::LONG ? writeInt(static_cast<long long>(d), p) : writeReal(d, p);
    }
  }
}

// Appends the raw text; escaping for the format is left to the writer.
void Attribute::appendNodeText(unsigned int id, std::string& out) const {
  char buffer[NUMBER_TEXT_MAX];
  if (numeric()) {
    out.append(buffer, writeNodeNumber(id, buffer));
    return;
  }
  const vkr::node n(id);
  switch (source) {
    case LAYOUT_POS: {
      const vkr::Coord c = static_cast<vkr::LayoutProperty*>(prop)->getNodeValue(n);
      appendReal(c[0], out);
      out += ',';
      appendReal(c[1], out);
      // The third coordinate is decided node by node: (1.5, 2.5, 0) gives "1.5,2.5", and with z at
      // 0.5 the text is "1.5,2.5,0.5".
      if (c[2] != 0) {
        out += ',';
        appendReal(c[2], out);
      }
      return;
    }
    case COLOR:
      out += colorText(static_cast<vkr::ColorProperty*>(prop)->getNodeValue(n));
      return;
    default:
      break;
  }
  if (typedClass == STRING_CLASS)
    out += static_cast<vkr::StringProperty*>(prop)->getNodeValue(n);
  else
    out += prop->getNodeStringValue(n);
}

void Attribute::appendEdgeText(unsigned int id, std::string& out) const {
  char buffer[NUMBER_TEXT_MAX];
  const vkr::edge e(id);
  if (source == COLOR) {
    out += colorText(static_cast<vkr::ColorProperty*>(prop)->getEdgeValue(e));
    return;
  }
  // The test on source keeps coordinate attributes away from writeEdgeNumber(), which knows no
  // layout: they are numeric too, but exist on nodes only.
  if (source == PROPERTY && numeric())
    out.append(buffer, writeEdgeNumber(id, buffer));
  else if (typedClass == STRING_CLASS)
    out += static_cast<vkr::StringProperty*>(prop)->getEdgeValue(e);
  else
    out += prop->getEdgeStringValue(e);
}

std::string Attribute::defaultText(bool nodes) const {
  // The default has to be printed the way the values are, as an integer, since both stand under
  // one key of type long.
  if (kind == Kind::LONG && typedClass == DOUBLE_CLASS) {
    auto* d = static_cast<vkr::DoubleProperty*>(prop);
    return std::to_string(static_cast<long long>(nodes ? d->getNodeDefaultValue() : d->getEdgeDefaultValue()));
  }
  return nodes ? prop->getNodeDefaultStringValue() : prop->getEdgeDefaultStringValue();
}

GraphSource::GraphSource(const vkr::Graph& root, const char* format, Warnings& warnings, LayoutForm layout)
    : root(root), layoutForm(layout), format(format), warn(warnings) {
  // Starts as false, so a graph without a boolean "directed" attribute is written as undirected.
  bool d = false;
  root.attributes().get<bool>("directed", d);
  isDirected = d;
  chooseIds();
  chooseAttributes();
}

// Builds the whole table of n0, n1, ... on the first call that needs it, although the method is
// const. Its size is the sign that it is complete. The reference points into the table.
const std::string& GraphSource::nodeId(unsigned int n) const {
  if (!fromProperty && ids.size() != root.numberOfNodes()) {
    ids.resize(root.numberOfNodes());
    for (unsigned int k = 0; k < ids.size(); ++k) ids[k] = "n" + std::to_string(k);
  }
  return ids[n];
}

// Avoids building the table for a caller that wants few identifiers or one at a time. The result
// may refer to scratch, so the two ends of an edge need a scratch string each.
const std::string& GraphSource::nodeId(unsigned int n, std::string& scratch) const {
  if (fromProperty || ids.size() == root.numberOfNodes()) return ids[n];
  scratch = "n" + std::to_string(n);
  return scratch;
}

void GraphSource::chooseIds() {
  const unsigned int count = root.numberOfNodes();
  vkr::StringProperty* id = dynamic_cast<vkr::StringProperty*>(root.findProperty("id"));
  // Set before the node ids are examined: edges keep their identifiers even when the nodes fall
  // back to n0, n1, ...
  if (id && id->numberOfNonDefaultValuatedEdges() != 0) edgeIdProperty = id;
  if (id) {
    ids.resize(count);
    // The texts seen so far, node k's as text k: a flat table, no allocation per node.
    IdTexts seenTexts;
    IdIndex seen;
    seen.reserve(count);
    bool usable = true;
    for (unsigned int n = 0; n < count && usable; ++n) {
      ids[n] = id->getNodeValue(vkr::node(n));
      // The search comes before the node's own text is added, or it would find itself. One empty
      // or repeated id rules out the whole property: with "a", "b", "a" the loop stops at node 2,
      // and all three nodes get generated ids.
      usable = !ids[n].empty() && seen.find(ids[n], seenTexts) == IdIndex::ABSENT;
      if (!usable) break;
      seenTexts.append(ids[n]);
      seen.insert(ids[n], n);
    }
    if (usable) {
      fromProperty = true;
      return;
    }
    warn.add("the \"id\" property does not give every node a distinct non-empty identifier: nodes are "
             "written as n0, n1, ... and their \"id\" values are not kept");
  } else if (root.findProperty("id")) {
    warn.add("the \"id\" property is not a string property: nodes are written as n0, n1, ...");
  }
  // Generated on demand (nodeId).
  ids.clear();
  ids.shrink_to_fit();
}

// Turns the root's local properties into attributes. "id" is left out because chooseIds() has
// dealt with it, and the view properties take plain names unless a property already has that name.
void GraphSource::chooseAttributes() {
  auto has = [&](const char* name) { return root.findProperty(name) != nullptr; };
  for (const std::string& name : root.getLocalPropertyNames()) {
    if (name == "id") continue;
    vkr::PropertyInterface* p = root.findProperty(name);
    const int cls = typedClassOf(p);
    if (name == "viewLayout" && cls == LAYOUT_CLASS) {
      if (p->numberOfNonDefaultValuatedEdges() != 0)
        warn.add("edge bends (viewLayout) cannot be written in " + std::string(format) + " and are left out");
      addLayout(p);
      continue;
    }
    if (name == "viewColor" && cls == COLOR_CLASS) {
      // A property named "color" wins over the view colour; writing both would give two attributes
      // one name. viewLabel gives way to "label" in the same manner.
      if (has("color")) continue;
      Attribute a;
      a.name = "color";
      a.kind = Kind::STRING;
      a.onNodes = hasOwnValues(p, true);
      a.onEdges = hasOwnValues(p, false);
      // Only elements with a colour of their own carry the attribute, and the property's default
      // colour is not declared.
      a.sparseNodes = a.sparseEdges = true;
      a.prop = p;
      a.source = Attribute::COLOR;
      if (a.onNodes || a.onEdges) attrs.push_back(a);
      continue;
    }
    if (name == "viewLabel" && cls == STRING_CLASS && has("label")) continue;
    addProperty(name == "viewLabel" && cls == STRING_CLASS ? "label" : name, p, cls);
  }
  // Sorting by name makes the output independent of the order in which the graph lists its
  // properties. Writers use positions in this list as indexes, so it must not change after this.
  std::sort(attrs.begin(), attrs.end(), [](const Attribute& l, const Attribute& r) { return l.name < r.name; });
}

// Adds either one "pos" text or separate numeric coordinates, depending on layoutForm. A layout in
// which no node has its own value adds nothing.
void GraphSource::addLayout(vkr::PropertyInterface* p) {
  auto has = [&](const char* name) { return root.findProperty(name) != nullptr; };
  if (!hasOwnValues(p, true)) return;
  Attribute a;
  a.kind = Kind::DOUBLE;
  a.onNodes = true;
  a.prop = p;
  if (layoutForm == POS_ATTRIBUTE) {
    if (has("pos")) return;
    a.name = "pos";
    a.kind = Kind::STRING;
    a.source = Attribute::LAYOUT_POS;
    attrs.push_back(a);
    return;
  }
  // One taken name is enough to leave out the whole layout, since x without y would be of no use.
  if (has("x") || has("y")) return;
  vkr::LayoutProperty* layout = static_cast<vkr::LayoutProperty*>(p);
  bool anyZ = false;
  // A flat drawing gets x and y only. The search for a third dimension stops at the first node
  // with a z other than 0.
  for (unsigned int n = 0; n < root.numberOfNodes() && !anyZ; ++n) anyZ = layout->getNodeValue(vkr::node(n))[2] != 0;
  for (int c = 0; c < (anyZ ? 3 : 2); ++c) {
    // The same counter gives the name and the source: 1 makes "y" with LAYOUT_Y. The attribute a
    // is reused, each push storing a copy.
    a.name = std::string(1, "xyz"[c]);
    a.source = static_cast<Attribute::Source>(Attribute::LAYOUT_X + c);
    attrs.push_back(a);
  }
}

void GraphSource::addProperty(const std::string& name, vkr::PropertyInterface* p, int cls) {
  Attribute a;
  a.name = name;
  a.prop = p;
  a.typedClass = cls;
  a.kind = cls == BOOL_CLASS ? Kind::BOOL : cls == INT_CLASS ? Kind::INT : cls == DOUBLE_CLASS ? Kind::DOUBLE : Kind::STRING;
  // Doubles and strings may stand in for integers too large for an integer property; when
  // holdsLongs() says so, the attribute is typed as long.
  if ((cls == DOUBLE_CLASS || cls == STRING_CLASS) && holdsLongs(root, p)) a.kind = Kind::LONG;
  if (cls == LAYOUT_CLASS || cls == COLOR_CLASS || cls == TEXT)
    warn.add("property \"" + p->getName() + "\" (" + p->getTypename() + ") is written in its text form and reads back as a string");
  for (int side = 0; side < 2; ++side) {
    const bool nodes = side == 0;
    const std::string def = nodes ? p->getNodeDefaultStringValue() : p->getEdgeDefaultStringValue();
    // An integer property with default 5 declares it and is sparse, so nodes holding 5 carry no
    // data; it is written even if no element differs from it. With default 0 nothing is declared,
    // and once one node has its own value, every node gets its number, zeros included. Strings are
    // sparse either way.
    const bool ownDefault = cls >= BOOL_CLASS && cls <= STRING_CLASS && def != typeDefaultText(cls);
    (nodes ? a.onNodes : a.onEdges) = hasOwnValues(p, nodes) || ownDefault;
    (nodes ? a.sparseNodes : a.sparseEdges) = ownDefault || a.kind == Kind::STRING || cls == STRING_CLASS;
    (nodes ? a.nodeDefault : a.edgeDefault) = ownDefault;
  }
  if (a.onNodes || a.onEdges) attrs.push_back(a);
}

std::string subgraphName(const vkr::Graph& g) {
  std::string name;
  // An existing "name" attribute wins over the graph's own name, even when it is empty;
  // openGraph() then falls back to the number.
  if (g.attributes().get<std::string>("name", name)) return name;
  return g.getName();
}

// Returns the attributes in the order of the data set, and warns about those that lose their type
// or cannot be written.
std::vector<std::pair<std::string, Value>> graphAttributes(const vkr::Graph& g, const GraphSource& source) {
  std::vector<std::pair<std::string, Value>> out;
  const vkr::DataSet& ds = g.attributes();
  for (const vkr::DataSet::Entry& e : ds) {
    // The root's direction is already expressed by edgedefault. Only the boolean is dropped: a
    // "directed" entry of another type, or one on a subgraph, stays an ordinary attribute.
    if (&g == &source.graph() && e.key() == "directed" && e.kind() == vkr::DataSet::BOOL) continue;
    // A subgraph's name becomes the identifier of its graph element through subgraphName(). The
    // root's identifier is fixed, so its name has to be kept as data.
    if (&g != &source.graph() && e.key() == "name" && e.kind() == vkr::DataSet::STRING) continue;
    if (&g == &source.graph() && isTypeMarker(e.key())) continue;  // the columns' types carry it
    Value v;
    switch (e.kind()) {
      case vkr::DataSet::BOOL:
        v = Value::boolean(*e.value<bool>());
        break;
      case vkr::DataSet::INT:
        v = Value::integer(*e.value<int>());
        break;
      case vkr::DataSet::UINT:
        v = Value::integer(*e.value<unsigned int>());
        break;
      case vkr::DataSet::LONG:
        v = Value::integer(*e.value<long>());
        break;
      case vkr::DataSet::DOUBLE:
        v = Value::real(*e.value<double>());
        break;
      case vkr::DataSet::FLOAT:
        v = Value::real(*e.value<float>());
        break;
      case vkr::DataSet::STRING:
        v = Value::string(*e.value<std::string>());
        break;
      case vkr::DataSet::OTHER:
        source.warnings().add("graph attribute \"" + e.key() + "\" has no text form and is left out");
        continue;
      default: {
        // DataSet::write() serializes a whole set, so the entry is isolated in a copy. The loop
        // runs over ds and removes from the copy, which keeps the iteration valid.
        vkr::DataSet one(ds);
        for (const vkr::DataSet::Entry& other : ds)
          if (other.key() != e.key()) one.remove(other.key());
        std::ostringstream text;
        vkr::DataSet::write(text, one);
        v = Value::string(text.str());
        source.warnings().add("graph attribute \"" + e.key() + "\" (" + e.typeName() +
                              ") is written in its serialized text form and reads back as a string");
      }
    }
    out.emplace_back(e.key(), v);
  }
  return out;
}

}  // namespace vkfmt
