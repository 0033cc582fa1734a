/*
 * Converts property values into the colours, radii and widths of a scene's nodes and edges, and
 * adds legend entries for many of them. The ids passed in must run parallel to scene.nodes or
 * scene.edges, since entry i is applied to element i. Node and edge colours share the template
 * colour, which chooses between own colours, a colour map and categories. Radii and widths choose
 * between a size property scaled to pixels, a numeric range and a fixed value. They read
 * scene.thin and scene.scale, which must therefore be set beforehand.
 */
#include "Encodings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "Channels.h"
#include "Labels.h"
#include "vekra/BooleanProperty.h"
#include "vekra/ColorProperty.h"
#include "vekra/IntegerProperty.h"
#include "vekra/Iterator.h"
#include "vekra/SizeProperty.h"

namespace vkr::draw {
namespace {

const vkr::Color DEFAULT_NODE_COLOR(95, 135, 190);
const vkr::Color DEFAULT_EDGE_COLOR(150, 150, 150);
// Radii in pixels: clamped when sized by a property, fixed otherwise.
constexpr double MIN_RADIUS = 2;
constexpr double FIXED_RADIUS = 8;
constexpr double NUMBER_RADIUS_MIN = 4, NUMBER_RADIUS_MAX = 20;
constexpr double EDGE_WIDTH = 1.5, EDGE_WIDTH_THIN = 0.4;
constexpr double EDGE_WIDTH_MIN = 0.5, EDGE_WIDTH_MAX = 8;

// The extent of a set of numbers. at does not clamp, and NaN passes through it when max > min, so
// callers deal with both. In a range of 10 to 30, the value 15 lies at 0.25.
struct Range {
  double min = 0, max = 0;
  // t in [0, 1] for v; 0.5 for a range of one value.
  double at(double v) const { return max > min ? (v - min) / (max - min) : 0.5; }
};

// The extent of the finite values. If there are none the range stays 0 to 0, for which at gives
// 0.5.
template <class Value>
Range rangeOf(const Ids& ids, Value value) {
  Range r;
  bool first = true;
  for (std::uint32_t id : ids) {
    const double v = value(id);
    if (!std::isfinite(v)) continue;
    // The first finite value replaces the initial zeros; otherwise values from 5 to 9 would give a
    // range starting at 0.
    if (first || v < r.min) r.min = v;
    if (first || v > r.max) r.max = v;
    first = false;
  }
  return r;
}

// Whether prop is an integer or boolean property whose values for ids are all
// 0 or 1: a flag, better shown as two categories than along a colour map.
template <class Value>
bool isFlag(const vkr::PropertyInterface* prop, const Ids& ids, Value value) {
  if (!dynamic_cast<const vkr::IntegerProperty*>(prop) && !dynamic_cast<const vkr::BooleanProperty*>(prop))
    return false;
  // No ids at all also counts as a flag, which leads colour to an empty list of categories.
  for (std::uint32_t id : ids) {
    const double v = value(id);
    if (v != 0 && v != 1) return false;
  }
  return true;
}

// Categories of the texts, in order of first appearance; the most frequent
// QUALITATIVE_COUNT get palette colours, the rest share OTHER_CATEGORY.
std::vector<vkr::Color> categorise(const std::vector<std::string>& texts, std::vector<Swatch>& swatches) {
  std::unordered_map<std::string, std::uint32_t> index;
  std::vector<std::uint32_t> of(texts.size()), counts;
  // Points at keys inside index; unordered_map does not move its elements when it rehashes, so the
  // pointers stay good while it grows.
  std::vector<const std::string*> names;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The number offered is the next free one. For a text already seen, emplace changes nothing
    // and returns the existing entry.
    auto [it, added] = index.emplace(texts[i], static_cast<std::uint32_t>(names.size()));
    if (added) names.push_back(&it->first), counts.push_back(0);
    of[i] = it->second;
    ++counts[it->second];
  }
  std::vector<std::uint32_t> byCount(names.size());
  for (std::uint32_t c = 0; c < byCount.size(); ++c) byCount[c] = c;
  // Being stable, the sort lets the category that appeared first win a tie for the last palette
  // place.
  std::stable_sort(byCount.begin(), byCount.end(), [&](std::uint32_t a, std::uint32_t b) { return counts[a] > counts[b]; });
  std::vector<bool> coloured(names.size(), false);
  for (std::size_t k = 0; k < byCount.size() && k < QUALITATIVE_COUNT; ++k) coloured[byCount[k]] = true;
  std::vector<vkr::Color> colorOf(names.size(), OTHER_CATEGORY);
  std::size_t others = 0, next = 0;
  // Goes by first appearance, not by frequency, so the palette and the legend follow the order of
  // the data: texts b, a, a give b the first colour and a the second.
  for (std::uint32_t c = 0; c < names.size(); ++c) {
    if (!coloured[c]) {
      // Counts elements, not categories: two pooled categories of 3 and 2 elements read "other
      // (5)".
      others += counts[c];
      continue;
    }
    colorOf[c] = qualitativeColor(static_cast<unsigned>(next++));
    swatches.push_back({shortText(*names[c]), colorOf[c]});
  }
  if (others) swatches.push_back({"other (" + std::to_string(others) + ")", OTHER_CATEGORY});
  std::vector<vkr::Color> out(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) out[i] = colorOf[of[i]];
  return out;
}

// The colours of prop for the elements ids, with fallback for those that have
// no colour of their own: a property whose default is the class's (opaque
// black: nobody chose it) gives them fallback instead, so that one coloured
// element does not turn all the others black. A default the file set is kept.
template <class Element>
std::vector<vkr::Color> ownColors(const vkr::ColorProperty* c, const Ids& ids, const vkr::Color& fallback) {
  constexpr bool nodes = std::is_same<Element, vkr::node>::value;
  const vkr::Color byDefault = nodes ? c->getNodeDefaultValue() : c->getEdgeDefaultValue();
  std::vector<vkr::Color> out(ids.size());
  // The default was chosen by someone, so each element's value is taken as it is and fallback goes
  // unused.
  if (!(byDefault == vkr::ColorType::defaultValue())) {
    for (std::size_t i = 0; i < ids.size(); ++i)
      out[i] = nodes ? c->getNodeValue(vkr::node(ids[i])) : c->getEdgeValue(vkr::edge(ids[i]));
    return out;
  }
  std::uint32_t maxId = 0;
  for (std::uint32_t id : ids) maxId = std::max(maxId, id);
  std::vector<bool> own(ids.empty() ? 0 : std::size_t(maxId) + 1, false);
  std::unique_ptr<vkr::Iterator<Element>> it;
  // The two iterator types differ, so the branch for the other element type must be discarded at
  // compile time; an ordinary if would not compile.
  if constexpr (nodes)
    it.reset(c->getNonDefaultValuatedNodes());
  else
    it.reset(c->getNonDefaultValuatedEdges());
  while (it->hasNext()) {
    const std::uint32_t id = it->next().id;
    // The property may hold values for elements that are not in ids. Those beyond the table are
    // dropped here, and flags of smaller unlisted ids are never read.
    if (id < own.size()) own[id] = true;
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!own[ids[i]])
      out[i] = fallback;
    else
      out[i] = nodes ? c->getNodeValue(vkr::node(ids[i])) : c->getEdgeValue(vkr::edge(ids[i]));
  }
  return out;
}

}  // namespace

