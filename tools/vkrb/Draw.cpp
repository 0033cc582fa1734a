// vkrb draw: property lookup, our own layout, scaling to the canvas, subgraph
// hulls and the SVG writer.
#include "Draw.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <unordered_map>
#include <utility>

#include "Text.h"
#include "vekra/ColorProperty.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/LayoutProperty.h"
#include "vekra/SizeProperty.h"
#include "vekra/StringProperty.h"

namespace vkrb {
namespace {

constexpr double PI = 3.14159265358979323846;
// The longer side of the drawing, in pixels, margins aside.
constexpr double CANVAS = 1000;
constexpr double MARGIN = 20;
// Node radii in pixels: clamped when sized by a property, fixed otherwise.
constexpr double MIN_RADIUS = 2;
constexpr double MAX_RADIUS = CANVAS / 8;
constexpr double FIXED_RADIUS = 8;
constexpr double FIXED_RADIUS_THIN = 3;
constexpr double EDGE_WIDTH = 1.5;
constexpr double EDGE_WIDTH_THIN = 0.4;
// Room between a node and the hull of its subgraph, per nesting level still below.
constexpr double HULL_PAD = 6;
constexpr unsigned int HULL_POINTS_PER_NODE = 12;
// Legend lines shown at most; more subgraphs are summed up in one line.
constexpr std::size_t LEGEND_MAX = 20;
constexpr double LEGEND_LINE = 18;

const vkr::Color DEFAULT_NODE_COLOR(95, 135, 190);
const vkr::Color DEFAULT_EDGE_COLOR(150, 150, 150);
// Subgraph outline colours, cycled.
const vkr::Color PALETTE[] = {{31, 119, 180},  {255, 127, 14}, {44, 160, 44},   {214, 39, 40},
                              {148, 103, 189}, {140, 86, 75},  {227, 119, 194}, {127, 127, 127},
                              {188, 189, 34},  {23, 190, 207}};

struct Point {
  double x, y;
};

// Node ids to positions in the node list. Root ids are dense (0..n-1), so a
// vector serves; a map takes over should they ever not be.
class NodeIndex {
 public:
  explicit NodeIndex(const std::vector<vkr::node>& nodes) {
    unsigned int maxId = 0;
    for (vkr::node n : nodes) maxId = std::max(maxId, n.id);
    const bool dense = nodes.empty() || maxId / 2 < nodes.size();
    if (dense) dense_.assign(nodes.empty() ? 0 : std::size_t(maxId) + 1, NONE);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (dense)
        dense_[nodes[i].id] = static_cast<unsigned int>(i);
      else
        sparse_[nodes[i].id] = static_cast<unsigned int>(i);
    }
    useMap_ = !dense;
  }
  // The position of n in the list, or NONE.
  unsigned int operator()(vkr::node n) const {
    if (!useMap_) return n.id < dense_.size() ? dense_[n.id] : NONE;
    auto it = sparse_.find(n.id);
    return it == sparse_.end() ? NONE : it->second;
  }
  static constexpr unsigned int NONE = UINT_MAX;

