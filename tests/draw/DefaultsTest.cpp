// What a picture does when it is told little: colours for elements that have
// none of their own, outlines and everything else inside the canvas, the
// picture's size as asked for or sized to the graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DrawSupport.h"
#include "GraphvizLayout.h"
#include "Labels.h"
#include "PictureChecks.h"
#include "SvgDoc.h"
#include "vekra/BooleanProperty.h"
#include "vekra/ColorProperty.h"
#include "vekra/DataSet.h"
#include "vekra/DoubleProperty.h"
#include "vekra/SizeProperty.h"
#include "vekra/StringProperty.h"

namespace {

using drawtest::drawIn;
using drawtest::Edges;
using drawtest::graphWith;
using drawtest::place;
using vkr::draw::DrawOptions;

// Draws small graphs into memory and reads the SVG back through XPath, so the expectations are
// about the finished picture. A test builds its own graph with graphWith, sets positions,
// properties and DrawOptions, and only then calls drawIn, whose bytes SvgDoc parses. Case tables
// run in loops, with the failing row named in most messages. attribute turns the first match of an
// expression into a number; at(0) and stod throw when the attribute is absent or not numeric,
// which fails the test instead of comparing rubbish. The Graphviz test and the PNG and PDF checks
// run only where the build has those features.
double attribute(const SvgDoc& doc, const std::string& expression) {
  return std::stod(doc.strings(expression).at(0));
}

// Only node 0 and edge 0 get a colour of their own; the others must show the property's default.
// For the class default the exact colour is left open and just black is ruled out, while a default
// set on the property must come back exactly. The indexes assume that nodes of one size and edges
// appear in id order.
TEST(Defaults, ElementsWithoutAColourOfTheirOwnKeepTheDefaultColour) {
  const vkr::Color red(255, 0, 0), blue(0, 0, 255);
  // the property's default (null: the class's); node 0 and edge 0 are coloured
  const struct {
    const char* what;
    const vkr::Color* byDefault;
  } cases[] = {{"class default, one element coloured", nullptr}, {"a default the file set is kept", &blue}};
  for (const auto& c : cases) {
    auto g = graphWith(3, {{0, 1}, {1, 2}});
    place(*g, {{0, 0}, {10, 0}, {20, 0}});
    vkr::ColorProperty* color = g->getLocalProperty<vkr::ColorProperty>("viewColor");
    // Comes before the single values below, so that red is laid over the default. The comma keeps
    // both calls under the one if.
    if (c.byDefault) color->setAllNodeValue(*c.byDefault), color->setAllEdgeValue(*c.byDefault);
    color->setNodeValue(vkr::node(0), red);
    color->setEdgeValue(vkr::edge(0), red);
    const SvgDoc doc(drawIn(*g).bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    const std::vector<std::string> fills = doc.strings("//svg:g[@id='nodes']/svg:circle/@fill");
    const std::vector<std::string> strokes = doc.strings("//svg:g[@id='edges']/svg:line/@stroke");
    // The counts are asserted, not just expected, because the code below indexes three fills and
    // two strokes and would read past the end of a shorter list.
    ASSERT_EQ(fills.size(), 3u) << c.what;
    ASSERT_EQ(strokes.size(), 2u) << c.what;
    EXPECT_EQ(rgb(fills[0]), red) << c.what;
    EXPECT_EQ(rgb(strokes[0]), red) << c.what;
    for (int i = 1; i < 3; ++i) {
      // Starts at node 1, since node 0 has its own red. This check holds for both rows; the exact
      // colour is known only where the row supplies one.
      EXPECT_NE(rgb(fills[i]), vkr::Color(0, 0, 0)) << c.what << ": node " << i;
      if (c.byDefault) {
        EXPECT_EQ(rgb(fills[i]), *c.byDefault) << c.what << ": node " << i;
      }
    }
    EXPECT_NE(rgb(strokes[1]), vkr::Color(0, 0, 0)) << c.what << ": edge 1";
    if (c.byDefault) {
      EXPECT_EQ(rgb(strokes[1]), *c.byDefault) << c.what;
    }
  }
}

// The points of every outline polygon, as numbers x, y, x, y, ...
std::vector<double> outlinePoints(const SvgDoc& doc) {
  // The numbers of all polygons go into one flat list with no mark between polygons. That is
  // enough for callers that look at bounds and extremes, not at shapes.
  std::vector<double> out;
  for (const std::string& points : doc.strings("//svg:g[@id='subgraphs']/svg:polygon/@points")) {
    // A copy, because the commas are overwritten: "1.5,2 3,4" becomes "1.5 2 3 4".
    std::string s = points;
    for (char& ch : s)
      if (ch == ',') ch = ' ';
    std::size_t at = 0;
    // stod reports how many characters it used. In "1.5 2 3 4" the first call uses 3, so at moves
    // to 3 and then past the blank to 4. Skipping blanks after the number lets trailing ones end
    // the loop, where stod on blanks alone would throw.
    while (at < s.size()) {
      std::size_t used = 0;
      out.push_back(std::stod(s.substr(at), &used));
      at += used;
      while (at < s.size() && s[at] == ' ') ++at;
    }
  }
  return out;
}

// The subgraph holds every node, so its outline runs round the whole drawing and comes closest to
// the canvas edges. Both a picture of its own size and one of fixed width are tried, as the scale
// from layout to pixels differs between them.
TEST(Defaults, OutlinesOfSmallNodesBesideLargeOnesStayInsideThePicture) {
  // One large node in the middle, small ones at the corners of the layout: the
  // outline must hug each node by its own size and stay on the canvas.
  auto g = graphWith(5, {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
  place(*g, {{0, 0}, {-10, -10}, {10, -10}, {-10, 10}, {10, 10}});
  vkr::SizeProperty* size = g->getLocalProperty<vkr::SizeProperty>("viewSize");
  vkr::Coord big, small;
  big[0] = big[1] = 12, big[2] = 0, small[0] = small[1] = 1, small[2] = 0;
  // Small is the default for all nodes; node 0 alone is then raised to 12.
  size->setAllNodeValue(small);
  size->setNodeValue(vkr::node(0), big);
  // A selection without a name: addSubGraph takes the nodes that are true in it, here all five,
  // and gives the subgraph id 1.
  vkr::BooleanProperty all(g.get());
  all.setAllNodeValue(true);
  g->addSubGraph(1, &all);
  // A width of 0 asks for nothing and leaves the size to the drawing.
  for (double width : {0.0, 300.0}) {
    DrawOptions options;
    options.subgraphs = true, options.width = width;
    const SvgDoc doc(drawIn(*g, options).bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    const double w = attribute(doc, "/svg:svg/@width"), h = attribute(doc, "/svg:svg/@height");
    const std::vector<double> p = outlinePoints(doc);
    // Eight numbers are four points. More than that shows an outline that goes round the corner
    // nodes instead of joining four points, and it keeps the loop below from passing on an empty
    // list.
    ASSERT_GT(p.size(), 8u);
    // Even indexes hold x, checked against the width, and odd ones y, checked against the height.
    for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
      EXPECT_GE(p[i], 0) << width;
      EXPECT_LE(p[i], w) << width;
      EXPECT_GE(p[i + 1], 0) << width;
      EXPECT_LE(p[i + 1], h) << width;
    }
    // A small corner node's outline runs near it, not a large node's radius away.
    const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
    const std::vector<double> r = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@r");
    // Starts at infinity, so the first point replaces it; what remains is the outline's leftmost
    // x.
    double left = HUGE_VAL;
    for (std::size_t i = 0; i < p.size(); i += 2) left = std::min(left, p[i]);
    // Finds the circle whose left edge, cx - r, is furthest left: a centre at 30 with radius 5
    // counts as 25. Its radius is kept for the failure message only.
    double smallLeft = HUGE_VAL, smallRadius = 0;
    for (std::size_t i = 0; i < cx.size(); ++i)
      if (cx[i] - r[i] < smallLeft) smallLeft = cx[i] - r[i], smallRadius = r[i];
    // The gap between the outline's left end and the small circle's left edge is the padding.
    // Padding by the large node's radius would push the outline further out and widen this gap.
    EXPECT_LT(smallLeft - left, 20) << width << ": the outline hugs the small node of radius " << smallRadius;
  }
}

// Checks first that an asked size is met exactly, then that a picture with no size asked grows
// with the graph up to a bound. The path has no positions, so its nodes are placed by the
// drawing's own layout and must be fitted into canvases of quite different proportions.
TEST(Defaults, WidthAndHeightAreThePicturesSizeAndSmallGraphsGetSmallPictures) {
  auto path = graphWith(3, {{0, 1}, {1, 2}});
  vkr::StringProperty* label = path->getLocalProperty<vkr::StringProperty>("viewLabel");
  // Labels take room beside the circles, so the fit has to allow for more than the nodes.
  for (unsigned int i = 0; i < 3; ++i) label->setNodeValue(vkr::node(i), "node " + std::to_string(i));
  // asked width and height (0: not asked), expected size (0: at most that bound)
  const struct {
    double width, height;
    double wantWidth, wantHeight;
  } cases[] = {{300, 300, 300, 300}, {640, 200, 640, 200}, {120, 500, 120, 500}, {50, 50, 50, 50}};
  for (const auto& c : cases) {
    DrawOptions options;
    options.width = c.width, options.height = c.height;
    const drawtest::Drawn d = drawIn(*path, options);
    ASSERT_TRUE(d.ok) << d.error;
    const SvgDoc doc(d.bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    // Exact comparison of doubles is fine here: the wanted sizes are whole numbers, which survive
    // the way through text unchanged.
    EXPECT_EQ(attribute(doc, "/svg:svg/@width"), c.wantWidth) << c.width << "x" << c.height;
    EXPECT_EQ(attribute(doc, "/svg:svg/@height"), c.wantHeight) << c.width << "x" << c.height;
    if (c.width < 100) continue;  // too small for the labels: nothing more to hold it to
    // Everything lies inside: nodes and labels.
    const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
    const std::vector<double> cy = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cy");
    const std::vector<double> r = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@r");
    // The rims are compared, not the centres, so a circle cut by the border fails even when its
    // centre is inside.
    for (std::size_t i = 0; i < cx.size(); ++i) {
      EXPECT_GE(cx[i] - r[i], 0);
      EXPECT_LE(cx[i] + r[i], c.wantWidth);
      EXPECT_GE(cy[i] - r[i], 0);
      EXPECT_LE(cy[i] + r[i], c.wantHeight);
    }
    expectReadableInside(doc, std::to_string(c.width) + "x" + std::to_string(c.height));
  }
  // Not asked: a 3-node path is small, a 400-node grid is not, neither beyond the bound.
  Edges grid;
  // A grid 20 nodes wide. Node 19 ends a row and gets no edge to 20, only the one down to 39;
  // nodes 380 to 399 are the last row and get none downwards. That makes 380 edges across and 380
  // down.
  for (unsigned int i = 0; i < 400; ++i) {
    if (i % 20 != 19) grid.emplace_back(i, i + 1);
    if (i + 20 < 400) grid.emplace_back(i, i + 20);
  }
  auto large = graphWith(400, grid);
  // Both are drawn with default options, so the difference in size comes from the graphs alone.
  const SvgDoc small(drawIn(*path).bytes), big(drawIn(*large).bytes);
  EXPECT_LT(attribute(small, "/svg:svg/@width"), 400);
  EXPECT_LT(attribute(small, "/svg:svg/@height"), 400);
  EXPECT_GT(attribute(big, "/svg:svg/@width"), 800);
  // The upper bound of the default options. The last check lowers maxSize to 300 and expects the
  // same graph to follow it.
  EXPECT_LE(attribute(big, "/svg:svg/@width"), 1000);
  DrawOptions bounded;
  bounded.maxSize = 300;
  EXPECT_LE(attribute(SvgDoc(drawIn(*large, bounded).bytes), "/svg:svg/@width"), 300);
}

// Shows which property supplies the labels when viewLabel is absent. The name id serves alone, but
// gives way to label, name or viewLabel; a property with values on edges only is passed over; a
// property called other yields no labels at all. The rows do not settle the order between label
// and name.
TEST(Defaults, WithoutViewLabelNodesAreLabelledByTheNamesTheFileGave) {
  // the string properties the graph has (name=prefix: node i gets prefix + i;
  // "label@edges": only edges have values), the labels expected
  const struct {
    std::vector<std::string> properties;
    std::vector<std::string> labels;
  } cases[] = {
      {{"id=n"}, {"n0", "n1", "n2"}},
      {{"id=n", "label=L"}, {"L0", "L1", "L2"}},
      {{"id=n", "name=N"}, {"N0", "N1", "N2"}},
      {{"id=n", "label@edges"}, {"n0", "n1", "n2"}},
      {{"id=n", "viewLabel=V"}, {"V0", "V1", "V2"}},
      {{"other=x"}, {}},
  };
  for (const auto& c : cases) {
    // A new graph for each row, so that properties of an earlier row cannot supply the labels.
    auto g = graphWith(3, {{0, 1}});
    place(*g, {{0, 0}, {40, 0}, {80, 0}});
    std::string what;
    for (const std::string& p : c.properties) {
      what += p + " ";
      // A character that is not found gives npos, the largest size_t, so min picks the separator
      // that is there: "id=n" is cut at 2 to "id", "label@edges" at 5 to "label".
      const std::size_t eq = p.find('='), at = p.find('@');
      vkr::StringProperty* prop = g->getLocalProperty<vkr::StringProperty>(p.substr(0, std::min(eq, at)));
      // The row for edges must leave before the node loop. There eq is npos, eq + 1 wraps to 0,
      // and the nodes would be labelled with the whole text "label@edges" and a number.
      if (at != std::string::npos) {
        prop->setEdgeValue(vkr::edge(0), "edge");
        continue;
      }
      // For "id=n" the text after the sign is "n", so the nodes get "n0", "n1" and "n2".
      for (unsigned int i = 0; i < 3; ++i)
        prop->setNodeValue(vkr::node(i), p.substr(eq + 1) + std::to_string(i));
    }
    const SvgDoc doc(drawIn(*g).bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    // Comparing whole lists checks number, text and order at once; the last row expects an empty
    // list.
    EXPECT_EQ(doc.strings("//svg:g[@id='labels']/svg:text"), c.labels) << what;
  }
}

// The colours and positions are stored on the root alone. A subgraph, and one nested in it, must
// find them through their ancestors and draw only their own two nodes.
TEST(Defaults, ASubgraphIsDrawnWithThePropertiesOfItsHierarchy) {
  auto g = graphWith(4, {{0, 1}, {1, 2}, {2, 3}});
  place(*g, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  vkr::ColorProperty* color = g->getLocalProperty<vkr::ColorProperty>("viewColor");
  // The green part tells the nodes apart: node 1 has 10 and node 2 has 20, the values looked for
  // below.
  for (unsigned int i = 0; i < 4; ++i) color->setNodeValue(vkr::node(i), vkr::Color(200, 10 * i, 0));
  vkr::BooleanProperty middle(g.get());
  middle.setNodeValue(vkr::node(1), true), middle.setNodeValue(vkr::node(2), true);
  vkr::Graph* sub = g->addSubGraph(1, &middle);
  // Takes the same selection as its parent, so the expectations hold for both graphs while the
  // lookup has one more level to climb. The cast is needed to reach addSubGraph of GraphAbstract
  // through the Graph pointer.
  vkr::Graph* inner = static_cast<vkr::GraphAbstract*>(sub)->addSubGraph(2, &middle);
  for (vkr::Graph* s : {sub, inner}) {
    const drawtest::Drawn d = drawIn(*s);
    ASSERT_TRUE(d.ok) << d.error;
    const SvgDoc doc(d.bytes);
    const std::vector<std::string> fills = doc.strings("//svg:g[@id='nodes']/svg:circle/@fill");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(rgb(fills[0]), vkr::Color(200, 10, 0)) << s->getId();
    EXPECT_EQ(rgb(fills[1]), vkr::Color(200, 20, 0)) << s->getId();
    const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
    // The root places node 1 at x 10 and node 2 at x 20. Only their order is checked, as the scale
    // is up to the drawing.
    EXPECT_GT(cx[1], cx[0]) << "at the root's positions";
  }
}

// One property drives node sizes, edge widths, both or neither, and the legend must have a block
// for each use, sizes before widths. A block is the property's name followed by three sample
// values.
TEST(Legends, NumericSizesAndEdgeWidthsGetSampleMarksWithTheirValues) {
  auto g = graphWith(3, {{0, 1}, {1, 2}});
  g->getAttributes().set<bool>("directed", false);
  place(*g, {{0, 0}, {10, 0}, {20, 0}});
  vkr::DoubleProperty* weight = g->getLocalProperty<vkr::DoubleProperty>("weight");
  // The nodes get 2, 4 and 6, the very values expected as samples.
  for (unsigned int i = 0; i < 3; ++i) weight->setNodeValue(vkr::node(i), 2.0 + 2 * i);
  // The edges get 1 and 3. The middle sample, 2, lies halfway between them and belongs to no edge,
  // so the samples span the range and are not a list of stored values.
  weight->setEdgeValue(vkr::edge(0), 1), weight->setEdgeValue(vkr::edge(1), 3);
  // size and edge width named, legend texts expected, circles and lines in the legend
  const struct {
    bool size, width;
    std::vector<std::string> texts;
    int circles, lines;
  } cases[] = {{true, false, {"weight", "2", "4", "6"}, 3, 0},
               {false, true, {"weight", "1", "2", "3"}, 0, 3},
               {true, true, {"weight", "2", "4", "6", "weight", "1", "2", "3"}, 3, 3},
               {false, false, {}, 0, 0}};
  for (const auto& c : cases) {
    DrawOptions options;
    // sizeNamed marks the size property as asked for by name; the comma keeps both assignments
    // under the one condition.
    if (c.size) options.size = "weight", options.sizeNamed = true;
    if (c.width) options.edgeWidth = "weight";
    const SvgDoc doc(drawIn(*g, options).bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    const std::string what = std::string(c.size ? "size " : "") + (c.width ? "width" : "");
    EXPECT_EQ(doc.strings("//svg:g[@id='legend']/svg:text"), c.texts) << what;
    EXPECT_EQ(doc.number("count(//svg:g[@id='legend']/svg:circle)"), c.circles) << what;
    EXPECT_EQ(doc.number("count(//svg:g[@id='legend']/svg:line)"), c.lines) << what;
    // Rows without circles must not get here, as front and back of an empty vector are undefined.
    if (c.circles) {
      const std::vector<double> r = numbers(doc, "//svg:g[@id='legend']/svg:circle/@r");
      const std::vector<double> nodes = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@r");
      // The marks run from small to large, so the first must match the smallest node, of weight 2,
      // and the last the largest, of weight 6. The legend would mislead if its marks had a scale
      // of their own.
      EXPECT_DOUBLE_EQ(r.front(), *std::min_element(nodes.begin(), nodes.end()))
          << "the marks are the nodes' sizes";
      EXPECT_DOUBLE_EQ(r.back(), *std::max_element(nodes.begin(), nodes.end()));
    }
  }
}

// Where just one label has room, the one drawn tells which node was ranked first. That makes the
// order visible without looking into the placing itself.
TEST(Labels, AllForcesOverlappingLabelsNoneDropsThemAndARankOrdersThem) {
  // Five nodes side by side, close: only one of their long labels fits.
  auto g = graphWith(5, {{0, 1}});
  place(*g, {{0, 0}, {0.01f, 0}, {0.02f, 0}, {0.03f, 0}, {0.04f, 0}});
  vkr::StringProperty* label = g->getLocalProperty<vkr::StringProperty>("viewLabel");
  vkr::DoubleProperty* score = g->getLocalProperty<vkr::DoubleProperty>("score");
  for (unsigned int i = 0; i < 5; ++i) {
    label->setNodeValue(vkr::node(i), "a rather long label " + std::to_string(i));
    // Node 3 has no edge, so it can win only by its score of 10. Without a rank, nodes 0 and 1
    // share the highest degree and the label of node 0 is expected.
    score->setNodeValue(vkr::node(i), i == 3 ? 10 : 0);
  }
  // labels mode, rank property, labels expected (null: count only), count
  const struct {
    DrawOptions::Labels mode;
    const char* rank;
    const char* only;
    std::size_t count;
  } cases[] = {{DrawOptions::Labels::Auto, "", "a rather long label 0", 1},  // degree 1 first
               {DrawOptions::Labels::Auto, "score", "a rather long label 3", 1},
               {DrawOptions::Labels::All, "", nullptr, 5},
               {DrawOptions::Labels::None, "", nullptr, 0}};
  for (const auto& c : cases) {
    DrawOptions options;
    options.labels = c.mode, options.labelRank = c.rank, options.width = 300;
    const drawtest::Drawn d = drawIn(*g, options);
    ASSERT_TRUE(d.ok) << d.error;
    const SvgDoc doc(d.bytes);
    const std::vector<std::string> texts = doc.strings("//svg:g[@id='labels']/svg:text");
    EXPECT_EQ(texts.size(), c.count) << int(c.mode) << " " << c.rank;
    // The count above is only expected, so a failure goes on to here; the empty check keeps
    // texts[0] in range.
    if (c.only && !texts.empty()) {
      EXPECT_EQ(texts[0], c.only) << c.rank;
    }
  }
  // Beyond --max-labels, All still draws every label.
  DrawOptions thin;
  // Five nodes exceed the limit of 2, which in the automatic mode would leave the labels out.
  thin.maxLabels = 2, thin.labels = DrawOptions::Labels::All;
  EXPECT_EQ(SvgDoc(drawIn(*g, thin).bytes).number("count(//svg:g[@id='labels']/svg:text)"), 5);
  DrawOptions wrong;
  // A rank must be numeric. A property that exists but holds strings refuses the drawing with an
  // error instead of being ignored.
  wrong.labelRank = "viewLabel";
  const drawtest::Drawn refused = drawIn(*g, wrong);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "property \"viewLabel\" is a string, not a number");
}

// The dot engine is checked for its geometry, the other engines only for success, since they do
// not arrange nodes by rank.
TEST(Engines, GraphvizPlacesDiagramsByRankAndKeepsClustersTogether) {
  // The skip leaves the test at once, so nothing below runs without the library.
  if (!vkr::draw::haveGraphvizLayout()) GTEST_SKIP() << "built without libgvc";
  // Two chains 0-1-2 and 3-4-5 from a common start 6, each chain a subgraph.
  auto g = graphWith(7, {{6, 0}, {0, 1}, {1, 2}, {6, 3}, {3, 4}, {4, 5}});
  vkr::BooleanProperty first(g.get()), second(g.get());
  // One pass fills both selections: nodes 0 to 2 go into first, 3 to 5 into second. Node 6 stays
  // outside both clusters.
  for (unsigned int i = 0; i < 3; ++i)
    first.setNodeValue(vkr::node(i), true), second.setNodeValue(vkr::node(i + 3), true);
  g->addSubGraph(1, &first);
  g->addSubGraph(2, &second);
  place(*g, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});  // ignored with an engine
  DrawOptions options;
  options.engine = "dot", options.subgraphs = true;
  const drawtest::Drawn d = drawIn(*g, options);
  ASSERT_TRUE(d.ok) << d.error;
  const SvgDoc doc(d.bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
  const std::vector<double> cy = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cy");
  ASSERT_EQ(cy.size(), 7u);
  // chain is the id of a chain's first node, so 3 stands for nodes 3, 4 and 5. SVG's y grows
  // downwards, hence a higher rank has the smaller cy. The indexes rely on circles appearing in id
  // order.
  for (unsigned int chain : {0u, 3u}) {
    EXPECT_LT(cy[6], cy[chain]) << "the start ranks above";
    EXPECT_LT(cy[chain], cy[chain + 1]);
    EXPECT_LT(cy[chain + 1], cy[chain + 2]);
    EXPECT_NEAR(cx[chain], cx[chain + 2], 1) << "a chain in a cluster stands straight";
  }
  EXPECT_GT(std::fabs(cx[0] - cx[3]), 20) << "the clusters side by side";
  EXPECT_EQ(doc.number("count(//svg:g[@id='subgraphs']/svg:polygon)"), 2);
  for (const char* engine : {"neato", "fdp", "sfdp", "circo", "twopi"}) {
    options.engine = engine;
    const drawtest::Drawn other = drawIn(*g, options);
    EXPECT_TRUE(other.ok) << engine << ": " << other.error;
  }
  // refused before drawing
  const std::pair<const char*, std::string> refusals[] = {
      {"spring", "no layout engine 'spring' (dot, neato, fdp, sfdp, circo, twopi)"}};
  for (const auto& [engine, error] : refusals) {
    options.engine = engine;
    const drawtest::Drawn refused = drawIn(*g, options);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, error);
    // An unknown engine is refused before any output, so a caller never gets half a picture.
    EXPECT_EQ(refused.bytes, "");
  }
  // One node above the limit and no edges: the refusal depends on the node count alone.
  auto large = graphWith(vkr::draw::GRAPHVIZ_MAX_NODES + 1, {});
  options.engine = "sfdp";
  const drawtest::Drawn tooLarge = drawIn(*large, options);
  EXPECT_FALSE(tooLarge.ok);
  EXPECT_NE(tooLarge.error.find("more than 20000"), std::string::npos) << tooLarge.error;
}

// The rows lie on both sides of the limit: well below, exactly at it, which stays whole, far above
// it, and with a character across it. The same text serves as label and as graph name, so the
// title is held to the same rule.
TEST(Limits, HugeTextsAreCutAtACharacterBoundaryInEveryFormat) {
  // In UTF-8 the umlaut takes two bytes and the ellipsis three. In the last row the umlaut begins
  // at the last byte allowed, so cutting by bytes would halve it; the whole character goes and the
  // ellipsis follows MAX_TEXT_BYTES - 1 letters. The ellipsis is added on top of the limit.
  const std::string umlaut = "\xC3\xBC", ellipsis = "\xE2\x80\xA6";
  // label as stored, label as drawn
  const std::pair<std::string, std::string> cases[] = {
      {"short", "short"},
      {std::string(vkr::draw::MAX_TEXT_BYTES, 'x'), std::string(vkr::draw::MAX_TEXT_BYTES, 'x')},
      {std::string(1000000, 'x'), std::string(vkr::draw::MAX_TEXT_BYTES, 'x') + ellipsis},
      {std::string(vkr::draw::MAX_TEXT_BYTES - 1, 'x') + umlaut + "tail",
       std::string(vkr::draw::MAX_TEXT_BYTES - 1, 'x') + ellipsis},
  };
  for (const auto& [stored, drawn] : cases) {
    auto g = graphWith(1, {});
    g->getLocalProperty<vkr::StringProperty>("viewLabel")->setNodeValue(vkr::node(0), stored);
    g->getAttributes().set<std::string>("name", stored);
    const drawtest::Drawn d = drawIn(*g);
    ASSERT_TRUE(d.ok) << d.error;
    const SvgDoc doc(d.bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    EXPECT_EQ(doc.strings("//svg:g[@id='labels']/svg:text"), std::vector<std::string>{drawn})
        << stored.size();
    EXPECT_EQ(doc.strings("/svg:svg/svg:title"), std::vector<std::string>{drawn}) << stored.size();
    // The million-byte text is stored twice, as label and title, so a small picture shows that
    // neither was written out in full.
    EXPECT_LT(d.bytes.size(), 10000u) << stored.size();
    // Without raster support only the SVG can be checked, and the loop goes on with the next text.
    if (!vkr::draw::haveRaster()) continue;
    for (vkr::draw::Format f : {vkr::draw::Format::Png, vkr::draw::Format::Pdf}) {
      const drawtest::Drawn r = drawIn(*g, DrawOptions(), f);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_LT(r.bytes.size(), 200000u) << stored.size() << " bytes in format " << int(f);
    }
  }
  vkr::draw::releaseDrawingCaches();  // the font caches, for the leak checker
}

TEST(Limits, MarksTooDenseToSeparateAreLeftWhereTheyAreAndSaidSo) {
  // 4000 nodes on a 20-pixel-wide square: no room to move apart; 4 nodes on
  // top of each other: moved apart.
  for (unsigned int n : {4000u, 4u}) {
    auto g = graphWith(n, {});
    std::vector<std::pair<float, float>> at;
    // Rows of 63 nodes a hundredth apart: node 64 gets column 1 and row 1, thus (0.01, 0.01).
    for (unsigned int i = 0; i < n; ++i) at.emplace_back(float(i % 63) * 0.01f, float(i / 63) * 0.01f);
    if (n == 4) at.assign(4, {0.f, 0.f});
    place(*g, at);
    DrawOptions options;
    // Equal to the node count, so that the limit is not exceeded and the note about it does not
    // come into play.
    options.maxLabels = n;
    options.width = options.height = 200;
    const drawtest::Drawn d = drawIn(*g, options);
    ASSERT_TRUE(d.ok) << d.error;
    // The comparison works both ways: the note must be there for 4000 nodes and must be absent for
    // 4.
    EXPECT_EQ(d.noted("nodes overlap: too many to move apart"), n > 4) << n;
    const SvgDoc doc(d.bytes);
    const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
    const std::vector<double> cy = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cy");
    ASSERT_EQ(cx.size(), n);
    // The four nodes start on one point, so any distance between them was made by the drawing. All
    // six pairs are measured.
    if (n == 4) {
      for (unsigned int i = 0; i < n; ++i)
        for (unsigned int j = i + 1; j < n; ++j)
          EXPECT_GT(std::hypot(cx[i] - cx[j], cy[i] - cy[j]), 10) << i << " " << j;
    }
  }
}

}  // namespace