namespace {

// The colours of the elements ids (nodes or edges) from prop, with the legend
// they need: a colour property as it is, numbers through the map (flags as
// categories), anything else as categories.
struct Coloured {
  // One colour for each id, in the order of ids. bar and categories are never both true, and
  // neither is set for plain colours.
  std::vector<vkr::Color> colors;
  bool bar = false;  // numbers: range holds their extent
  Range range;
  bool categories = false;  // swatches hold the categories
  std::vector<Swatch> swatches;
};

// The order of the tests matters: a null prop must be caught before the accessors use it, and a
// flag fails the numeric test so that it ends up with the texts.
template <class Element>
Coloured colour(const vkr::PropertyInterface* prop, ColorMap map, const Ids& ids,
                const vkr::Color& fallback) {
  constexpr bool nodes = std::is_same<Element, vkr::node>::value;
  auto number = [prop](std::uint32_t id) { return nodes ? nodeNumber(prop, id) : edgeNumber(prop, id); };
  Coloured out;
  if (!prop) {
    out.colors.assign(ids.size(), fallback);
  } else if (auto* c = dynamic_cast<const vkr::ColorProperty*>(prop)) {
    out.colors = ownColors<Element>(c, ids, fallback);
  } else if (isNumeric(prop) && !isFlag(prop, ids, number)) {
    out.bar = true, out.range = rangeOf(ids, number);
    out.colors.resize(ids.size());
    // With a range of more than one value, NaN takes the colour of the minimum, and infinities are
    // clamped to the ends by mapColor.
    for (std::size_t i = 0; i < ids.size(); ++i) out.colors[i] = mapColor(map, out.range.at(number(ids[i])));
  } else {
    std::vector<std::string> texts;
    texts.reserve(ids.size());
    for (std::uint32_t id : ids) texts.push_back(nodes ? nodeText(prop, id) : edgeText(prop, id));
    out.categories = true;
    out.colors = categorise(texts, out.swatches);
  }
  return out;
}

}  // namespace

