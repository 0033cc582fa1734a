// The pictures of `vkrb draw` in process: every SVG is parsed by libxml2 and
// read back with XPath, so escaping, element counts and geometry are checked
// on what a viewer would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Draw.h"
#include "DrawSupport.h"
#include "ForceLayout.h"
#include "LineRaster.h"
#include "SvgDoc.h"
#include "vekra/BooleanProperty.h"
#include "vekra/ColorProperty.h"
#include "vekra/DataSet.h"
#include "vekra/GraphAbstract.h"
#include "vekra/LayoutProperty.h"
#include "vekra/draw/Draw.h"
#include "vekra/SizeProperty.h"
#include "vekra/StringProperty.h"

namespace {

using drawtest::Edges;
using drawtest::graphWith;
using drawtest::place;
using Picture = drawtest::Drawn;

// Tests the drawing at several depths: whole pictures read back from SVG, the force layout called
// directly, the thin-line raster on a bare pixel buffer, and the option parser. Picture tests
// build a graph, draw it through draw and pull coordinates out with numbers, relying on document
// order to match circles with nodes. Layout and raster tests compare results exactly between
// thread counts, because a picture must not depend on how the work was shared. point makes flat
// coordinates, with z at 0, for bends and sizes.
vkr::Coord point(float x, float y) {
  vkr::Coord c;
  c[0] = x, c[1] = y, c[2] = 0;
  return c;
}

// Leaves the format to drawIn's default, SVG, the one SvgDoc can parse.
Picture draw(const vkr::Graph& g, const vkrb::DrawOptions& options = vkrb::DrawOptions()) {
  return drawtest::drawIn(g, options);
}

// Values come in document order, so two lists read from the same circles can be matched by index.
// stod throws on text that is not a number.
std::vector<double> numbers(const SvgDoc& doc, const std::string& expression) {
  std::vector<double> v;
  for (const std::string& s : doc.strings(expression)) v.push_back(std::stod(s));
  return v;
}

// Markup characters must come back unchanged after parsing, while bytes that cannot stand in the
// document turn into the replacement character, EF BF BD in UTF-8. A sequence cut after two bytes
// gives two replacements, one per byte; valid characters of two and four bytes are kept.
TEST(DrawSvg, LabelsAndTitleAreEscapedAndRepaired) {
  auto g = graphWith(6, {});
  place(*g, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  vkr::StringProperty* labels = g->getLocalProperty<vkr::StringProperty>("viewLabel");
  // label as stored, label as a viewer reads it
  const std::pair<std::string, std::string> cases[] = {
      {"<&\">'", "<&\">'"},
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"ctl\x01 nul\x7F", "ctl\xEF\xBF\xBD nul\xEF\xBF\xBD"},
      {"not XML \xEF\xBF\xBF", "not XML \xEF\xBF\xBD"},
      {"kept \xC3\xBC \xF0\x9D\x84\x9E", "kept \xC3\xBC \xF0\x9D\x84\x9E"},
  };
  // Node i carries row i, so the number of nodes has to equal the number of rows.
  for (unsigned int i = 0; i < 6; ++i) labels->setNodeValue(vkr::node(i), cases[i].first);
  // The graph's name becomes the title and goes through the same treatment as the labels.
  g->getAttributes().set<std::string>("name", "a<b & \"c\"\xff");

  const Picture p = draw(*g);
  ASSERT_TRUE(p.ok) << p.error;
  const SvgDoc doc(p.bytes);
  // Everything below reads the parsed document, so one stray byte that libxml2 rejects would make
  // it meaningless; the picture is printed to help find that byte.
  ASSERT_TRUE(doc.ok()) << doc.errors() << "\n" << p.bytes;
  const std::vector<std::string> texts = doc.strings("//svg:g[@id='labels']/svg:text");
  ASSERT_EQ(texts.size(), 6u);
  for (unsigned int i = 0; i < 6; ++i) EXPECT_EQ(texts[i], cases[i].second) << "label " << i;
  EXPECT_EQ(doc.strings("/svg:svg/svg:title"), std::vector<std::string>{"a<b & \"c\"\xEF\xBF\xBD"});
}

// Each edge shows another shape: edge 0 has no bends and is a line, edge 1 has two and is a
// polyline, edge 2 returns to its own node and is a path. One of each makes the three children
// counted.
TEST(DrawSvg, EdgesAreLinesPolylinesThroughTheirBendsAndLoops) {
  auto g = graphWith(3, {{0, 1}, {1, 2}, {2, 2}});
  g->getAttributes().set<bool>("directed", false);
  place(*g, {{0, 0}, {10, 0}, {10, 10}});
  // Both bends lie at x 12, to the right of nodes 1 and 2 at x 10, so a polyline that ignored them
  // would be noticed.
  g->getLocalProperty<vkr::LayoutProperty>("viewLayout")
      ->setEdgeValue(vkr::edge(1), {point(12, 3), point(12, 7)});

  const Picture p = draw(*g);
  const SvgDoc doc(p.bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  EXPECT_EQ(doc.number("count(//svg:g[@id='edges']/*)"), 3);
  EXPECT_EQ(doc.number("count(//svg:g[@id='edges']/svg:line)"), 1);
  EXPECT_EQ(doc.number("count(//svg:g[@id='edges']/svg:path)"), 1);

  const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
  const std::vector<double> cy = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cy");
  ASSERT_EQ(cx.size(), 3u);
  EXPECT_LT(cy[2], cy[1]) << "the layout's y grows upwards, the picture's downwards";
  const std::vector<std::string> polyline =
      doc.strings("//svg:g[@id='edges']/svg:polyline/@points");
  ASSERT_EQ(polyline.size(), 1u);
  std::vector<std::pair<double, double>> points;
  // Reading with >> splits at blanks, then each piece is cut at its comma: "12,7" has it at 2 and
  // gives 12 and 7.
  std::istringstream in(polyline[0]);
  for (std::string xy; in >> xy;)
    points.emplace_back(std::stod(xy.substr(0, xy.find(','))),
                        std::stod(xy.substr(xy.find(',') + 1)));
  ASSERT_EQ(points.size(), 4u) << "source, two bends, target";
  // The ends must meet the circles' centres in drawing order, source first, so a reversed polyline
  // fails too.
  EXPECT_NEAR(points.front().first, cx[1], 0.01);
  EXPECT_NEAR(points.front().second, cy[1], 0.01);
  EXPECT_NEAR(points.back().first, cx[2], 0.01);
  EXPECT_NEAR(points.back().second, cy[2], 0.01);
  EXPECT_GT(points[1].first, cx[1]) << "the bends lie right of both ends";
  // The second bend has the larger layout y, 7 against 3, and so the smaller one in the picture.
  EXPECT_LT(points[2].second, points[1].second);
}

TEST(DrawSvg, ColoursAndSizesComeFromTheirProperties) {
  auto g = graphWith(2, {{0, 1}});
  place(*g, {{0, 0}, {20, 0}});
  vkr::ColorProperty* color = g->getLocalProperty<vkr::ColorProperty>("viewColor");
  color->setNodeValue(vkr::node(0), vkr::Color(10, 20, 30));
  // An alpha of 51 out of 255 is the 0.2 expected as fill-opacity. Node 0 is opaque and gets no
  // such attribute, hence a list of one.
  color->setNodeValue(vkr::node(1), vkr::Color(200, 100, 0, 51));
  color->setEdgeValue(vkr::edge(0), vkr::Color(1, 2, 3));
  vkr::SizeProperty* size = g->getLocalProperty<vkr::SizeProperty>("viewSize");
  size->setNodeValue(vkr::node(0), point(2, 1));
  // The sizes count as 2 for node 0 and 4 for node 1, which gives the ratio of 2 below. Node 1
  // comes first there, as the larger one.
  size->setNodeValue(vkr::node(1), point(1, 4));  // the larger of width and height counts

  const SvgDoc doc(draw(*g).bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  // Larger nodes are drawn first: node 1, then node 0.
  EXPECT_EQ(doc.strings("//svg:g[@id='nodes']/svg:circle/@fill"),
            (std::vector<std::string>{"rgb(200,100,0)", "rgb(10,20,30)"}));
  EXPECT_EQ(doc.strings("//svg:g[@id='nodes']/svg:circle/@fill-opacity"),
            std::vector<std::string>{"0.2"});
  const std::vector<double> r = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@r");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[0] / r[1], 2.0, 0.01);
  EXPECT_EQ(doc.strings("//svg:g[@id='edges']/svg:line/@stroke"),
            std::vector<std::string>{"rgb(1,2,3)"});
}

// A property asked for by name is a demand: if it is absent or of the wrong class the drawing
// fails, where a default name would be passed over with a note at most.
TEST(DrawSvg, ExplicitlyNamedPropertiesMustExistWithTheirClass) {
  auto g = graphWith(2, {{0, 1}});
  place(*g, {{0, 0}, {1, 1}});
  // Left without values; these two only have to exist so that a wrong class can be told from a
  // missing property.
  g->getLocalProperty<vkr::ColorProperty>("viewColor");
  g->getLocalProperty<vkr::StringProperty>("viewLabel");
  struct Case {
    // Pointers to members let a row choose which option to set: name is the text field, named the
    // flag that says the user gave it.
    std::string vkrb::DrawOptions::*name;
    bool vkrb::DrawOptions::*named;
    const char* value;
    const char* error;
  };
  const Case cases[] = {
      {&vkrb::DrawOptions::layout, &vkrb::DrawOptions::layoutNamed, "nope",
       "no layout property \"nope\""},
      {&vkrb::DrawOptions::layout, &vkrb::DrawOptions::layoutNamed, "viewColor",
       "property \"viewColor\" is a color, not a layout"},
      {&vkrb::DrawOptions::color, &vkrb::DrawOptions::colorNamed, "viewLayout",
       "property \"viewLayout\" is a layout, not a color, number or string"},
      {&vkrb::DrawOptions::size, &vkrb::DrawOptions::sizeNamed, "viewSize",
       "no size or number property \"viewSize\""},
      {&vkrb::DrawOptions::size, &vkrb::DrawOptions::sizeNamed, "viewLabel",
       "property \"viewLabel\" is a string, not a size or number"},
      {&vkrb::DrawOptions::label, &vkrb::DrawOptions::labelNamed, "nope", "no property \"nope\""},
  };
  for (const Case& c : cases) {
    vkrb::DrawOptions options;
    // Sets the chosen field and its flag together. The flag decides in the case of "viewSize",
    // where the value is an ordinary default name and still has to be an error.
    options.*c.name = c.value;
    options.*c.named = true;
    const Picture p = draw(*g, options);
    EXPECT_FALSE(p.ok) << c.value;
    EXPECT_EQ(p.error, c.error);
    EXPECT_EQ(p.bytes, "") << "nothing is written before the properties are known";
  }
}

// The counterpart to the test above: the names are defaults, so a property of the wrong class
// costs a note and the drawing goes on with its own colours and sizes.
TEST(DrawSvg, DefaultPropertiesOfAnotherClassAreNotedAndDoneWithout) {
  auto g = graphWith(2, {{0, 1}});
  place(*g, {{0, 0}, {1, 1}});
  g->getLocalProperty<vkr::LayoutProperty>("viewColor");
  g->getLocalProperty<vkr::ColorProperty>("viewSize");
  const Picture p = draw(*g);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_TRUE(p.noted("property \"viewColor\" is a layout, not a color, number or string")) << p.notes.size();
  EXPECT_TRUE(p.noted("property \"viewSize\" is a color, not a size or number"));
  // The exact count makes sure that nothing else is reported, such as the absent "viewLabel".
  EXPECT_EQ(p.notes.size(), 2u) << "a missing default label is no news";
  EXPECT_TRUE(SvgDoc(p.bytes).ok());
}

TEST(DrawSvg, WithoutALayoutTheNodesGetPlacesOfTheirOwn) {
  auto g = graphWith(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  const Picture p = draw(*g);
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(p.notes.empty()) << "placing the nodes is no news but when asked";
  vkrb::DrawOptions verbose;
  verbose.verbose = true;
  const Picture told = draw(*g, verbose);
  EXPECT_TRUE(told.noted("no layout property \"viewLayout\": nodes placed by the force layout"));
  // The note is the only difference; the places, and so the bytes, must be the same.
  EXPECT_EQ(told.bytes, p.bytes);
  const SvgDoc doc(p.bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
  const std::vector<double> cy = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cy");
  std::set<std::pair<double, double>> distinct;
  // A set drops equal pairs, so five entries mean that no two nodes share a place.
  for (std::size_t i = 0; i < cx.size(); ++i) distinct.emplace(cx[i], cy[i]);
  EXPECT_EQ(distinct.size(), 5u);

  vkrb::DrawOptions none;
  // An empty name asks for the own layout outright. There is then nothing to report even when
  // verbose, unlike the default name that was not found.
  none.layout = "";
  none.verbose = true;
  const Picture quiet = draw(*g, none);
  EXPECT_TRUE(quiet.notes.empty()) << "asked for our own layout";
  EXPECT_EQ(quiet.bytes, p.bytes);
}

double distance(const vkr::draw::Point& a, const vkr::draw::Point& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Our layout; threads > 0 share the work of every level, however small.
std::vector<vkr::draw::Point> layoutOf(unsigned int n, const Edges& edges, unsigned int threads = 0) {
  // Copied into the fixed-width pairs that forceLayout takes.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ends(edges.begin(), edges.end());
  vkr::draw::LayoutSettings settings;
  settings.threads = threads;
  if (threads > 0) settings.parallelFrom = 0;
  return vkr::draw::forceLayout(n, ends, settings);
}

// Follows one layout through three entry points: layoutNodes must give what forceLayout gives for
// the same numbering, and storeLayout must write those positions into the property.
TEST(OwnLayout, OfAGraphFollowsItsNodeOrderAndIsStoredOnRequest) {
  Edges ring;
  // The remainder closes the ring: node 299 is joined to 0, which makes 300 edges for 300 nodes.
  for (unsigned int i = 0; i < 300; ++i) ring.emplace_back(i, (i + 1) % 300);
  auto g = graphWith(300, ring);
  vkr::draw::LayoutSettings one, four;
  // With parallelFrom at 0 even this small graph is shared among the threads; otherwise both runs
  // might take the same path and prove nothing.
  one.threads = 1, four.threads = 4, four.parallelFrom = 0;
  std::vector<std::array<double, 2>> a, b;
  std::string error;
  ASSERT_TRUE(vkr::draw::layoutNodes(*g, one, a, error)) << error;
  ASSERT_TRUE(vkr::draw::layoutNodes(*g, four, b, error)) << error;
  ASSERT_EQ(a.size(), 300u);
  EXPECT_EQ(a, b) << "the same whatever the threads";
  const std::vector<vkr::draw::Point> direct = layoutOf(300, ring, 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i][0], direct[i].x);
    EXPECT_EQ(a[i][1], direct[i].y);
  }
  ASSERT_TRUE(vkr::draw::storeLayout(*g, one, "viewLayout", error)) << error;
  const vkr::LayoutProperty* stored = dynamic_cast<vkr::LayoutProperty*>(g->findProperty("viewLayout"));
  ASSERT_NE(stored, nullptr);
  for (unsigned int i = 0; i < 300; ++i) {
    // The property holds floats and the layout doubles, so the computed value is narrowed before
    // the exact comparison.
    EXPECT_EQ(stored->getNodeValue(vkr::node(i))[0], float(a[i][0]));
    EXPECT_EQ(stored->getNodeValue(vkr::node(i))[1], float(a[i][1]));
  }
  g->getLocalProperty<vkr::StringProperty>("names");
  // A property of that name with another class is refused with an error, not replaced.
  EXPECT_FALSE(vkr::draw::storeLayout(*g, one, "names", error));
  EXPECT_EQ(error, "property \"names\" holds string values, not a layout");
  // The last argument bounds what the layout may need, and 1000 is too little for this graph. The
  // message must begin with the size of the graph.
  EXPECT_FALSE(vkr::draw::layoutNodes(*g, one, a, error, 1000));
  EXPECT_EQ(error.find("a layout of 300 nodes and 300 edges would need "), 0u) << error;
}

TEST(OwnLayout, KeepsClustersTogetherAndIsTheSameEveryTime) {
  // Two cliques of six joined by one edge.
  Edges edges;
  // Base 0 gives the clique of nodes 0 to 5, base 6 that of 6 to 11, each with 15 edges.
  for (unsigned int base : {0u, 6u})
    for (unsigned int a = 0; a < 6; ++a)
      for (unsigned int b = a + 1; b < 6; ++b) edges.emplace_back(base + a, base + b);
  edges.emplace_back(0, 6);
  const std::vector<vkr::draw::Point> pos = layoutOf(12, edges);
  ASSERT_EQ(pos.size(), 12u);
  double inside = 0, across = 0;
  int insideCount = 0, acrossCount = 0;
  for (unsigned int a = 0; a < 12; ++a) {
    ASSERT_TRUE(std::isfinite(pos[a].x) && std::isfinite(pos[a].y));
    for (unsigned int b = a + 1; b < 12; ++b) {
      // Equal answers mean that both nodes are in the same clique. Of the 66 pairs, 30 lie inside
      // a clique and 36 across.
      if ((a < 6) == (b < 6))
        inside += distance(pos[a], pos[b]), ++insideCount;
      else
        across += distance(pos[a], pos[b]), ++acrossCount;
    }
  }
  // Averages are compared because the groups differ in size: a pair across must be more than twice
  // as far apart as a pair inside.
  EXPECT_LT(inside / insideCount * 2, across / acrossCount);
  const std::vector<vkr::draw::Point> again = layoutOf(12, edges);
  // Exact equality, not nearness, as a second run has to repeat the first.
  for (unsigned int a = 0; a < 12; ++a) EXPECT_TRUE(again[a].x == pos[a].x && again[a].y == pos[a].y);
}

TEST(OwnLayout, LargeGridsUnfoldTheSameWhateverTheThreads) {
  // A 65 x 65 grid: neighbours close, opposite corners far apart; many
  // threads or one give the very same positions.
  const unsigned int side = 65, n = side * side;
  Edges edges;
  for (unsigned int r = 0; r < side; ++r)
    for (unsigned int c = 0; c < side; ++c) {
      // Each cell is joined to its right and lower neighbour, so an edge is added once; the last
      // column and row leave out the one that would fall outside. The grid gets 2 * 65 * 64 = 8320
      // edges.
      if (c + 1 < side) edges.emplace_back(r * side + c, r * side + c + 1);
      if (r + 1 < side) edges.emplace_back(r * side + c, (r + 1) * side + c);
    }
  const std::vector<vkr::draw::Point> pos = layoutOf(n, edges, 4);
  ASSERT_EQ(pos.size(), n);
  double edgeSum = 0;
  for (const auto& [a, b] : edges) edgeSum += distance(pos[a], pos[b]);
  // The average edge length serves as the unit, which makes the bounds below independent of the
  // layout's scale.
  const double unit = edgeSum / edges.size();
  // In a perfectly flat grid the diagonal measures sqrt(2) * 64, about 90.5 edges, and 0.6 of that
  // is about 54. A grid that is folded brings opposite corners closer than this.
  EXPECT_GT(distance(pos[0], pos[n - 1]) / unit, 0.6 * std::sqrt(2.0) * (side - 1)) << "the grid is spread out";
  // The other diagonal, from node 64 to node 4160, so a grid pulled out along one diagonal only
  // does not pass.
  EXPECT_GT(distance(pos[side - 1], pos[n - side]) / unit, 0.6 * std::sqrt(2.0) * (side - 1));
  for (unsigned int threads : {1u, 3u, 6u}) {
    const std::vector<vkr::draw::Point> other = layoutOf(n, edges, threads);
    unsigned int differ = 0;
    // Differences are counted first, so a failure gives one message with their number and not
    // thousands.
    for (unsigned int v = 0; v < n; ++v) differ += !(other[v].x == pos[v].x && other[v].y == pos[v].y);
    EXPECT_EQ(differ, 0u) << threads << " threads";
  }
}

// Thin lines over an opaque white raster of 64 x 48 pixels; the pixels come back.
std::vector<std::uint32_t> rasterOf(const std::vector<vkr::draw::ThinLine>& lines, unsigned int threads) {
  std::vector<std::uint32_t> pixels(64 * 48, 0xffffffffu);
  // The raster is described by its bytes, width, height and the length of a row, 64 * 4 = 256
  // bytes, as a pixel has four.
  vkr::draw::drawThinLines(lines, {reinterpret_cast<unsigned char*>(pixels.data()), 64, 48, 64 * 4}, threads);
  return pixels;
}

TEST(ThinLines, CoverTheirPixelsAndBlendInOrderWhateverTheThreads) {
  // A black horizontal line through the centres of row 10, from the centre of column 5 to that of 20.
  const std::vector<std::uint32_t> one = rasterOf({{5.5f, 10.5f, 20.5f, 10.5f, 0, 0, 0, 1.0f}}, 1);
  // Columns 5 to 20 of row 10, both ends included, must be fully black. Rows 9 and 11 must stay
  // white, which rules out a line that spreads to its neighbours.
  for (int x = 0; x < 64; ++x)
    for (int y : {9, 10, 11})
      EXPECT_EQ(one[y * 64 + x], y == 10 && x >= 5 && x <= 20 ? 0xff000000u : 0xffffffffu) << x << "," << y;
  // Many lines, crossing, outside, huge, of no length: the same picture on 1 or 6 threads.
  std::vector<vkr::draw::ThinLine> lines;
  // The remainders scatter the ends inside and just outside the raster. At an opacity of 0.3 the
  // result depends on the order in which crossing lines are blended, so threads that mixed up the
  // order would be noticed.
  for (int i = 0; i < 300; ++i)
    lines.push_back({float(i % 70) - 3, float(i * 7 % 53) - 2, float(i * 13 % 67), float(i * 3 % 50),
                     std::uint8_t(i), std::uint8_t(255 - i % 256), 90, 0.3f});
  // Ends this far out cannot be walked pixel by pixel or turned into integers; the line has to be
  // cut to the raster first.
  lines.push_back({-1e30f, -1e30f, 1e30f, 1e30f, 10, 20, 30, 1.0f});
  // Starts left of the raster and ends right of it, so neither end is inside although the line
  // crosses every column.
  lines.push_back({-50, 20, 500, 21, 200, 0, 0, 1.0f});
  // Start and end are the same point, where dividing by the length would mean dividing by zero.
  lines.push_back({3, 3, 3, 3, 0, 0, 0, 1.0f});
  // Starts right of the last column and moves further away, so it touches no pixel.
  lines.push_back({100, -10, 200, 300, 0, 0, 0, 1.0f});
  const std::vector<std::uint32_t> serial = rasterOf(lines, 1), parallel = rasterOf(lines, 6);
  // Compared as a bool, as EXPECT_EQ would print thousands of pixels on a failure.
  EXPECT_TRUE(serial == parallel);
  // Blending over an opaque ground has to leave every pixel opaque.
  for (std::uint32_t p : serial) {
    const std::uint32_t a = p >> 24;
    EXPECT_TRUE(a == 255 && ((p >> 16) & 0xff) <= a && ((p >> 8) & 0xff) <= a && (p & 0xff) <= a) << std::hex << p;
  }
  // At column 30 the line has risen by 80 of 550 parts of one pixel, to about 20.15, and is still
  // in row 20.
  EXPECT_NE(serial[20 * 64 + 30], 0xffffffffu) << "the long line across row 20 is drawn";
}

TEST(OwnLayout, ComponentsAndLoneNodesAreKeptApart) {
  // Two triangles, an edge and two lone nodes: every node has a place of its own.
  const std::vector<vkr::draw::Point> pos = layoutOf(10, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {6, 7}, {8, 8}});
  for (unsigned int a = 0; a < 10; ++a)
    for (unsigned int b = a + 1; b < 10; ++b) EXPECT_GT(distance(pos[a], pos[b]), 0.3) << a << " " << b;
}

// The limit is the largest node count still drawn in full: five nodes pass with 5 and exceed 4. A
// limit of 0 is exceeded by them as well and does not mean unlimited.
TEST(DrawSvg, BeyondTheLabelLimitEdgesAreThinAndLabelsLeftOut) {
  auto g = graphWith(5, {{0, 1}});
  place(*g, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  vkr::StringProperty* labels = g->getLocalProperty<vkr::StringProperty>("viewLabel");
  for (unsigned int i = 0; i < 5; ++i) labels->setNodeValue(vkr::node(i), "n" + std::to_string(i));
  // limit, labels drawn
  for (const auto& [limit, labelled] :
       {std::pair<unsigned int, bool>{5, true}, {4, false}, {0, false}}) {
    vkrb::DrawOptions options;
    options.maxLabels = limit;
    const Picture p = draw(*g, options);
    const SvgDoc doc(p.bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    EXPECT_EQ(doc.number("count(//svg:text)"), labelled ? 5 : 0) << limit;
    // The nodes are never left out, whatever the limit.
    EXPECT_EQ(doc.number("count(//svg:circle)"), 5);
    EXPECT_EQ(p.noted("5 nodes, more than " + std::to_string(limit) +
                      ": edges drawn thin and labels left out"),
              !labelled);
    // The graph has a single edge, so the list holds one width: 1.5 for the full picture, 0.4 for
    // the thin one.
    EXPECT_EQ(doc.strings("//svg:g[@id='edges']/svg:line/@stroke-width"),
              std::vector<std::string>{labelled ? "1.5" : "0.4"});
  }
}

// The bounding box of a hull polygon's points: min x, min y, max x, max y.
std::vector<double> boxOf(const std::string& points) {
  // Starts turned inside out, so the first point sets all four sides; without any points it is
  // returned that way.
  std::vector<double> box = {1e300, 1e300, -1e300, -1e300};
  std::istringstream in(points);
  for (std::string xy; in >> xy;) {
    const double x = std::stod(xy.substr(0, xy.find(','))),
                 y = std::stod(xy.substr(xy.find(',') + 1));
    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  }
  return box;
}

// Nodes 0 to 3 form a square on the left with a nested pair along its bottom side, nodes 4 and 5
// stand apart on the right, and a fourth subgraph is empty.
TEST(DrawSvg, SubgraphsAreOutlinedNestedInsideTheirParents) {
  auto g = graphWith(6, {{0, 1}, {2, 3}, {4, 5}});
  place(*g, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {5, 0}, {5, 1}});
  // The selection lives only for the call, while the subgraph made from it belongs to its parent's
  // hierarchy and is used afterwards. parent may be a subgraph, which is how the nesting is made.
  auto subgraph = [&](vkr::GraphAbstract& parent, unsigned int id,
                      std::vector<unsigned int> members) {
    vkr::BooleanProperty selection(g.get());
    for (unsigned int m : members) selection.setNodeValue(vkr::node(m), true);
    return static_cast<vkr::GraphAbstract*>(parent.addSubGraph(id, &selection));
  };
  vkr::GraphAbstract* left = subgraph(*g, 1, {0, 1, 2, 3});
  left->getAttributes().set<std::string>("name", "left & co");
  // A child of left, not of the root. Its attribute is not "name", so the title shows the
  // attribute's key as well: "faction bottom".
  subgraph(*left, 3, {0, 1})->getAttributes().set<std::string>("faction", "bottom");
  subgraph(*g, 2, {4, 5});
  subgraph(*g, 4, {});

  EXPECT_EQ(SvgDoc(draw(*g).bytes).number("count(//svg:g[@id='subgraphs']/svg:polygon)"), 0) << "outlines only when asked";
  vkrb::DrawOptions options;
  options.subgraphs = true;
  const SvgDoc doc(draw(*g, options).bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  // The order is by hierarchy, not by id: subgraph 3 follows its parent 1 and comes before 2.
  EXPECT_EQ(doc.strings("//svg:polygon/svg:title"),
            (std::vector<std::string>{"subgraph 1: left & co", "subgraph 3: faction bottom",
                                      "subgraph 2"}))
      << "an empty subgraph has no outline";
  // The legend lists the empty subgraph as well, although nothing is outlined for it.
  EXPECT_EQ(doc.strings("//svg:g[@id='legend']/svg:text"),
            (std::vector<std::string>{"subgraph 1: left & co", "subgraph 3: faction bottom",
                                      "subgraph 2", "subgraph 4"}));
  const std::vector<std::string> hulls = doc.strings("//svg:g[@id='subgraphs']/svg:polygon/@points");
  ASSERT_EQ(hulls.size(), 3u);
  const std::vector<double> outer = boxOf(hulls[0]), inner = boxOf(hulls[1]),
                            other = boxOf(hulls[2]);
  // The nested pair lies on the border of its parent's nodes, so outlines padded alike would
  // coincide below. All four sides of the outer one must be strictly further out.
  EXPECT_LT(outer[0], inner[0]);
  EXPECT_LT(outer[1], inner[1]);
  EXPECT_GT(outer[2], inner[2]);
  EXPECT_GT(outer[3], inner[3]);
  EXPECT_LT(outer[2], other[0]) << "the two sides' outlines do not meet";
  // Every outline and every node lies on the canvas.
  const double width = std::stod(doc.strings("/svg:svg/@width")[0]);
  // The left subgraph gives the leftmost outline and the other the rightmost, so these two checks
  // cover the width for all three.
  EXPECT_GT(outer[0], 0);
  EXPECT_LT(other[2], width);
}

// Covers both spellings, a value in the next word and one after an equals sign, along with the
// limits of numbers, colours and fixed choices.
TEST(DrawOptions, ParsesEveryOptionAndRefusesBadValues) {
  struct Case {
    std::vector<std::string> args;
    // 1 means that the option was taken, -1 that it was known but refused, 0 that it is no drawing
    // option and is left to the caller.
    int result;
    int nextIndex;  // where i stands afterwards
  };
  // A value in a word of its own moves i on by one, even when it is refused; the form with an
  // equals sign leaves i in place. 4294967295 is the largest 32-bit count and accepted, one more
  // is refused. Signs and trailing letters are refused too, so "+1" is no count.
  const Case cases[] = {
      {{"--layout", "pos"}, 1, 1},
      {{"--layout=pos"}, 1, 0},
      {{"--layout="}, 1, 0},
      {{"--color", "c"}, 1, 1},
      {{"--size=s"}, 1, 0},
      {{"--label", "l"}, 1, 1},
      {{"--subgraphs"}, 1, 0},
      {{"--max-labels", "12"}, 1, 1},
      {{"--max-labels=0"}, 1, 0},
      {{"--max-labels", "4294967295"}, 1, 1},
      {{"--max-labels", "4294967296"}, -1, 1},
      {{"--max-labels", "-1"}, -1, 1},
      {{"--max-labels", "+1"}, -1, 1},
      {{"--max-labels", "12x"}, -1, 1},
      {{"--max-labels="}, -1, 0},
      {{"--layout"}, -1, 0},
      {{"--relayout"}, 1, 0},
      {{"--edge-color", "w"}, 1, 1},
      {{"--edge-width=w"}, 1, 0},
      {{"--width", "800"}, 1, 1},
      {{"--width", "0"}, -1, 1},
      {{"--height", "1e7"}, -1, 1},
      {{"--height=nan"}, -1, 0},
      {{"--dpi=300"}, 1, 0},
      {{"--dpi", "-96"}, -1, 1},
      {{"--cmap", "magma"}, 1, 1},
      {{"--cmap", "jet"}, -1, 1},
      {{"--background", "#102030"}, 1, 1},
      {{"--background", "none"}, 1, 1},
      {{"--background", "#1020"}, -1, 1},
      {{"--background", "#10203g"}, -1, 1},
      {{"--labels", "all"}, 1, 1},
      {{"--labels=none"}, 1, 0},
      {{"--labels", "auto"}, 1, 1},
      {{"--labels", "x"}, -1, 1},
      {{"--label-rank", "r"}, 1, 1},
      {{"--label-ranks", "r"}, 0, 0},
      {{"--partial"}, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.args;
    // The pointers lead into the strings of words, which must therefore stay unchanged while argv
    // is in use.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    int i = 0;
    vkrb::DrawOptions options;
    std::string error;
    EXPECT_EQ(vkrb::parseDrawOption(static_cast<int>(argv.size()), argv.data(), i, options, error),
              c.result)
        << c.args[0];
    EXPECT_EQ(i, c.nextIndex) << c.args[0];
    // An error text belongs to a refusal alone; an option that is merely unknown leaves it empty.
    EXPECT_EQ(error.empty(), c.result >= 0) << c.args[0] << ": " << error;
  }
  vkrb::DrawOptions options;
  std::string error;
  std::vector<std::string> words = {"--layout=pos", "--max-labels", "7",
                                    "--label",      "name",         "--subgraphs"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  // The parser stops on the last word it used and the loop steps past it: i goes from 1 to 2
  // inside the call for "--max-labels" and then to 3, so values are not read as options.
  for (int i = 0; i < static_cast<int>(argv.size()); ++i)
    ASSERT_EQ(vkrb::parseDrawOption(static_cast<int>(argv.size()), argv.data(), i, options, error),
              1);
  EXPECT_EQ(options.layout, "pos");
  EXPECT_TRUE(options.layoutNamed);
  EXPECT_EQ(options.label, "name");
  EXPECT_TRUE(options.labelNamed);
  // An option that was not given keeps its default name and a false flag, which lets the drawing
  // do without that property.
  EXPECT_EQ(options.color, "viewColor");
  EXPECT_FALSE(options.colorNamed);
  EXPECT_EQ(options.maxLabels, 7u);
  EXPECT_TRUE(options.subgraphs);
}

}  // namespace
