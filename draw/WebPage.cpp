/*
 * Writes a graph as one HTML page by putting two script elements in place of a mark in a page
 * template. The first holds a JSON header, the second the bulk values in base64. writeWebPage
 * resolves the channels, builds the scene and then fills both together: the helpers write
 * descriptions to the JSON writer and arrays to PageData, tied by section names. The section table
 * therefore comes last in the header. Nodes are matched by position throughout: entry i of the id
 * list, of the scene and of each node section is the same node.
 */
#include "WebPage.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "Channels.h"
#include "Hulls.h"
#include "Legend.h"
#include "PageData.h"
#include "Scene.h"
#include "WebTemplate.h"
#include "vekra/ColorProperty.h"
#include "vekra/Graph.h"
#include "vekra/LayoutProperty.h"
#include "vekra/SizeProperty.h"
#include "vekra/StringProperty.h"

namespace vkr::draw {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Outline padding around the members' circles, in scene pixels.
constexpr double OUTLINE_PAD = 6;

// Alpha is dropped: 255, 128, 0 gives "#ff8000", seven characters and the terminator.
std::string hex(const vkr::Color& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.getR(), c.getG(), c.getB());
  return text;
}

// Four bytes per colour, so the colour of element i starts at byte 4 * i of its section.
void pushColor(std::vector<std::uint8_t>& out, const vkr::Color& c) {
  out.push_back(c.getR()), out.push_back(c.getG()), out.push_back(c.getB()), out.push_back(c.getA());
}

// The ids of what elements walks over (taking ownership of it), in its order.
template <class Element>
std::vector<std::uint32_t> idsOf(vkr::Iterator<Element>* elements, std::size_t count) {
  std::unique_ptr<vkr::Iterator<Element>> it(elements);
  std::vector<std::uint32_t> ids;
  ids.reserve(count);
  while (it->hasNext()) ids.push_back(it->next().id);
  return ids;
}

// One property's values for the page: numbers as f64 (kind "number" or
// "bool"), colours as RGBA (kind "color"), anything else as a table of its
// distinct texts and an index per element (kind "text").
void addValues(const vkr::PropertyInterface* p, const std::string& name, bool nodes,
               const std::vector<std::uint32_t>& ids, const std::string& section, PageData& data, JsonWriter& w) {
  // The section name stored here is what leads from this header entry to the values in data;
  // values follow the order of ids.
  w.StartObject();
  w.Key("name"), w.String(name.c_str());
  w.Key("section"), w.String(section.c_str());
  const std::size_t n = ids.size();
  if (isNumeric(p)) {
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = nodes ? nodeNumber(p, ids[i]) : edgeNumber(p, ids[i]);
    data.addF64(section, values);
    w.Key("kind"), w.String(p->getTypename() == "bool" ? "bool" : "number");
  } else if (auto* c = dynamic_cast<const vkr::ColorProperty*>(p)) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(4 * n);
    for (std::uint32_t id : ids) pushColor(rgba, nodes ? c->getNodeValue(vkr::node(id)) : c->getEdgeValue(vkr::edge(id)));
    data.addU8(section, rgba);
    w.Key("kind"), w.String("color");
  } else {
    // Texts "a", "b", "a" give the table "a", "b" and the indices 0, 1, 0, so a repeated text is
    // stored once.
    std::unordered_map<std::string, std::uint32_t> index;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> of(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::string t = nodes ? nodeText(p, ids[i]) : edgeText(p, ids[i]);
      // texts.size() is the next free index and is used just when the text is new; otherwise
      // emplace leaves the earlier entry and returns it. The text is then read from the map's key,
      // because t has been moved from.
      auto [it, added] = index.emplace(std::move(t), static_cast<std::uint32_t>(texts.size()));
      if (added) texts.push_back(it->first);
      of[i] = it->second;
    }
    data.addTexts(section + ".dict", texts);
    data.addU32(section, of);
    w.Key("kind"), w.String("text");
    w.Key("distinct"), w.Uint64(texts.size());
  }
  w.EndObject();
}