 private:
  bool useMap_ = false;
  std::vector<unsigned int> dense_;
  std::unordered_map<unsigned int, unsigned int> sparse_;
};

std::vector<vkr::node> nodesOf(const vkr::Graph& g) {
  std::vector<vkr::node> nodes;
  nodes.reserve(g.numberOfNodes());
  std::unique_ptr<vkr::Iterator<vkr::node>> it(g.getNodes());
  while (it->hasNext()) nodes.push_back(it->next());
  return nodes;
}

std::vector<vkr::edge> edgesOf(const vkr::Graph& g) {
  std::vector<vkr::edge> edges;
  edges.reserve(g.numberOfEdges());
  std::unique_ptr<vkr::Iterator<vkr::edge>> it(g.getEdges());
  while (it->hasNext()) edges.push_back(it->next());
  return edges;
}

// A number for an attribute: two decimals at most, no trailing zeros.
std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

// fill="rgb(..)" or stroke="rgb(..)", with an opacity when the colour is not opaque.
std::string paint(const char* what, const vkr::Color& c, double opacity = 1) {
  std::string s = std::string(what) + "=\"rgb(" + std::to_string(c.getR()) + "," +
                  std::to_string(c.getG()) + "," + std::to_string(c.getB()) + ")\"";
  opacity *= c.getA() / 255.0;
  if (opacity < 1) s += std::string(" ") + what + "-opacity=\"" + num(opacity) + "\"";
  return s;
}

// Black or white, whichever reads better on c.
const char* textColorOn(const vkr::Color& c) {
  const double luminance = 0.299 * c.getR() + 0.587 * c.getG() + 0.114 * c.getB();
  return luminance > 150 || c.getA() < 100 ? "rgb(0,0,0)" : "rgb(255,255,255)";
}

bool finite(const vkr::Coord& c) { return std::isfinite(c[0]) && std::isfinite(c[1]); }

// The convex hull of points, counter-clockwise (monotone chain); points is reordered.
std::vector<Point> convexHull(std::vector<Point>& points) {
  std::sort(points.begin(), points.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  auto cross = [](const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Point> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k - 1);
  return hull;
}

// "a layout", "an int".
std::string withArticle(const std::string& word) {
  return (!word.empty() && std::strchr("aeiou", word[0]) ? "an " : "a ") + word;
}

// The property called name in g when it is a P. A missing or mistyped one is
// an error when the user named it, a note otherwise (missing and not
// noteMissing: nothing at all). Returns null whenever it is not usable.
template <class P>
const P* typedProperty(const vkr::Graph& g, const std::string& name, bool named, const char* kind,
                       bool noteMissing, const char* consequence, std::vector<std::string>& notes,
                       std::string& error) {
  if (name.empty()) return nullptr;
  const vkr::PropertyInterface* prop = g.findProperty(name);
  std::string problem;
  if (!prop) {
    if (!named && !noteMissing) return nullptr;
    problem = std::string("no ") + kind + " property \"" + name + "\"";
  } else if (const P* typed = dynamic_cast<const P*>(prop)) {
    return typed;
  } else {
    const std::string type = prop->getTypename();
    problem = "property \"" + name + "\" is " + withArticle(type) + ", not " + withArticle(kind);
  }
  if (!named)
    notes.push_back(problem + ": " + consequence);
  else if (error.empty())
    error = problem;
  return nullptr;
}

// The properties a picture is drawn with; null when not usable.
struct Properties {
  const vkr::LayoutProperty* layout = nullptr;
  const vkr::ColorProperty* color = nullptr;
  const vkr::SizeProperty* size = nullptr;
  const vkr::StringProperty* label = nullptr;
};

// Finds the properties of options in graph; false with error set when one
// named explicitly is missing or of another class.
bool resolveProperties(const vkr::Graph& graph, const DrawOptions& options, Properties& props,
                       std::vector<std::string>& notes, std::string& error) {
  props.layout =
      typedProperty<vkr::LayoutProperty>(graph, options.layout, options.layoutNamed, "layout", true,
                                         "nodes placed by vkrb", notes, error);
  props.color = typedProperty<vkr::ColorProperty>(graph, options.color, options.colorNamed, "color",
                                                  false, "default colours", notes, error);
  props.size = typedProperty<vkr::SizeProperty>(graph, options.size, options.sizeNamed, "size",
                                                false, "nodes of one size", notes, error);
  props.label = typedProperty<vkr::StringProperty>(graph, options.label, options.labelNamed,
                                                   "string", false, "no labels", notes, error);
  return error.empty();
}

// The subgraphs below g, depth first in creation order, with their depth (1 for g's own).
void collectSubgraphs(const vkr::Graph& g, unsigned int depth,
                      std::vector<std::pair<const vkr::Graph*, unsigned int>>& out) {
  for (const vkr::Graph* sub : g.subGraphs()) {
    out.emplace_back(sub, depth);
    collectSubgraphs(*sub, depth + 1, out);
  }
}

// "subgraph ID" and the graph's name, or else its first string attribute.
std::string subgraphCaption(const vkr::Graph& g) {
  std::string caption = "subgraph " + std::to_string(g.getId());
  std::string name;
  if (g.attributes().get("name", name)) return caption + ": " + name;
  for (const vkr::DataSet::Entry entry : g.attributes()) {
    if (entry.get(name)) return caption + ": " + entry.key() + " " + name;
  }
  return caption;
}

}  // namespace

int parseDrawOption(int argc, char** argv, int& i, DrawOptions& options, std::string& error) {
  const std::string arg = argv[i];
  if (arg == "--subgraphs") {
    options.subgraphs = true;
    return 1;
  }
  struct Named {
    const char* option;
    std::string* value;
    bool* named;
  };
  const Named names[] = {{"--layout", &options.layout, &options.layoutNamed},
                         {"--color", &options.color, &options.colorNamed},
                         {"--size", &options.size, &options.sizeNamed},
                         {"--label", &options.label, &options.labelNamed},
                         {"--max-labels", nullptr, nullptr}};
  for (const Named& n : names) {
    const std::string option = n.option;
    std::string value;
    if (arg == option) {
      if (i + 1 >= argc) {
        error = "option '" + option + "' needs a value";
        return -1;
      }
      value = argv[++i];
    } else if (arg.compare(0, option.size() + 1, option + "=") == 0) {
      value = arg.substr(option.size() + 1);
    } else {
      continue;
    }
    if (!n.value) {
      errno = 0;
      char* end = nullptr;
      const unsigned long long count = std::strtoull(value.c_str(), &end, 10);
      if (value.empty() || value[0] < '0' || value[0] > '9' || *end != '\0' || errno != 0 ||
          count > UINT_MAX) {
        error = "option '" + option + "' needs a count, not '" + value + "'";
        return -1;
      }
      options.maxLabels = static_cast<unsigned int>(count);
    } else {
      *n.value = value;
      *n.named = true;
    }
    return 1;
  }
  return 0;
}

std::vector<vkr::Coord> ownLayout(const vkr::Graph& graph) {
  const std::vector<vkr::node> nodes = nodesOf(graph);
  const std::size_t n = nodes.size();
  std::vector<Point> pos(n);
  // A circle with the perimeter of n unit steps, slightly shaken so that
  // symmetric graphs do not stay balanced on it; the seed is fixed.
  const double radius = std::max(1.0, n / (2 * PI));
  std::mt19937 random(1977);
  auto jitter = [&random]() { return (random() / 4294967295.0 - 0.5) * 0.1; };
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 2 * PI * i / std::max<std::size_t>(n, 1);
    pos[i] = {radius * std::cos(a) + jitter(), radius * std::sin(a) + jitter()};
  }
  if (n > 1 && n <= FORCE_LAYOUT_MAX_NODES) {
    const NodeIndex index(nodes);
    std::vector<std::pair<unsigned int, unsigned int>> links;
    for (vkr::edge e : edgesOf(graph)) {
      const unsigned int s = index(graph.source(e)), t = index(graph.target(e));
      if (s != NodeIndex::NONE && t != NodeIndex::NONE && s != t) links.emplace_back(s, t);
    }
    // Spring embedding: every pair repels with 1/d, linked nodes attract with
    // d^2, a weak pull to the centre keeps separate components near; moves
    // are bounded by a temperature falling linearly to zero.
    const int iterations = n <= 500 ? 300 : 100;
    const double side = std::sqrt(static_cast<double>(n));
    std::vector<Point> disp(n);
    for (int it = 0; it < iterations; ++it) {
      const double temperature = side * 0.1 * (1.0 - double(it) / iterations);
      std::fill(disp.begin(), disp.end(), Point{0, 0});
      for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
          double dx = pos[a].x - pos[b].x, dy = pos[a].y - pos[b].y;
          double d2 = dx * dx + dy * dy;
          if (d2 < 1e-9) {  // on top of each other: push apart along a fixed direction
            dx = 1e-3 * double(a + 1);
            dy = 1e-3 * double(b + 1);
            d2 = dx * dx + dy * dy;
          }
          const double f = 1.0 / d2;  // (k^2 / d) / d with k = 1
          disp[a].x += dx * f, disp[a].y += dy * f;
          disp[b].x -= dx * f, disp[b].y -= dy * f;
        }
      }
      for (const auto& [s, t] : links) {
        const double dx = pos[s].x - pos[t].x, dy = pos[s].y - pos[t].y;
        const double d = std::sqrt(dx * dx + dy * dy);  // (d^2 / k) / d
        disp[s].x -= dx * d, disp[s].y -= dy * d;
        disp[t].x += dx * d, disp[t].y += dy * d;
      }
      for (std::size_t a = 0; a < n; ++a) {
        disp[a].x -= 0.05 * pos[a].x, disp[a].y -= 0.05 * pos[a].y;
        const double len = std::sqrt(disp[a].x * disp[a].x + disp[a].y * disp[a].y);
        if (len > 0) {
          const double step = std::min(len, temperature) / len;
          pos[a].x += disp[a].x * step, pos[a].y += disp[a].y * step;
        }
      }
    }
  }
  std::vector<vkr::Coord> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    out[i][0] = static_cast<float>(pos[i].x);
    out[i][1] = static_cast<float>(pos[i].y);
    out[i][2] = 0;
  }
  return out;
}

