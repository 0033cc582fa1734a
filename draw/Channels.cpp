/*
 * Turns the property names in the drawing options into property pointers, and reads such
 * properties as numbers or text. resolveChannels describes each lookup with a Wanted and hands it
 * to lookUp, which searches up the graph hierarchy, tests the class and then returns the property,
 * adds a note or records an error. The lookups share notes and error, and a failure in one does
 * not stop the next. Order matters: edge colour falls back on c.color and edge width on c.size, so
 * both must be resolved before them.
 */
#include "Channels.h"

#include <cstring>

#include "vekra/BooleanProperty.h"
#include "vekra/ColorProperty.h"
#include "vekra/Graph.h"
#include "vekra/IntegerProperty.h"
#include "vekra/LayoutProperty.h"
#include "vekra/NumericProperty.h"
#include "vekra/SizeProperty.h"
#include "vekra/StringProperty.h"

namespace vkr::draw {
namespace {

// "a layout", "an int".
std::string withArticle(const std::string& word) {
  // strchr also matches the terminating null, so without the empty test an empty word would count
  // as a vowel.
  return (!word.empty() && std::strchr("aeiou", word[0]) ? "an " : "a ") + word;
}

// Bits, so that one channel can take several classes, as in COLOR | NUMBER | STRING.
enum Accept : unsigned { LAYOUT = 1, COLOR = 2, SIZE = 4, NUMBER = 8, STRING = 16, INTEGER = 32, ANY = 64 };

bool accepts(const vkr::PropertyInterface* p, unsigned accept) {
  if (accept & ANY) return true;
  if ((accept & LAYOUT) && dynamic_cast<const vkr::LayoutProperty*>(p)) return true;
  if ((accept & COLOR) && dynamic_cast<const vkr::ColorProperty*>(p)) return true;
  if ((accept & SIZE) && dynamic_cast<const vkr::SizeProperty*>(p)) return true;
  // isNumeric lets boolean properties through as well, so a true/false property can drive a size
  // or a colour.
  if ((accept & NUMBER) && isNumeric(p)) return true;
  if ((accept & STRING) && dynamic_cast<const vkr::StringProperty*>(p)) return true;
  if ((accept & INTEGER) && dynamic_cast<const vkr::IntegerProperty*>(p)) return true;
  return false;
}

// What one channel asks of lookUp. name is a reference, so the string it is bound to must outlive
// the Wanted.
struct Wanted {
  const std::string& name;
  // True makes a failed lookup an error; false makes it a note at most.
  bool named;
  unsigned accept;
  const char* kind;         // "layout": in "no layout property", "is a string, not a layout"
  const char* missingNote;  // default missing: this consequence noted; null: silence
  const char* consequence;  // default of another class: this consequence noted
};

// The property called name of g or, for a subgraph, of its nearest ancestor
// that has one: a subgraph is drawn with the properties of its hierarchy.
const vkr::PropertyInterface* findInherited(const vkr::Graph& g, const std::string& name) {
  // The search starts at g itself, so a subgraph's own property hides one of the same name higher
  // up. It relies on getSuperGraph giving null above the root.
  for (const vkr::Graph* at = &g; at; at = at->getSuperGraph())
    if (const vkr::PropertyInterface* p = at->findProperty(name)) return p;
  return nullptr;
}

const vkr::PropertyInterface* lookUp(const vkr::Graph& g, const Wanted& w,
                                     std::vector<std::string>& notes, std::string& error) {
  // An empty name switches the channel off without note or error, even when named is true; the
  // optional labelRank depends on this.
  if (w.name.empty()) return nullptr;
  const vkr::PropertyInterface* prop = findInherited(g, w.name);
  std::string problem;
  if (!prop) {
    // Besides keeping a missing default silent, this return ensures that missingNote is not null
    // where the note is built below.
    if (!w.named && !w.missingNote) return nullptr;
    problem = std::string("no ") + (*w.kind ? std::string(w.kind) + " " : "") + "property \"" + w.name + "\"";
  } else if (accepts(prop, w.accept)) {
    return prop;
  } else {
    problem = "property \"" + w.name + "\" is " + withArticle(prop->getTypename()) + ", not " +
              withArticle(w.kind);
  }
  // A property that exists but has the wrong class notes its consequence, a missing one its
  // missingNote.
  if (!w.named)
    notes.push_back(problem + ": " + (prop ? w.consequence : w.missingNote));
  else if (error.empty())
    error = problem;
  return nullptr;
}

// The node names files carry (GML's label, a name, the ids of GraphML, DOT
// and edge lists), the first one that names some node.
const vkr::PropertyInterface* defaultLabel(const vkr::Graph& g) {
  // A property that exists but gives no node a value is passed over, so an empty "label" does not
  // hide a filled "name".
  for (const char* name : DEFAULT_LABELS) {
    const vkr::PropertyInterface* p = findInherited(g, name);
    if (p && p->numberOfNonDefaultValuatedNodes() > 0) return p;
  }
  return nullptr;
}

}  // namespace

bool isNumeric(const vkr::PropertyInterface* p) {
  return dynamic_cast<const vkr::NumericProperty*>(p) || dynamic_cast<const vkr::BooleanProperty*>(p);
}

// A null p, or one that is neither numeric nor boolean, gives 0.
double nodeNumber(const vkr::PropertyInterface* p, unsigned int node) {
  if (auto* n = dynamic_cast<const vkr::NumericProperty*>(p)) return n->getNodeDoubleValue(vkr::node(node));
  if (auto* b = dynamic_cast<const vkr::BooleanProperty*>(p)) return b->getNodeValue(vkr::node(node)) ? 1 : 0;
  return 0;
}

double edgeNumber(const vkr::PropertyInterface* p, unsigned int edge) {
  if (auto* n = dynamic_cast<const vkr::NumericProperty*>(p)) return n->getEdgeDoubleValue(vkr::edge(edge));
  if (auto* b = dynamic_cast<const vkr::BooleanProperty*>(p)) return b->getEdgeValue(vkr::edge(edge)) ? 1 : 0;
  return 0;
}

// p must not be null: the fallback calls through it.
std::string nodeText(const vkr::PropertyInterface* p, unsigned int node) {
  if (auto* s = dynamic_cast<const vkr::StringProperty*>(p)) return s->getNodeValue(vkr::node(node));
  return p->getNodeStringValue(vkr::node(node));
}

std::string edgeText(const vkr::PropertyInterface* p, unsigned int edge) {
  if (auto* s = dynamic_cast<const vkr::StringProperty*>(p)) return s->getEdgeValue(vkr::edge(edge));
  return p->getEdgeStringValue(vkr::edge(edge));
}

// error must come in empty, because the result is simply whether it still is at the end.
bool resolveChannels(const vkr::Graph& graph, const DrawOptions& o, Channels& c,
                     std::vector<std::string>& notes, std::string& error) {
  // With a relayout, a chosen engine or no layout name, lookUp gets an empty name and c.layout
  // stays null.
  const bool ownLayout = o.relayout || o.layout.empty() || !o.engine.empty();
  static const std::string none;
  const Wanted layout{ownLayout ? none : o.layout,
                      o.layoutNamed && !ownLayout,
                      LAYOUT,
                      "layout",
                      o.verbose ? "nodes placed by the force layout" : nullptr,
                      "nodes placed by the force layout"};
  // The downcast holds because LAYOUT accepts a property only after a dynamic_cast to
  // LayoutProperty has succeeded.
  c.layout = static_cast<const vkr::LayoutProperty*>(lookUp(graph, layout, notes, error));
  const unsigned colour = COLOR | NUMBER | STRING, size = SIZE | NUMBER;
  c.color = lookUp(graph, {o.color, o.colorNamed, colour, "color, number or string", nullptr, "default colours"},
                   notes, error);
  c.size = lookUp(graph, {o.size, o.sizeNamed, size, "size or number", nullptr, "nodes of one size"}, notes, error);
  c.label = lookUp(graph, {o.label, o.labelNamed, ANY, "", nullptr, "no labels"}, notes, error);
  // The substitute names are tried only if the label option was neither named nor changed from its
  // default.
  if (!c.label && !o.labelNamed && o.label == DrawOptions().label) c.label = defaultLabel(graph);
  // named is fixed to false here, so a shape property of the wrong class costs a note and never
  // fails the call.
  c.shape = lookUp(graph, {o.shape, false, INTEGER, "int", nullptr, "every node a circle"}, notes, error);
  // Edges borrow the node colour property only when it holds real colours; numbers or strings
  // chosen for nodes are not carried over to edges.
  c.edgeColor = o.edgeColor.empty()
                    ? (dynamic_cast<const vkr::ColorProperty*>(c.color) ? c.color : nullptr)
                    : lookUp(graph, {o.edgeColor, true, colour, "color, number or string", nullptr, ""},
                             notes, error);
  if (o.edgeWidth.empty()) {
    auto* s = dynamic_cast<const vkr::SizeProperty*>(c.size);
    // A size property that sets no edge is not borrowed, which leaves edges at their fixed width.
    c.edgeWidth = s && s->numberOfNonDefaultValuatedEdges() > 0 ? c.size : nullptr;
  } else {
    c.edgeWidth = lookUp(graph, {o.edgeWidth, true, size, "size or number", nullptr, ""}, notes, error);
  }
  c.labelRank = lookUp(graph, {o.labelRank, true, NUMBER, "number", nullptr, ""}, notes, error);
  return error.empty();
}

}  // namespace vkr::draw