// Every property of the graph but the layouts, with values for the elements of ids.
void addProperties(const vkr::Graph& g, bool nodes, const std::vector<std::uint32_t>& ids, PageData& data,
                   JsonWriter& w) {
  std::vector<std::string> names = g.getLocalPropertyNames();
  // Sorted so that the section numbers follow from the names and not from the order the graph
  // lists them in.
  std::sort(names.begin(), names.end());
  w.StartArray();
  std::size_t k = 0;
  for (const std::string& name : names) {
    const vkr::PropertyInterface* p = g.findProperty(name);
    // Skipped before k++ is reached, so sections are numbered without gaps: np0, np1 and so on for
    // nodes, ep0, ep1 for edges.
    if (!p || dynamic_cast<const vkr::LayoutProperty*>(p)) continue;
    addValues(p, name, nodes, ids, (nodes ? "np" : "ep") + std::to_string(k++), data, w);
  }
  w.EndArray();
}

// The label property: the one named (or viewLabel), else the first of LABEL_FALLBACKS.
const vkr::PropertyInterface* labelProperty(const vkr::Graph& g, const Channels& ch, std::string& name,
                                            const DrawOptions& options) {
  if (ch.label) {
    name = options.label;
    return ch.label;
  }
  // With labelNamed set and no label channel, the page goes without labels; the defaults are not
  // tried.
  if (options.labelNamed) return nullptr;
  for (const char* fallback : DEFAULT_LABELS)
    if (const vkr::PropertyInterface* p = g.findProperty(fallback)) {
      name = fallback;
      return p;
    }
  return nullptr;
}

// min and max of a numeric property over ids; false when it has no finite value.
bool numberRange(const vkr::PropertyInterface* p, bool nodes, const std::vector<std::uint32_t>& ids, double& min,
                 double& max) {
  // The first finite value sets both ends. For NaN, 3, -1 the range starts as 3 to 3 and ends as
  // -1 to 3. When nothing is finite, min and max are left as they were.
  bool any = false;
  for (std::uint32_t id : ids) {
    const double v = nodes ? nodeNumber(p, id) : edgeNumber(p, id);
    if (!std::isfinite(v)) continue;
    if (!any || v < min) min = v;
    if (!any || v > max) max = v;
    any = true;
  }
  return any;
}

// {"name", "min", "max"} of a size channel (numbers only), or null.
void writeScaleLegend(const vkr::PropertyInterface* p, const std::string& name, bool nodes,
                      const std::vector<std::uint32_t>& ids, JsonWriter& w) {
  double min = 0, max = 0;
  if (!p) {
    w.Null();
    return;
  }
  w.StartObject();
  w.Key("name"), w.String(name.c_str());
  // The range is left out when there is no finite value, leaving the name alone. Both ends are
  // finite here, which matters because the JSON writer refuses NaN and infinity and would leave a
  // key without a value.
  if (isNumeric(p) && numberRange(p, nodes, ids, min, max)) w.Key("min"), w.Double(min), w.Key("max"), w.Double(max);
  w.EndObject();
}

// Nine colours of map from 0 to 1, for a legend's colour bar.
void writeRamp(ColorMap map, JsonWriter& w) {
  w.StartArray();
  // Steps of 0.125, with both ends of the map included.
  for (int k = 0; k <= 8; ++k) w.String(hex(mapColor(map, k / 8.0)).c_str());
  w.EndArray();
}