void encodeNodeFills(const vkr::PropertyInterface* prop, const std::string& name, ColorMap map,
                     const Ids& ids, Scene& scene) {
  Coloured c = colour<vkr::node>(prop, map, ids, DEFAULT_NODE_COLOR);
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) scene.nodes[i].fill = c.colors[i];
  if (c.bar) scene.colorBars.push_back({shortText(name), map, c.range.min, c.range.max});
  // Swatches replace what the scene held, whereas colour bars are appended. The move comes after
  // the fills have been copied.
  if (c.categories) scene.swatches = std::move(c.swatches), scene.swatchTitle = shortText(name);
}

// Works like the node fills, but the range and swatches are dropped, so edge colours add nothing
// to the legend.
void encodeEdgeColors(const vkr::PropertyInterface* prop, ColorMap map, const Ids& ids, Scene& scene) {
  const Coloured c = colour<vkr::edge>(prop, map, ids, DEFAULT_EDGE_COLOR);
  for (std::size_t i = 0; i < scene.edges.size(); ++i) scene.edges[i].color = c.colors[i];
}

// Half the larger of width and height, in layout units: a size of (6, -10) gives 5. A prop that is
// null or not a size property gives zeros.
std::vector<double> layoutRadii(const vkr::PropertyInterface* prop, const Ids& ids) {
  std::vector<double> radii(ids.size(), 0);
  if (auto* s = dynamic_cast<const vkr::SizeProperty*>(prop))
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const vkr::Coord& v = s->getNodeValue(vkr::node(ids[i]));
      const double r = std::max(std::fabs(double(v[0])), std::fabs(double(v[1]))) / 2;
      radii[i] = std::isfinite(r) ? r : 0;
    }
  return radii;
}

