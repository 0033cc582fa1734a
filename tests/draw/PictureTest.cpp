// What the pictures encode and how: arrows, parallel edges and loops, shapes,
// colours and sizes from numbers and categories, legends, label contrast,
// placement and thinning, the canvas growing to fit, outlines of large and deep
// subgraph trees, the memory budget, and the raster formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Colors.h"
#include "DrawSupport.h"
#include "PictureChecks.h"
#include "Scene.h"
#include "SvgDoc.h"
#include "vekra/BooleanProperty.h"
#include "vekra/ColorProperty.h"
#include "vekra/DataSet.h"
#include "vekra/DoubleProperty.h"
#include "vekra/IntegerProperty.h"
#include "vekra/SizeProperty.h"
#include "vekra/StringProperty.h"

namespace {

using drawtest::drawIn;
using drawtest::graphWith;
using drawtest::Edges;
using drawtest::place;
using vkr::draw::DrawOptions;
using vkr::draw::Format;

// The three rows run the same picture with the attribute unset, true and false. An unset attribute
// has to count as directed, so two edges give two heads in the first two rows and none in the
// last.
TEST(Edges, DirectedGraphsGetOneArrowheadPerEdgeEndingAtTheTargetOutline) {
  // directed attribute, arrowheads expected
  const std::pair<const char*, int> cases[] = {{"absent", 2}, {"true", 2}, {"false", 0}};
  for (const auto& [directed, arrows] : cases) {
    auto g = graphWith(3, {{0, 1}, {1, 2}});
    place(*g, {{0, 0}, {10, 0}, {20, 0}});
    // The "absent" row skips this call, so the graph keeps no directed attribute at all, which is
    // a different input from a stored false.
    if (std::string(directed) != "absent") g->getAttributes().set<bool>("directed", std::string(directed) == "true");
    const SvgDoc doc(drawIn(*g).bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    EXPECT_EQ(doc.number("count(//svg:g[@id='arrows']/svg:polygon)"), arrows) << directed;
    // Without arrows the polygon query below returns an empty list, and taking its element [0]
    // would be undefined behaviour.
    if (!arrows) continue;
    // The first arrow's tip touches node 1's outline, on the side it comes from.
    const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
    const std::vector<double> r = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@r");
    // The points attribute starts with "x,y", so the text before the first comma is the x of the
    // first corner. The test takes that corner as the tip, which ties it to the order in which the
    // head's corners are written.
    const std::string head = doc.strings("//svg:g[@id='arrows']/svg:polygon/@points")[0];
    const double tipX = std::stod(head.substr(0, head.find(',')));
    // The nodes lie on one horizontal line from left to right, so edge 0 meets node 1 at its
    // leftmost point, cx - r. With cx = 100 and r = 8 the tip belongs at 92.
    EXPECT_NEAR(tipX, cx[1] - r[1], 0.02);
    const std::vector<double> lineEnd = numbers(doc, "//svg:g[@id='edges']/svg:line/@x2");
    EXPECT_LT(lineEnd[0], tipX) << "the stroke stops inside the head, not beyond its tip";
  }
}

// Edges 0, 1 and 2 join the same two nodes, one of them in the opposite direction, and edges 3 and
// 4 are both loops on node 0. Drawn naively, each group would collapse onto one line.
TEST(Edges, ParallelEdgesAreSeparateCurvesAndLoopsAreLoops) {
  auto g = graphWith(2, {{0, 1}, {1, 0}, {0, 1}, {0, 0}, {0, 0}});
  place(*g, {{0, 0}, {10, 0}});
  const SvgDoc doc(drawIn(*g).bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  const std::vector<std::string> paths = doc.strings("//svg:g[@id='edges']/svg:path/@d");
  ASSERT_EQ(paths.size(), 5u) << "three curves between the nodes, two loops";
  // Equal path strings merge in the set, so five elements mean that all five curves differ, the
  // opposite direction and the two loops included.
  EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 5u) << "no two drawn on top of each other";
  // No directed attribute is set here, so each of the five edges gets a head, loops too.
  EXPECT_EQ(doc.number("count(//svg:g[@id='arrows']/svg:polygon)"), 5);
  const double height = std::stod(doc.strings("/svg:svg/@height")[0]);
  const std::vector<double> cy = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cy");
  // In SVG y grows downwards, so a large cy means free space above the node. Both nodes have the
  // same layout y, so this space can't come from the positions alone.
  EXPECT_GT(cy[0], 40) << "room above the node for its loops: the canvas grew";
  EXPECT_LT(cy[0], height);
}

// Values outside the known shapes, 99 and -1, have to fall back to a circle instead of failing or
// drawing nothing.
TEST(Nodes, ViewShapeSelectsTheShape) {
  // viewShape value, element drawn, corners of a polygon
  const struct {
    int shape;
    const char* element;
    std::size_t corners;
  } cases[] = {{0, "circle", 0}, {1, "polygon", 4}, {2, "polygon", 3}, {3, "polygon", 4},
               {4, "polygon", 5}, {5, "polygon", 6}, {6, "polygon", 10}, {99, "circle", 0}, {-1, "circle", 0}};
  for (const auto& c : cases) {
    auto g = graphWith(1, {});
    place(*g, {{0, 0}});
    g->getLocalProperty<vkr::IntegerProperty>("viewShape")->setNodeValue(vkr::node(0), c.shape);
    const SvgDoc doc(drawIn(*g).bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    EXPECT_EQ(doc.number(std::string("count(//svg:g[@id='nodes']/svg:") + c.element + ")"), 1) << c.shape;
    // Zero corners marks the circle rows, which have no points attribute to read.
    if (c.corners) {
      const std::string points = doc.strings("//svg:g[@id='nodes']/svg:polygon/@points")[0];
      // Each corner is written as "x,y" with one comma, so the commas count the corners: "0,0 4,0
      // 2,3" has three. A writer that also put commas between the points would break this count.
      EXPECT_EQ(std::size_t(std::count(points.begin(), points.end(), ',')), c.corners) << c.shape;
    }
  }
}

TEST(Encodings, NumbersAreMappedThroughTheColourMapWithAColourBar) {
  auto g = graphWith(3, {});
  place(*g, {{0, 0}, {10, 0}, {20, 0}});
  vkr::DoubleProperty* score = g->getLocalProperty<vkr::DoubleProperty>("score");
  // The values run from -2 to 3, so 0.5 sits at (0.5 + 2) / 5 = 0.5, exactly in the middle of the
  // map. The negative minimum shows that the range starts at the smallest value and not at zero.
  score->setNodeValue(vkr::node(0), -2), score->setNodeValue(vkr::node(1), 0.5), score->setNodeValue(vkr::node(2), 3);
  g->getLocalProperty<vkr::BooleanProperty>("flag")->setNodeValue(vkr::node(2), true);
  vkr::IntegerProperty* rank = g->getLocalProperty<vkr::IntegerProperty>("rank");
  // Two equal values share a position: 7, 7, 9 become 0, 0, 1.
  rank->setNodeValue(vkr::node(0), 7), rank->setNodeValue(vkr::node(1), 7), rank->setNodeValue(vkr::node(2), 9);
  // property, colour map, expected fills of nodes 0, 1, 2 (map positions)
  const struct {
    const char* name;
    vkr::draw::ColorMap map;
    double t[3];
  } cases[] = {{"score", vkr::draw::ColorMap::Viridis, {0, 0.5, 1}},
               {"score", vkr::draw::ColorMap::Magma, {0, 0.5, 1}},
               {"rank", vkr::draw::ColorMap::Cividis, {0, 0, 1}}};
  for (const auto& c : cases) {
    DrawOptions options;
    options.color = c.name, options.colorNamed = true, options.colorMap = c.map;
    const drawtest::Drawn d = drawIn(*g, options);
    ASSERT_TRUE(d.ok) << d.error;
    const SvgDoc doc(d.bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    const std::vector<std::string> fills = doc.strings("//svg:g[@id='nodes']/svg:circle/@fill");
    ASSERT_EQ(fills.size(), 3u);
    // The fill is read back from the SVG text and compared exactly, so the picture has to use the
    // same position and the same rounding to bytes as mapColor. The circles are taken to come in
    // node order.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb(fills[i]), vkr::draw::mapColor(c.map, c.t[i])) << c.name << " " << i;
    const std::vector<std::string> legend = doc.strings("//svg:g[@id='legend']/svg:text");
    // Stops the test before legend[0] is read from an empty list.
    ASSERT_GE(legend.size(), 3u) << c.name;
    EXPECT_EQ(legend[0], c.name) << "the bar is titled by the property";
    EXPECT_GE(doc.number("count(//svg:g[@id='legend']/svg:polygon)"), 10) << "a bar of many steps";
  }
  // The graph still carries the properties from above, but these default options name none of
  // them. Having numeric properties must not be enough to bring up a legend.
  const SvgDoc plain(drawIn(*g).bytes);
  EXPECT_EQ(plain.number("count(//svg:g[@id='legend'])"), 0) << "nothing to explain, no legend";
}

TEST(Encodings, FlagsOfZeroAndOneAreTwoCategoriesOtherIntegersABar) {
  auto g = graphWith(3, {{0, 1}, {1, 2}});
  place(*g, {{0, 0}, {10, 0}, {20, 0}});
  // Nodes 0 and 1 keep the default false, so both categories occur on the nodes, while both edges
  // stay false.
  g->getLocalProperty<vkr::BooleanProperty>("flag")->setNodeValue(vkr::node(2), true);
  vkr::IntegerProperty* side = g->getLocalProperty<vkr::IntegerProperty>("side");
  // Nodes read 0, 1, 0 and edges 0, 1, so only zeros and ones occur on either kind of element.
  side->setNodeValue(vkr::node(1), 1), side->setEdgeValue(vkr::edge(1), 1);
  vkr::IntegerProperty* level = g->getLocalProperty<vkr::IntegerProperty>("level");
  // With the default on node 0 the values are 0, 1, 2. The single 2 is what turns an integer
  // property from two categories into a range.
  level->setNodeValue(vkr::node(1), 1), level->setNodeValue(vkr::node(2), 2);
  // property, swatch texts expected (empty: a colour bar)
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"flag", {"flag", "false", "true"}}, {"side", {"side", "0", "1"}}, {"level", {}}};
  for (const auto& [name, swatches] : cases) {
    DrawOptions options;
    // Nodes and edges are coloured by the same property, so the exact legend comparison below also
    // requires that its title and swatches appear once and not once for each kind of element.
    options.color = name, options.colorNamed = true, options.edgeColor = name;
    const SvgDoc doc(drawIn(*g, options).bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    const std::vector<std::string> fills = doc.strings("//svg:g[@id='nodes']/svg:circle/@fill");
    const std::vector<std::string> legend = doc.strings("//svg:g[@id='legend']/svg:text");
    if (swatches.empty()) {
      // Node 2 holds the largest level, 2 in the range 0 to 2, and so takes the end of the map.
      EXPECT_EQ(rgb(fills[2]), vkr::draw::mapColor(vkr::draw::ColorMap::Viridis, 1)) << name;
      EXPECT_GE(doc.number("count(//svg:g[@id='legend']/svg:polygon)"), 10) << name << ": a bar";
      continue;
    }
    // The whole list is compared, so the order counts as well: the title first, then the lower
    // value before the higher one.
    EXPECT_EQ(legend, swatches) << name;
    EXPECT_EQ(rgb(fills[0]), vkr::draw::qualitativeColor(0)) << name;
    // The second category is on node 2 for flag and on node 1 for side.
    EXPECT_EQ(rgb(fills[std::string(name) == "flag" ? 2 : 1]), vkr::draw::qualitativeColor(1)) << name;
    const std::vector<std::string> strokes = doc.strings("//svg:g[@id='edges']/svg:line/@stroke");
    // Only side differs between the edges, 0 on edge 0 and 1 on edge 1. For flag both edges are
    // false and would rightly share a colour.
    if (std::string(name) == "side") {
      EXPECT_NE(strokes[0], strokes[1]) << "edges take the categories too";
    }
  }
}

TEST(Encodings, StringsBecomeCategoriesWithSwatches) {
  const unsigned int n = 14;
  auto g = graphWith(n, {});
  std::vector<std::pair<float, float>> at;
  for (unsigned int i = 0; i < n; ++i) at.emplace_back(float(i * 10), 0.f);
  place(*g, at);
  vkr::StringProperty* club = g->getLocalProperty<vkr::StringProperty>("club");
  // 11 categories once node 5 joins "a": "a" on three nodes, "b" on two, nine others on one each.
  const char* values[n] = {"a", "b", "a", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "b"};
  for (unsigned int i = 0; i < n; ++i) club->setNodeValue(vkr::node(i), values[i]);
  // Node 5 held the only "e", so that category disappears as "a" gains its third node.
  club->setNodeValue(vkr::node(5), "a");
  DrawOptions options;
  options.color = "club", options.colorNamed = true;
  const SvgDoc doc(drawIn(*g, options).bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  const std::vector<std::string> fills = doc.strings("//svg:g[@id='nodes']/svg:circle/@fill");
  EXPECT_EQ(fills[0], fills[2]) << "one category, one colour";
  EXPECT_NE(fills[0], fills[1]);
  const std::vector<std::string> legend = doc.strings("//svg:g[@id='legend']/svg:text");
  // Eleven categories against ten swatches leave one over, which gives 1 + 10 + 1 = 12 texts. If
  // QUALITATIVE_COUNT grows to 11 or more, the data above needs more categories for an "other"
  // entry to appear.
  ASSERT_EQ(legend.size(), 1u + vkr::draw::QUALITATIVE_COUNT + 1u) << "title, ten swatches, the rest as other";
  EXPECT_EQ(legend.front(), "club");
  // With three nodes "a" is the most frequent category and takes the first swatch after the title.
  EXPECT_EQ(legend[1], "a");
  EXPECT_EQ(legend.back(), "other (1)") << "the least frequent category goes grey";
}

TEST(Encodings, NumbersSizeNodesAndEdgesAndLabelsTakeAnyProperty) {
  auto g = graphWith(3, {{0, 1}, {1, 2}});
  g->getAttributes().set<bool>("directed", false);
  place(*g, {{0, 0}, {100, 0}, {200, 0}});
  vkr::IntegerProperty* weight = g->getLocalProperty<vkr::IntegerProperty>("weight");
  // The squares give weights 0, 1, 4, so the three radii must all differ and the labels can be
  // told apart.
  for (unsigned int i = 0; i < 3; ++i) weight->setNodeValue(vkr::node(i), int(i * i));
  weight->setEdgeValue(vkr::edge(0), 1), weight->setEdgeValue(vkr::edge(1), 5);
  DrawOptions options;
  options.size = "weight", options.sizeNamed = true;
  options.label = "weight", options.labelNamed = true;
  options.edgeWidth = "weight", options.edgeColor = "weight";
  const SvgDoc doc(drawIn(*g, options).bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
  const std::vector<double> r = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@r");
  ASSERT_EQ(r.size(), 3u);
  // Circles are written from large to small, so that a small node isn't hidden under a big one,
  // and index 0 is node 2 here. Tests that match circles to nodes by index can do so only while
  // the nodes are equally large.
  EXPECT_GT(r[0], r[1]) << "drawn larger first: node 2, 1, 0";
  EXPECT_GT(r[1], r[2]);
  const std::vector<double> widths = numbers(doc, "//svg:g[@id='edges']/svg:line/@stroke-width");
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_LT(widths[0], widths[1]);
  const std::vector<std::string> strokes = doc.strings("//svg:g[@id='edges']/svg:line/@stroke");
  // Edge 1 has weight 5, the largest on edges and nodes alike, so it takes the end of the map.
  EXPECT_EQ(rgb(strokes[1]), vkr::draw::mapColor(vkr::draw::ColorMap::Viridis, 1));
  // Unlike the circles, the labels come in node order, and the integers are written as plain text.
  EXPECT_EQ(doc.strings("//svg:g[@id='labels']/svg:text"), (std::vector<std::string>{"0", "1", "4"}));
}

TEST(Labels, ContrastIsAtLeastFourAndAHalfAndNothingIsClipped) {
  // Fills from black to white through saturated colours, small and large
  // nodes, long labels at the very edges of the layout, several backgrounds.
  const vkr::Color fills[] = {{0, 0, 0}, {255, 255, 255}, {119, 119, 119}, {255, 0, 0}, {0, 0, 255},
                              {0, 200, 0}, {255, 255, 0}, {128, 128, 128, 60}};
  // The last background is fully transparent, and the last fill above is partly so. Label contrast
  // has to hold for them too, where the colour behind a label isn't simply the stored one.
  const vkr::Color backgrounds[] = {{255, 255, 255}, {0, 0, 0}, {30, 60, 90}, {255, 255, 255, 0}};
  for (const vkr::Color& background : backgrounds) {
    const unsigned int n = sizeof fills / sizeof fills[0];
    auto g = graphWith(n, {});
    std::vector<std::pair<float, float>> at;
    // Eight nodes fill a grid of four columns and two rows: node 5 goes to (10, 10), and nodes 3
    // and 7 form the right edge.
    for (unsigned int i = 0; i < n; ++i) at.emplace_back(float(i % 4) * 10, float(i / 4) * 10);
    place(*g, at);
    vkr::ColorProperty* color = g->getLocalProperty<vkr::ColorProperty>("viewColor");
    vkr::StringProperty* label = g->getLocalProperty<vkr::StringProperty>("viewLabel");
    vkr::SizeProperty* size = g->getLocalProperty<vkr::SizeProperty>("viewSize");
    for (unsigned int i = 0; i < n; ++i) {
      color->setNodeValue(vkr::node(i), fills[i]);
      // Odd nodes get the long text, so nodes 3 and 7 push long labels against the right edge of
      // the canvas.
      label->setNodeValue(vkr::node(i), i % 2 ? "a rather long label " + std::to_string(i) : std::to_string(i));
      vkr::Coord s;
      // Nodes 0, 3 and 6 are 6 wide at a spacing of 10, the others 0.5. Node 3 is thus large with
      // a long label and node 7 small with one.
      s[0] = s[1] = i % 3 ? 0.5f : 6.f, s[2] = 0;
      size->setNodeValue(vkr::node(i), s);
    }
    DrawOptions options;
    options.background = background;
    const SvgDoc doc(drawIn(*g, options).bytes);
    ASSERT_TRUE(doc.ok()) << doc.errors();
    // No label may be thinned out here, since the check below sees only the labels that were
    // drawn.
    EXPECT_EQ(doc.number("count(//svg:g[@id='labels']/svg:text)"), n);
    expectReadableInside(doc, "background " + std::to_string(background.getR()));
  }
}

TEST(Labels, CollidingLabelsAreThinnedKeepingTheBestConnected) {
  // A star of 30 leaves packed around its hub: not every label fits.
  Edges edges;
  std::vector<std::pair<float, float>> at{{0, 0}};
  // The leaves sit 0.2 radians apart on a circle of radius 0.3, the last at 6 radians, just short
  // of a full turn. The hub has 30 edges and each leaf one.
  for (unsigned int i = 1; i <= 30; ++i) {
    edges.emplace_back(0, i);
    at.emplace_back(std::cos(i * 0.2f) * 0.3f, std::sin(i * 0.2f) * 0.3f);
  }
  auto g = graphWith(31, edges);
  place(*g, at);
  vkr::StringProperty* label = g->getLocalProperty<vkr::StringProperty>("viewLabel");
  for (unsigned int i = 0; i <= 30; ++i) label->setNodeValue(vkr::node(i), "node " + std::to_string(i));
  DrawOptions options;
  // A narrow picture makes the collisions certain: at the 0.6 em estimate of PictureChecks.h,
  // "node 12" is about 7 * 0.6 * 12 = 50 wide, and there are 31 such labels.
  options.width = 200;
  const drawtest::Drawn d = drawIn(*g, options);
  const SvgDoc doc(d.bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  const std::vector<std::string> texts = doc.strings("//svg:g[@id='labels']/svg:text");
  EXPECT_LT(texts.size(), 31u);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "node 0") << "the hub keeps its label";
  // The number in the note has to match the picture: with 12 labels drawn it must say 19.
  EXPECT_TRUE(d.noted(std::to_string(31 - texts.size()) + " labels left out where they would overlap others"));
}

TEST(Nodes, NodesOnTopOfEachOtherAreMovedApart) {
  auto g = graphWith(3, {});
  // Node 2 stretches the layout to 10 by 10, so scaling to the canvas can't pull the first two
  // nodes apart by itself.
  place(*g, {{0, 0}, {0.01f, 0}, {10, 10}});
  const SvgDoc doc(drawIn(*g).bytes);
  const std::vector<double> cx = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cx");
  const std::vector<double> cy = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@cy");
  const std::vector<double> r = numbers(doc, "//svg:g[@id='nodes']/svg:circle/@r");
  ASSERT_EQ(cx.size(), 3u);
  // Two circles don't overlap when their centres are at least the sum of their radii apart. The
  // 0.5 allows a slight remaining overlap.
  EXPECT_GE(std::hypot(cx[0] - cx[1], cy[0] - cy[1]) + 0.5, r[0] + r[1]);
}

TEST(Subgraphs, LargeSubgraphsAreOutlinedFromASampleAndManyFromTheFirstOnes) {
  // Five times the limit, so a subgraph of all nodes can't be outlined from its full member list.
  const unsigned int n = 5 * vkr::draw::MAX_OUTLINE_MEMBERS;
  auto g = graphWith(n, {});
  vkr::BooleanProperty all(g.get());
  all.setAllNodeValue(true);
  // Five more subgraphs than may be outlined. The first three select all nodes and are the ones
  // whose samples are checked below.
  for (unsigned int id = 1; id <= vkr::draw::MAX_OUTLINES + 5; ++id) g->addSubGraph(id, id <= 3 ? &all : nullptr);
  DrawOptions options;
  options.subgraphs = true;
  vkr::draw::Scene scene;
  std::vector<std::string> notes;
  std::string error;
  // The scene is built directly because the sampled members are not visible in the finished SVG.
  ASSERT_TRUE(vkr::draw::buildScene(*g, options, scene, notes, error)) << error;
  ASSERT_EQ(scene.subgraphs.size(), vkr::draw::MAX_OUTLINES);
  EXPECT_EQ(scene.subgraphsLeftOut, 5u);
  for (int s = 0; s < 3; ++s) {
    EXPECT_LE(scene.subgraphs[s].members.size(), vkr::draw::MAX_OUTLINE_MEMBERS);
    EXPECT_GE(scene.subgraphs[s].members.size(), vkr::draw::MAX_OUTLINE_MEMBERS / 2);
    // The last sampled node has to lie in the last tenth of the ids: with n = 1000 that is 900 to
    // 999, and 900 / 100 = 9. Taking simply the first MAX_OUTLINE_MEMBERS nodes would end at 199
    // and give 1.
    EXPECT_EQ(scene.subgraphs[s].members.back() / (n / 10), 9u) << "the sample spans the whole subgraph";
  }
}

// A recursive walk would need a stack frame for each level and overflow the stack at this depth.
TEST(Subgraphs, AMillionNestingLevelsAreWalkedWithoutRecursion) {
  const unsigned int levels = 1000000;
  auto g = graphWith(2, {{0, 1}});
  vkr::BooleanProperty first(g.get());
  first.setNodeValue(vkr::node(0), true);
  vkr::Graph* parent = g->addSubGraph(1, &first);
  // Each new subgraph becomes the parent of the next, which makes one chain in which the id equals
  // the depth.
  for (unsigned int id = 2; id <= levels; ++id)
    parent = static_cast<vkr::GraphAbstract*>(parent)->addSubGraph(id, nullptr);
  const auto tree = vkr::draw::subgraphTree(*g);
  // The root graph itself is not in the list, so the size is exactly the number of subgraphs.
  // Parents come before children, which puts the deepest one at the back.
  ASSERT_EQ(tree.size(), levels);
  EXPECT_EQ(tree.back().second, levels);
  EXPECT_EQ(tree.back().first, parent);
  DrawOptions options;
  options.subgraphs = true;
  const drawtest::Drawn d = drawIn(*g, options);
  ASSERT_TRUE(d.ok) << d.error;
  // The limit on outlines applies to nested subgraphs as well, and the note has to count all those
  // beyond it.
  EXPECT_TRUE(d.noted(std::to_string(levels - vkr::draw::MAX_OUTLINES) + " subgraphs not outlined"));
  const SvgDoc doc(d.bytes);
  ASSERT_TRUE(doc.ok()) << doc.errors();
  // Only the outermost subgraph was given a selection, node 0, and a single outline is expected
  // for the whole chain.
  EXPECT_EQ(doc.number("count(//svg:g[@id='subgraphs']/svg:polygon)"), 1);
  EXPECT_LT(std::stod(doc.strings("/svg:svg/@width")[0]), 2000) << "deep nesting does not widen the margins";
}

TEST(Budget, AGraphTooLargeForTheMemoryBudgetIsRefusedBeforeDrawing) {
  auto g = graphWith(1000, {{0, 1}});
  DrawOptions options;
  // Leaves 10 per node for 1000 nodes, far too little for any picture of them.
  options.memoryBudget = 10000;
  const drawtest::Drawn d = drawIn(*g, options);
  EXPECT_FALSE(d.ok);
  // Position 0 means that the message starts with this text. The estimated amount that follows is
  // left open, so the estimate can change without touching the test.
  EXPECT_EQ(d.error.find("a picture of 1000 nodes and 1 edges would need "), 0u) << d.error;
  EXPECT_NE(d.error.find("more than the budget of"), std::string::npos) << d.error;
  EXPECT_EQ(d.bytes, "");
  // Only the budget changes between the two calls, so the refusal above can't have come from the
  // graph or from another option.
  options.memoryBudget = 1u << 30;
  EXPECT_TRUE(drawIn(*g, options).ok);
}

// The case of the extension doesn't matter, "-" stands for SVG, and a dot in a directory name is
// not an extension: "dir.svg/x" is refused. In the refused rows the format is only a filler and is
// not compared.
TEST(Formats, TheExtensionChoosesTheFormat) {
  const struct {
    const char* path;
    bool ok;
    Format format;
  } cases[] = {{"a.svg", true, Format::Svg}, {"-", true, Format::Svg},   {"A.SVG", true, Format::Svg},
               {"b.png", true, Format::Png}, {"c.Pdf", true, Format::Pdf}, {"d.txt", false, Format::Svg},
               {"noext", false, Format::Svg}, {"dir.svg/x", false, Format::Svg}};
  for (const auto& c : cases) {
    Format f = Format::Svg;
    std::string error;
    const bool ok = vkr::draw::formatForPath(c.path, f, error);
    // Without raster support the PNG and PDF rows must be refused although the table marks them as
    // ok. The remaining rows hold in either build.
    if (!vkr::draw::haveRaster() && c.format != Format::Svg) {
      EXPECT_FALSE(ok) << c.path;
      continue;
    }
    EXPECT_EQ(ok, c.ok) << c.path << ": " << error;
    if (ok) {
      EXPECT_EQ(int(f), int(c.format)) << c.path;
    }
  }
}

// Reads four bytes from offset at, the highest first: 00 00 03 20 gives 3 * 256 + 32 = 800. The
// caller makes sure that at + 4 bytes exist. The casts to unsigned char matter where char is
// signed, as a byte of 0x80 or more would otherwise be sign-extended over the higher bits.
unsigned int bigEndian(const std::string& b, std::size_t at) {
  return (unsigned(static_cast<unsigned char>(b[at])) << 24) | (unsigned(static_cast<unsigned char>(b[at + 1])) << 16) |
         (unsigned(static_cast<unsigned char>(b[at + 2])) << 8) | unsigned(static_cast<unsigned char>(b[at + 3]));
}

TEST(Formats, PngAndPdfComeOutWithTheCanvasSizeScaledByTheResolution) {
  if (!vkr::draw::haveRaster()) GTEST_SKIP() << "built without cairo";
  auto g = graphWith(3, {{0, 1}, {1, 2}, {2, 0}});
  place(*g, {{0, 0}, {10, 0}, {5, 8}});
  // Characters that XML reserves, a control character that XML 1.0 doesn't allow and a byte that
  // never occurs in UTF-8. The SVG must still parse so that its width can be read, and the PNG and
  // PDF must still be produced.
  g->getLocalProperty<vkr::StringProperty>("viewLabel")->setNodeValue(vkr::node(0), "<&\"\x01\xff");
  const SvgDoc svg(drawIn(*g).bytes);
  const double width = std::stod(svg.strings("/svg:svg/@width")[0]);
  for (double dpi : {96.0, 192.0}) {
    DrawOptions options;
    options.dpi = dpi;
    const drawtest::Drawn png = drawIn(*g, options, Format::Png);
    ASSERT_TRUE(png.ok) << png.error;
    // A PNG starts with 8 bytes of signature and 8 of chunk length and type, then the width at
    // offset 16 and the height at 20. This check covers the read of the width below.
    ASSERT_GT(png.bytes.size(), 24u);
    EXPECT_EQ(png.bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The SVG width counts as the size at 96 dpi, so a width of 800 becomes 1600 pixels at 192.
    // The tolerance of one allows for rounding to whole pixels.
    EXPECT_NEAR(bigEndian(png.bytes, 16), width * dpi / 96, 1.0) << dpi;
  }
  const drawtest::Drawn pdf = drawIn(*g, DrawOptions(), Format::Pdf);
  ASSERT_TRUE(pdf.ok) << pdf.error;
  EXPECT_EQ(pdf.bytes.substr(0, 5), "%PDF-");
  DrawOptions huge;
  huge.width = 100000;
  // An oversized picture has to come back as an error with no bytes, not as a cut-off image.
  const drawtest::Drawn refused = drawIn(*g, huge, Format::Png);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("too large"), std::string::npos) << refused.error;
  EXPECT_EQ(refused.bytes, "");
  vkr::draw::releaseDrawingCaches();  // the font caches, for the leak checker
}

TEST(Colors, BlackOrWhiteTextAlwaysReachesFourAndAHalf) {
  // Steps of 15 hit both ends, as 17 * 15 = 255, and give 18 values per channel, 5832 colours in
  // all.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        const vkr::Color c(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
        // The bound is tight. By the WCAG formula black and white do equally well at a luminance
        // of about 0.18, where both reach roughly 4.58, so choosing the wrong one near that point
        // falls below 4.5.
        EXPECT_GE(vkr::draw::contrastRatio(vkr::draw::textColorOn(c), c), 4.5) << r << " " << g << " " << b;
      }
  // Known ratios: black on white 21, equal colours 1.
  EXPECT_NEAR(vkr::draw::contrastRatio(vkr::Color(0, 0, 0), vkr::Color(255, 255, 255)), 21, 1e-9);
  EXPECT_NEAR(vkr::draw::contrastRatio(vkr::Color(9, 99, 199), vkr::Color(9, 99, 199)), 1, 1e-9);
}

TEST(Colors, MapsRunDarkToLightAndNamesAreKnown) {
  for (const char* name : {"viridis", "magma", "plasma", "inferno", "cividis"}) {
    vkr::draw::ColorMap map;
    ASSERT_TRUE(vkr::draw::colorMapByName(name, map)) << name;
    // Starts below any luminance, so a map that begins at pure black still passes the first
    // comparison.
    double last = -1;
    // 0.125 is exact in binary, so the nine samples end at exactly 1, and the slack in the bound
    // never lets a tenth through.
    for (double t = 0; t <= 1.0001; t += 0.125) {
      const double l = vkr::draw::luminance(vkr::draw::mapColor(map, t));
      EXPECT_GT(l, last) << name << " at " << t;
      last = l;
    }
  }
  vkr::draw::ColorMap map;
  EXPECT_FALSE(vkr::draw::colorMapByName("jet", map));
  // A NaN has no place on the map and fails every comparison, so a plain clamp could let it
  // through. It has to give the colour at 0.
  EXPECT_EQ(vkr::draw::mapColor(vkr::draw::ColorMap::Viridis, std::nan("")), vkr::draw::mapColor(vkr::draw::ColorMap::Viridis, 0));
}

}  // namespace