void writeLegend(const Scene& scene, const Channels& ch, const DrawOptions& options,
                 const std::vector<std::uint32_t>& nodes, const std::vector<std::uint32_t>& edges, JsonWriter& w) {
  w.StartObject();
  w.Key("color"), w.StartObject();
  // A key must be followed by exactly one value, so a missing channel is written as null.
  w.Key("name"), ch.color ? w.String(options.color.c_str()) : w.Null();
  w.Key("bars"), w.StartArray();
  for (const ColorBar& bar : scene.colorBars) {
    w.StartObject();
    w.Key("name"), w.String(bar.name.c_str());
    w.Key("min"), w.Double(bar.min), w.Key("max"), w.Double(bar.max);
    w.Key("ramp"), writeRamp(bar.map, w);
    w.EndObject();
  }
  w.EndArray();
  w.Key("swatches"), w.StartArray();
  for (const Swatch& s : scene.swatches) {
    w.StartObject();
    w.Key("text"), w.String(s.text.c_str()), w.Key("color"), w.String(hex(s.color).c_str());
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  w.Key("size"), writeScaleLegend(ch.size, options.size, true, nodes, w);
  // Without an edge width option of its own, the channel is shown under the name given for size;
  // the range is still taken over the edges.
  w.Key("edgeWidth"), writeScaleLegend(ch.edgeWidth, options.edgeWidth.empty() ? options.size : options.edgeWidth,
                                       false, edges, w);
  // {"name"} of the edge colour property, with {"min", "max", "ramp"} for numbers.
  w.Key("edgeColor");
  if (ch.edgeColor) {
    w.StartObject();
    // As for the width, an unnamed edge colour goes by the name given for the node colour.
    w.Key("name"), w.String(options.edgeColor.empty() ? options.color.c_str() : options.edgeColor.c_str());
    double min = 0, max = 0;
    if (isNumeric(ch.edgeColor) && numberRange(ch.edgeColor, false, edges, min, max)) {
      w.Key("min"), w.Double(min), w.Key("max"), w.Double(max);
      w.Key("ramp"), writeRamp(options.colorMap, w);
    }
    w.EndObject();
  } else {
    w.Null();
  }
  w.EndObject();
}

void writeSubgraphs(const Scene& scene, JsonWriter& w) {
  w.StartArray();
  for (std::size_t i = 0; i < scene.subgraphs.size(); ++i) {
    const SceneSubgraph& s = scene.subgraphs[i];
    w.StartObject();
    w.Key("caption"), w.String(s.caption.c_str());
    w.Key("depth"), w.Uint(s.depth);
    // The colour depends on the position in scene.subgraphs, so reordering that list recolours the
    // outlines.
    w.Key("color"), w.String(hex(outlineColor(i)).c_str());
    w.Key("outline"), w.StartArray();
    // One flat list of numbers, x then y for each corner, in scene pixels like the node positions.
    for (const Point& p : outline(scene, s.members, OUTLINE_PAD)) w.Double(p.x), w.Double(p.y);
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
}

// The colour map's 256 colours as "#rrggbb", for numbers the page colours anew.
void writeColorMap(ColorMap map, JsonWriter& w) {
  w.StartArray();
  // Dividing by 255 rather than 256 makes the last entry the map's colour at exactly 1.
  for (int k = 0; k < 256; ++k) w.String(hex(mapColor(map, k / 255.0)).c_str());
  w.EndArray();
}

// The header as JSON that is safe inside a <script> element.
std::string scriptSafe(std::string_view json) {
  // An HTML parser ends a script element at its closing tag, even within a JSON string.
  // "</script>" in a title is therefore written as "<\/script>", which a JSON parser reads back as
  // the same text. JSON's own syntax has no "<", so the backslash can land only inside a string.
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    out += json[i];
    if (json[i] == '<' && i + 1 < json.size() && json[i + 1] == '/') out += '\\';
  }
  return out;
}

// The scene's geometry and colours as sections of data: positions, radii and
// fills by node; ends, widths and colours by edge (by source unless edges are
// hovered, when they keep the graph's order and their ids).
void addScene(const Scene& scene, const std::vector<std::uint32_t>& nodes, const std::vector<std::uint32_t>& edges,
              bool edgeHover, PageData& data) {
  const std::size_t n = scene.nodes.size(), m = scene.edges.size();
  std::vector<float> x(n), y(n), radius(n), width(m);
  std::vector<std::uint8_t> fill, edgeColor;
  std::vector<std::uint32_t> source(m), target(m);
  fill.reserve(4 * n), edgeColor.reserve(4 * m);
  for (std::size_t i = 0; i < n; ++i) {
    const SceneNode& s = scene.nodes[i];
    // Stored as 32-bit floats, half the size of the scene's doubles.
    x[i] = float(s.at.x), y[i] = float(s.at.y), radius[i] = float(s.radius);
    pushColor(fill, s.fill);
  }
  // Without edge hover the edges' order is free: by source, so that the sources compress to almost nothing.
  std::vector<std::uint32_t> order(m);
  for (std::uint32_t i = 0; i < m; ++i) order[i] = i;
  if (!edgeHover)
    std::stable_sort(order.begin(), order.end(),
                     [&scene](std::uint32_t a, std::uint32_t b) { return scene.edges[a].source < scene.edges[b].source; });
  // Every edge array is filled through order, which keeps them aligned. Sources 2, 0, 2, 1 give
  // the order 1, 3, 0, 2 and are stored as 0, 1, 2, 2; the stable sort keeps edges of one source
  // in graph order. With edge hover, order is the identity.
  for (std::size_t k = 0; k < m; ++k) {
    const SceneEdge& e = scene.edges[order[k]];
    source[k] = e.source, target[k] = e.target, width[k] = float(e.width);
    pushColor(edgeColor, e.color);
  }
  data.addF32("x", x), data.addF32("y", y), data.addF32("radius", radius), data.addU8("fill", fill);
  data.addU32("source", source), data.addU32("target", target);
  data.addF32("edgeWidth", width), data.addU8("edgeColor", edgeColor);
  // Node ids 0 to n - 1 in order (any graph read from a file) go without their list.
  bool denseIds = true;
  // Needs at least n entries in nodes. Ids 0, 2, 5 fail at the second and the list is written.
  // Edge ends are unaffected, being positions in scene.nodes and not ids.
  for (std::size_t i = 0; i < n && denseIds; ++i) denseIds = nodes[i] == i;
  if (!denseIds) data.addU32("nodeId", nodes);
  // Matches the edge arrays by position because they were left unsorted in this case.
  if (edgeHover) data.addU32("edgeId", edges);
}

}  // namespace