void appendXmlText(std::string& out, std::string_view bytes) {
  static const char REPLACEMENT[] = "\xEF\xBF\xBD";
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&apos;";
          break;
        case '\t':
          out += "&#9;";
          break;  // kept as characters inside attributes too
        case '\n':
          out += "&#10;";
          break;
        case '\r':
          out += "&#13;";
          break;
        default:
          if (c < 0x20 || c == 0x7F)
            out += REPLACEMENT;
          else
            out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const std::size_t n = utf8SequenceLength(bytes.substr(i));
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF: well-formed, but not XML characters.
    if (n == 0 || (n == 3 && c == 0xEF && static_cast<unsigned char>(bytes[i + 1]) == 0xBF &&
                   static_cast<unsigned char>(bytes[i + 2]) >= 0xBE)) {
      out += REPLACEMENT;
      i += n == 0 ? 1 : n;
      continue;
    }
    out.append(bytes.data() + i, n);
    i += n;
  }
}

bool writeSvg(const vkr::Graph& graph, const DrawOptions& options, std::ostream& out,
              std::vector<std::string>& notes, std::string& error) {
  Properties props;
  if (!resolveProperties(graph, options, props, notes, error)) return false;
  const vkr::LayoutProperty* layout = props.layout;
  const vkr::ColorProperty* color = props.color;
  const vkr::SizeProperty* size = props.size;
  const vkr::StringProperty* label = props.label;

  const std::vector<vkr::node> nodes = nodesOf(graph);
  const std::vector<vkr::edge> edges = edgesOf(graph);
  const NodeIndex index(nodes);
  const std::size_t n = nodes.size();
  const bool thin = n > options.maxLabels;
  if (thin)
    notes.push_back(std::to_string(n) + " nodes, more than " + std::to_string(options.maxLabels) +
                    ": edges drawn thin and labels left out (--max-labels N changes the limit)");

  // Positions and radii in layout units, y pointing up as in the layout.
  std::vector<Point> pos(n);
  std::vector<double> radius(n, 0);
  if (size) {
    for (std::size_t i = 0; i < n; ++i) {
      const vkr::Coord& s = size->getNodeValue(nodes[i]);
      const double r = std::max(std::fabs(double(s[0])), std::fabs(double(s[1]))) / 2;
      radius[i] = std::isfinite(r) ? r : 0;
    }
  }
  if (layout) {
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const vkr::Coord& c = layout->getNodeValue(nodes[i]);
      if (finite(c))
        pos[i] = {c[0], c[1]};
      else
        pos[i] = {0, 0}, ++replaced;
    }
    if (replaced)
      notes.push_back(std::to_string(replaced) + " node positions of \"" + options.layout +
                      "\" are not finite: drawn at (0, 0)");
  } else {
    // Our layout puts neighbours about one unit apart: stretch it to the node sizes.
    double stretch = 1;
    if (size && n > 0) {
      double sum = 0;
      for (double r : radius) sum += r;
      if (sum > 0) stretch = 3 * 2 * sum / n;
    }
    const std::vector<vkr::Coord> own = ownLayout(graph);
    for (std::size_t i = 0; i < n; ++i) pos[i] = {own[i][0] * stretch, own[i][1] * stretch};
  }

  // Scale the bounding box of the nodes (with their radii) to the canvas.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = radius[i];
    if (i == 0 || pos[i].x - r < minX) minX = pos[i].x - r;
    if (i == 0 || pos[i].x + r > maxX) maxX = pos[i].x + r;
    if (i == 0 || pos[i].y - r < minY) minY = pos[i].y - r;
    if (i == 0 || pos[i].y + r > maxY) maxY = pos[i].y + r;
  }
  double span = std::max(maxX - minX, maxY - minY);
  if (!(span > 0) || !std::isfinite(span)) span = 1;
  const double scale = CANVAS / span;
  std::vector<std::pair<const vkr::Graph*, unsigned int>> subgraphs;
  unsigned int maxDepth = 0;
  if (options.subgraphs) {
    collectSubgraphs(graph, 1, subgraphs);
    for (const auto& s : subgraphs) maxDepth = std::max(maxDepth, s.second);
  }
  const double fixedRadius = thin ? FIXED_RADIUS_THIN : FIXED_RADIUS;
  const double margin = MARGIN + (size ? MIN_RADIUS : fixedRadius) + HULL_PAD * maxDepth;
  std::vector<Point> px(n);
  std::vector<double> pr(n);
  for (std::size_t i = 0; i < n; ++i) {
    px[i] = {(pos[i].x - minX) * scale + margin, (maxY - pos[i].y) * scale + margin};
    pr[i] = size ? std::clamp(radius[i] * scale, MIN_RADIUS, MAX_RADIUS) : fixedRadius;
  }
  const double width = (maxX - minX) * scale + 2 * margin;
  const double pictureHeight = (maxY - minY) * scale + 2 * margin;
  const std::size_t legendLines =
      subgraphs.empty() ? 0
                        : std::min(subgraphs.size(), LEGEND_MAX) + (subgraphs.size() > LEGEND_MAX);
  const double height = pictureHeight + (legendLines ? legendLines * LEGEND_LINE + 10 : 0);

  std::string text;  // one element at a time, flushed as it grows
  auto flush = [&]() {
    if (text.size() > (1u << 16)) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  };
  text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + num(width) +
          "\" height=\"" + num(height) + "\" viewBox=\"0 0 " + num(width) + " " + num(height) +
          "\">\n";
  std::string name;
  if (graph.attributes().get("name", name)) {
    text += "<title>";
    appendXmlText(text, name);
    text += "</title>\n";
  }
  text += "<rect width=\"100%\" height=\"100%\" fill=\"rgb(255,255,255)\"/>\n";

  if (!subgraphs.empty()) {
    text += "<g id=\"subgraphs\" stroke-width=\"2\" stroke-linejoin=\"round\">\n";
    for (std::size_t s = 0; s < subgraphs.size(); ++s) {
      const vkr::Graph& sub = *subgraphs[s].first;
      const double pad = HULL_PAD * (maxDepth - subgraphs[s].second + 1);
      std::vector<Point> around;
      for (vkr::node m : nodesOf(sub)) {
        const unsigned int i = index(m);
        if (i == NodeIndex::NONE) continue;
        for (unsigned int k = 0; k < HULL_POINTS_PER_NODE; ++k) {
          const double a = 2 * PI * k / HULL_POINTS_PER_NODE;
          around.push_back(
              {px[i].x + (pr[i] + pad) * std::cos(a), px[i].y + (pr[i] + pad) * std::sin(a)});
        }
      }
      if (around.empty()) continue;
      const vkr::Color& c = PALETTE[s % (sizeof PALETTE / sizeof PALETTE[0])];
      text += "<polygon points=\"";
      for (const Point& p : convexHull(around)) text += num(p.x) + "," + num(p.y) + " ";
      text.back() = '"';
      text += " " + paint("fill", c, 0.12) + " " + paint("stroke", c, 0.8) + "><title>";
      appendXmlText(text, subgraphCaption(sub));
      text += "</title></polygon>\n";
      flush();
    }
    text += "</g>\n";
  }

  text += "<g id=\"edges\" fill=\"none\" stroke-linecap=\"round\" stroke-width=\"" +
          num(thin ? EDGE_WIDTH_THIN : EDGE_WIDTH) + "\">\n";
  for (vkr::edge e : edges) {
    const unsigned int s = index(graph.source(e)), t = index(graph.target(e));
    if (s == NodeIndex::NONE || t == NodeIndex::NONE) continue;
    const std::string stroke =
        paint("stroke", color ? color->getEdgeValue(e) : DEFAULT_EDGE_COLOR, 0.75);
    std::vector<Point> bends;
    if (layout) {
      for (const vkr::Coord& b : layout->getEdgeValue(e))
        if (finite(b))
          bends.push_back({(b[0] - minX) * scale + margin, (maxY - b[1]) * scale + margin});
    }
    if (!bends.empty()) {
      text += "<polyline points=\"" + num(px[s].x) + "," + num(px[s].y);
      for (const Point& b : bends) text += " " + num(b.x) + "," + num(b.y);
      text += " " + num(px[t].x) + "," + num(px[t].y) + "\" " + stroke + "/>\n";
    } else if (s == t) {
      // A loop: a drop above the node.
      const double r = pr[s] * 1.5 + 6;
      text += "<path d=\"M" + num(px[s].x) + "," + num(px[s].y) + " c" + num(-r) + "," +
              num(-2 * r) + " " + num(r) + "," + num(-2 * r) + " 0,0\" " + stroke + "/>\n";
    } else {
      text += "<line x1=\"" + num(px[s].x) + "\" y1=\"" + num(px[s].y) + "\" x2=\"" + num(px[t].x) +
              "\" y2=\"" + num(px[t].y) + "\" " + stroke + "/>\n";
    }
    flush();
  }
  text += "</g>\n";

  text +=
      "<g id=\"nodes\" stroke=\"rgb(51,51,51)\" stroke-width=\"" + num(thin ? 0.3 : 1) + "\">\n";
  // Larger nodes first, so that small ones stay visible on top of them.
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&pr](std::size_t a, std::size_t b) { return pr[a] > pr[b]; });
  for (std::size_t i : order) {
    text += "<circle cx=\"" + num(px[i].x) + "\" cy=\"" + num(px[i].y) + "\" r=\"" + num(pr[i]) +
            "\" " + paint("fill", color ? color->getNodeValue(nodes[i]) : DEFAULT_NODE_COLOR) +
            "/>\n";
    flush();
  }
  text += "</g>\n";

  if (label && !thin) {
    text += "<g id=\"labels\" font-family=\"sans-serif\" text-anchor=\"middle\">\n";
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& l = label->getNodeValue(nodes[i]);
      if (l.empty()) continue;
      const vkr::Color fill = color ? color->getNodeValue(nodes[i]) : DEFAULT_NODE_COLOR;
      text += "<text x=\"" + num(px[i].x) + "\" y=\"" + num(px[i].y) +
              "\" dy=\"0.35em\" font-size=\"" + num(std::clamp(pr[i] * 0.9, 9.0, 18.0)) +
              "\" fill=\"" + textColorOn(fill) + "\">";
      appendXmlText(text, l);
      text += "</text>\n";
      flush();
    }
    text += "</g>\n";
  }

  if (legendLines) {
    text += "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"13\">\n";
    for (std::size_t s = 0; s < std::min(subgraphs.size(), LEGEND_MAX); ++s) {
      const double y = pictureHeight + s * LEGEND_LINE;
      const double x = MARGIN + 14 * (subgraphs[s].second - 1);
      const vkr::Color& c = PALETTE[s % (sizeof PALETTE / sizeof PALETTE[0])];
      text += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"12\" height=\"12\" " +
              paint("fill", c, 0.3) + " " + paint("stroke", c) + "/>";
      text += "<text x=\"" + num(x + 18) + "\" y=\"" + num(y + 11) + "\">";
      appendXmlText(text, subgraphCaption(*subgraphs[s].first));
      text += "</text>\n";
    }
    if (subgraphs.size() > LEGEND_MAX)
      text += "<text x=\"" + num(MARGIN) + "\" y=\"" +
              num(pictureHeight + LEGEND_MAX * LEGEND_LINE + 11) + "\">and " +
              std::to_string(subgraphs.size() - LEGEND_MAX) + " more subgraphs</text>\n";
    text += "</g>\n";
  }
  text += "</svg>\n";
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return true;
}

int runDraw(const vkr::Graph& graph, const std::string& outPath, const DrawOptions& options) {
  std::vector<std::string> notes;
  std::string error;
  // A wrong property name must not cost an existing output file: check before opening it.
  {
    Properties unused;
    std::vector<std::string> sameNotesAgainLater;
    if (!resolveProperties(graph, options, unused, sameNotesAgainLater, error)) {
      std::cerr << "vkrb: cannot draw: " << error << "\n";
      return 1;
    }
  }
  std::ofstream file;
  const bool toStdout = outPath == "-";
  if (!toStdout) {
    file.open(outPath, std::ios::binary | std::ios::trunc);
    if (!file) {
      std::cerr << "vkrb: cannot write " << outPath << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  std::ostream& out = toStdout ? std::cout : file;
  writeSvg(graph, options, out, notes, error);
  for (const std::string& note : notes) std::cerr << "vkrb: " << note << "\n";
  out.flush();
  if (!toStdout) file.close();
  if (!out || (!toStdout && file.fail())) {
    std::cerr << "vkrb: cannot write " << (toStdout ? std::string("the output") : outPath) << ": "
              << std::strerror(errno) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace vkrb