void encodeNodeRadii(const vkr::PropertyInterface* prop, const std::string& name, const Ids& ids, double box,
                     Scene& scene) {
  std::vector<SceneNode>& nodes = scene.nodes;
  const double shrink = scene.thin ? 0.3 : 1;  // many nodes: smaller marks
  if (dynamic_cast<const vkr::SizeProperty*>(prop)) {
    const std::vector<double> radii = layoutRadii(prop, ids);
    // Scaling to pixels comes before the limits, so these hold on the canvas: at least 2, or 0.6
    // when thin, and at most an eighth of box. std::clamp needs the lower limit not to exceed the
    // upper, so box must be at least 16, or 4.8 when thin.
    for (std::size_t i = 0; i < nodes.size(); ++i)
      nodes[i].radius = std::clamp(radii[i] * scene.scale, MIN_RADIUS * shrink, box / 8);
  } else if (prop) {
    const Range r = rangeOf(ids, [prop](std::uint32_t id) { return nodeNumber(prop, id); });
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      double t = r.at(nodeNumber(prop, ids[i]));
      // NaN and infinities get the smallest mark; they must not reach the square root.
      t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0;
      // The square root makes the marks' area, more than their radius, follow the value: t = 0.25
      // gives 4 + 16 * 0.5 = 12 pixels instead of 8, before shrink.
      nodes[i].radius = shrink * (NUMBER_RADIUS_MIN + (NUMBER_RADIUS_MAX - NUMBER_RADIUS_MIN) * std::sqrt(t));
    }
    scene.sizeKeys.push_back(
        {shortText(name), false, r.min, r.max, shrink * NUMBER_RADIUS_MIN,
         shrink * (r.max > r.min ? NUMBER_RADIUS_MAX : (NUMBER_RADIUS_MIN + NUMBER_RADIUS_MAX) / 2)});
  } else {
    // At least 1, so that a scene without nodes does not divide by zero.
    const double n = std::max<double>(1, double(nodes.size()));
    // box / sqrt(n) is the spacing of n nodes spread evenly over a square, and a thin mark takes a
    // quarter of it: 10000 nodes in a box of 1000 give 2.5.
    const double radius = scene.thin ? std::clamp(0.25 * box / std::sqrt(n), 0.6, 3.0) : FIXED_RADIUS;
    for (SceneNode& node : nodes) node.radius = radius;
  }
}

void encodeEdgeWidths(const vkr::PropertyInterface* prop, const std::string& name, const Ids& ids,
                      Scene& scene) {
  std::vector<SceneEdge>& edges = scene.edges;
  if (auto* s = dynamic_cast<const vkr::SizeProperty*>(prop)) {
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const vkr::Coord& v = s->getEdgeValue(vkr::edge(ids[i]));
      const double w = std::max(std::fabs(double(v[0])), std::fabs(double(v[1]))) * scene.scale;
      // An unusable size gets the ordinary width instead of one of the limits.
      edges[i].width = std::isfinite(w) ? std::clamp(w, EDGE_WIDTH_MIN, EDGE_WIDTH_MAX) : EDGE_WIDTH;
    }
  } else if (prop) {
    const Range r = rangeOf(ids, [prop](std::uint32_t id) { return edgeNumber(prop, id); });
    for (std::size_t i = 0; i < edges.size(); ++i) {
      double t = r.at(edgeNumber(prop, ids[i]));
      t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0;
      // Linear, unlike the radii, and topped at three quarters of the maximum: widths run from 0.5
      // to 6, and t = 0.5 gives 3.25.
      edges[i].width = EDGE_WIDTH_MIN + (EDGE_WIDTH_MAX * 0.75 - EDGE_WIDTH_MIN) * t;
    }
    // The width drawn when all values are equal, since at then returns 0.5; the key shows it at
    // both ends.
    const double middle = EDGE_WIDTH_MIN + (EDGE_WIDTH_MAX * 0.75 - EDGE_WIDTH_MIN) * 0.5;
    scene.sizeKeys.push_back({shortText(name), true, r.min, r.max, r.max > r.min ? EDGE_WIDTH_MIN : middle,
                              r.max > r.min ? EDGE_WIDTH_MAX * 0.75 : middle});
  } else {
    for (SceneEdge& e : edges) e.width = scene.thin ? EDGE_WIDTH_THIN : EDGE_WIDTH;
  }
}

}  // namespace vkr::draw