bool haveWebPage(std::string& error) {
  if (WEB_TEMPLATE_SIZE > 0) return true;
  error = "this vkrb was built without its web page: install nodejs and npm (scripts/setup-deps.sh web) and rebuild to write .html";
  return false;
}

bool writeWebPage(const vkr::Graph& graph, const DrawOptions& options, std::ostream& out,
                  std::vector<std::string>& notes, std::string& error) {
  // This and the checks below come before anything is written, so until the template's first part
  // goes out, a failure leaves out untouched.
  if (!haveWebPage(error)) return false;
  const std::string_view page(WEB_TEMPLATE, WEB_TEMPLATE_SIZE);
  const std::size_t mark = page.find(WEB_TEMPLATE_MARK);
  if (mark == std::string_view::npos) {
    error = "the page template of this build has no place for the data";
    return false;
  }
  Channels ch;
  // Notes from this call are dropped; the caller's list is filled by buildScene below.
  std::vector<std::string> ignored;
  if (!resolveChannels(graph, options, ch, ignored, error)) return false;
  Scene scene;
  if (!buildScene(graph, options, scene, notes, error)) return false;
  // The page shows labels by zoom level, however many nodes there are.
  notes.erase(std::remove_if(notes.begin(), notes.end(),
                             [](const std::string& n) { return n.find("--max-labels") != std::string::npos; }),
              notes.end());
  // nodes[i] has to be the id of scene.nodes[i]: labels, properties and positions are joined by
  // index alone.
  const std::vector<std::uint32_t> nodes = idsOf(graph.getNodes(), graph.numberOfNodes());
  const std::vector<std::uint32_t> edges = idsOf(graph.getEdges(), graph.numberOfEdges());
  const std::size_t n = scene.nodes.size(), m = scene.edges.size();
  PageData data;
  // The size check matters as well as the limit: with a scene edge missing, edge ids and values
  // could not be paired with the drawn edges by position.
  const bool edgeHover = m <= PAGE_EDGE_HOVER_MAX && edges.size() == m;
  if (!edgeHover && m > 0)
    notes.push_back(std::to_string(m) + " edges, more than " + std::to_string(PAGE_EDGE_HOVER_MAX) +
                    ": the page shows no edge values on hover");
  addScene(scene, nodes, edges, edgeHover, data);

  rapidjson::StringBuffer buffer;
  JsonWriter w(buffer);
  w.StartObject();
  w.Key("version"), w.Uint(1);
  w.Key("title"), w.String(scene.title.c_str());
  w.Key("background"), w.String(hex(scene.background).c_str());
  // Needed as a separate flag because hex leaves out the alpha.
  w.Key("transparent"), w.Bool(scene.background.getA() == 0);
  w.Key("directed"), w.Bool(scene.directed);
  w.Key("thin"), w.Bool(scene.thin);
  w.Key("nodes"), w.Uint64(n), w.Key("edges"), w.Uint64(m);
  std::string labelName;
  // Texts are read from the property for each node and not from SceneNode::label, so labels the
  // scene left out are still in the page. Without a label property, both the key and the section
  // are absent.
  if (const vkr::PropertyInterface* label = labelProperty(graph, ch, labelName, options)) {
    std::vector<std::string> labels(n);
    for (std::size_t i = 0; i < n; ++i) labels[i] = nodeText(label, nodes[i]);
    data.addTexts("label", labels);
    w.Key("label"), w.String(labelName.c_str());
  }
  w.Key("nodeProperties"), addProperties(graph, true, nodes, data, w);
  // Without edge hover the key still gets a value, an empty array, and no edge value sections are
  // added.
  w.Key("edgeProperties");
  if (edgeHover)
    addProperties(graph, false, edges, data, w);
  else
    w.StartArray(), w.EndArray();
  w.Key("legend"), writeLegend(scene, ch, options, nodes, edges, w);
  w.Key("subgraphs"), writeSubgraphs(scene, w);
  w.Key("colorMap"), writeColorMap(options.colorMap, w);
  w.Key("palette"), w.StartArray();
  for (unsigned k = 0; k < QUALITATIVE_COUNT; ++k) w.String(hex(qualitativeColor(k)).c_str());
  w.EndArray();
  w.Key("other"), w.String(hex(OTHER_CATEGORY).c_str());
  w.Key("categoryMax"), w.Uint64(PAGE_CATEGORY_MAX);
  // Must follow the last call that adds to data, or the table would miss sections and the size
  // below would be too small.
  w.Key("sections"), w.StartArray();
  for (const PageData::Section& s : data.sections()) {
    w.StartObject();
    w.Key("name"), w.String(s.name.c_str()), w.Key("type"), w.String(s.type.c_str());
    w.Key("count"), w.Uint64(s.count), w.Key("offset"), w.Uint64(s.offset);
    w.EndObject();
  }
  w.EndArray();
  w.Key("size"), w.Uint64(data.size());
  w.EndObject();

  // The template's bytes before the mark go out as they are; the mark itself is replaced.
  out.write(page.data(), std::streamsize(mark));
  out << "<script id=\"vkrb-head\" type=\"application/json\">" << scriptSafe({buffer.GetString(), buffer.GetSize()})
      << "</script>\n<script id=\"vkrb-data\" type=\"application/octet-stream\">";
  // The start of the page is already in out by now, so a failure here leaves an incomplete page
  // behind.
  if (!data.writeBase64(out, error)) return false;
  out << "</script>";
  // Resumes just after the mark: one of 10 bytes found at 100 continues at 110.
  const std::size_t rest = mark + std::string_view(WEB_TEMPLATE_MARK).size();
  out.write(page.data() + rest, std::streamsize(page.size() - rest));
  // The stream keeps its error state, so this one test covers the writes above as well.
  if (!out) error = "cannot write the page";
  return bool(out);
}

}  // namespace vkr::draw
