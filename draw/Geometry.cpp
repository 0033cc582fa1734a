/*
 * Turns a scene into calls on a canvas, after fitting its nodes, labels, outlines and legend into
 * the picture. drawScene fills one Layers value, then repeats a round of placing labels, outlining
 * subgraphs and measuring, drawing the node centres together between rounds while the result is
 * too large. The last round's result is shifted to its final place and painted from back to front.
 * Node positions and bends are changed in the scene itself, so it comes back in picture
 * coordinates.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

#include "Colors.h"
#include "EdgeRoutes.h"
#include "Hulls.h"
#include "Labels.h"
#include "Legend.h"

namespace vkr::draw {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double MARGIN = PICTURE_MARGIN;
// Room between the drawing and the legend below it.
constexpr double LEGEND_GAP = 10;
// Rounds of shrinking the drawing into a picture of a size asked for.
constexpr unsigned int FIT_ROUNDS = 4;
// Room between a node and the outline of its subgraph, per nesting level
// still below it (deeper nesting shares the last level's room).
constexpr double HULL_PAD = 6;
constexpr unsigned int HULL_LEVELS = 8;
// Thin pictures with more edges than this let the backend draw them its quickest way.
constexpr std::size_t MANY_EDGES = 20000;

// What is derived from the scene for one drawing. Labels and hulls hold absolute coordinates, so
// they go stale as soon as nodes move: they must then be recomputed, as after shrink, or moved
// along, as in shift.
struct Layers {
  // Left unfilled for thin scenes, so test scene.thin before indexing rank or count.
  Parallels parallels;
  bool arrows = false;
  std::vector<PlacedLabel> labels;
  std::vector<std::vector<Point>> hulls;  // by scene subgraph; empty: not drawn
  unsigned int depth = 0;  // deepest outlined subgraph, capped at HULL_LEVELS
};

// Outer subgraphs get more room, so that their outline clears those nested inside. With l.depth 2,
// depth 0 gets 6 * 3 = 18 pixels, depth 1 gets 12 and depth 2 gets 6; the inner min keeps the
// unsigned subtraction from wrapping for deeper ones.
double hullPad(const Layers& l, unsigned int depth) {
  return HULL_PAD * (l.depth - std::min(depth, l.depth) + 1);
}

// The box (min x, min y, max x, max y) of everything but the legend.
void bounds(const Scene& scene, const Layers& l, double box[4]) {
  // Starts inside out, so that the first mark sets all four sides.
  box[0] = box[1] = HUGE_VAL;
  box[2] = box[3] = -HUGE_VAL;
  for (const SceneNode& n : scene.nodes) {
    box[0] = std::min(box[0], n.at.x - n.radius), box[1] = std::min(box[1], n.at.y - n.radius);
    box[2] = std::max(box[2], n.at.x + n.radius), box[3] = std::max(box[3], n.at.y + n.radius);
  }
  // The outlines' strokes (2 pixels wide) included.
  for (const std::vector<Point>& hull : l.hulls)
    for (const Point& p : hull) {
      box[0] = std::min(box[0], p.x - 1), box[1] = std::min(box[1], p.y - 1);
      box[2] = std::max(box[2], p.x + 1), box[3] = std::max(box[3], p.y + 1);
    }
  for (std::size_t i = 0; i < scene.edges.size(); ++i) {
    const SceneEdge& e = scene.edges[i];
    // Edges without bends between two different nodes, when thin or alone in their pair, add
    // nothing to the box. Loops, bent edges and parallel ones may reach beyond the nodes, so their
    // routes are measured.
    if (e.source != e.target && e.bends.empty() && (scene.thin || l.parallels.count[i] <= 1)) continue;
    extend(box, routeEdge(scene, i, scene.thin ? 0 : l.parallels.rank[i], scene.thin ? 1 : l.parallels.count[i], l.arrows));
  }
  for (const PlacedLabel& p : l.labels) {
    box[0] = std::min(box[0], p.box[0]), box[1] = std::min(box[1], p.box[1]);
    box[2] = std::max(box[2], p.box[2]), box[3] = std::max(box[3], p.box[3]);
  }
  // With nothing to measure the box is still inside out; zeros keep the infinities out of the
  // picture's size.
  if (!(box[0] <= box[2])) box[0] = box[1] = box[2] = box[3] = 0;
}

// Moves everything that holds coordinates by the same amount, so the labels and outlines computed
// before stay valid. Edge routes are not stored: drawEdges works them out again from the moved
// nodes.
void shift(Scene& scene, Layers& l, Point by) {
  for (SceneNode& n : scene.nodes) n.at = n.at + by;
  for (SceneEdge& e : scene.edges)
    for (Point& b : e.bends) b = b + by;
  for (PlacedLabel& p : l.labels) {
    p.mark.at = p.mark.at + by;
    p.box[0] += by.x, p.box[2] += by.x, p.box[1] += by.y, p.box[3] += by.y;
  }
  for (std::vector<Point>& hull : l.hulls)
    for (Point& p : hull) p = p + by;
}

// Moves the nodes (and bends) f times closer together, the marks keeping their size.
void shrink(Scene& scene, double f) {
  // Scales about the origin, not the drawing's centre; the drift does not matter, as drawScene
  // shifts the final box into place.
  for (SceneNode& n : scene.nodes) n.at = n.at * f;
  for (SceneEdge& e : scene.edges)
    for (Point& b : e.bends) b = b * f;
}

// The extent of the node centres along x (axis 0) or y (axis 1).
double centreSpan(const Scene& scene, int axis) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (const SceneNode& n : scene.nodes) {
    const double v = axis ? n.at.y : n.at.x;
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  // No nodes, or all centres at one coordinate, give 0, which tells drawScene that shrinking
  // cannot help on this axis.
  return hi > lo ? hi - lo : 0;
}

// Needs l.depth set beforehand, since the padding depends on it.
void outlineAll(const Scene& scene, Layers& l) {
  l.hulls.assign(scene.subgraphs.size(), {});
  for (std::size_t s = 0; s < scene.subgraphs.size(); ++s)
    l.hulls[s] = outline(scene, scene.subgraphs[s].members, hullPad(l, scene.subgraphs[s].depth));
}

void drawOutlines(const Scene& scene, const Layers& l, Canvas& canvas) {
  canvas.beginGroup("subgraphs");
  for (std::size_t s = 0; s < scene.subgraphs.size(); ++s) {
    const SceneSubgraph& sub = scene.subgraphs[s];
    const std::vector<Point>& hull = l.hulls[s];
    // Skipped subgraphs still use up their index, so the colours of the others do not depend on
    // which are drawn.
    if (hull.empty()) continue;
    Paint p;
    p.fill = p.stroke = outlineColor(s);
    p.fill.setA(31), p.stroke.setA(204);
    p.strokeWidth = 2;
    canvas.polygon(hull, p, sub.caption);
  }
  canvas.endGroup();
}

void drawEdges(const Scene& scene, const Layers& l, Canvas& canvas) {
  // Thin opacity falls as 20000 / m: up to about 33333 edges it stays at 0.6, 100000 give 0.2, and
  // from 400000 on it stays at 0.05. The max avoids dividing by zero without edges.
  const std::size_t m = scene.edges.size();
  // Dense pictures blend their edges: each is faint, many together are not.
  const double opacity = scene.thin ? std::clamp(20000.0 / std::max<double>(1, m), 0.05, 0.6) : 0.75;
  std::vector<Point> heads;
  canvas.beginGroup("edges");
  for (std::size_t i = 0; i < m; ++i) {
    const SceneEdge& e = scene.edges[i];
    Paint p;
    p.stroke = e.color;
    p.strokeWidth = e.width;
    p.opacity = opacity;
    p.many = scene.thin && m > MANY_EDGES;
    const Route r = routeEdge(scene, i, scene.thin ? 0 : l.parallels.rank[i], scene.thin ? 1 : l.parallels.count[i], l.arrows);
    if (r.kind == Route::Line)
      canvas.line(r.points[0], r.points[1], p);
    else if (r.kind == Route::Polyline)
      canvas.polyline(r.points, p);
    else
      canvas.curve(r.points[0], r.points[1], r.points[2], r.points[3], p);
  }
  canvas.endGroup();
  if (!l.arrows) return;
  // A second pass, so that no edge line is painted over an arrowhead. Arrows are on only when the
  // scene is not thin, so rank and count are filled here.
  canvas.beginGroup("arrows");
  for (std::size_t i = 0; i < m; ++i) {
    const Route r = routeEdge(scene, i, l.parallels.rank[i], l.parallels.count[i], true);
    if (!r.arrow) continue;
    Paint p;
    p.fill = scene.edges[i].color;
    p.opacity = 0.9;
    canvas.polygon({r.head[0], r.head[1], r.head[2]}, p, "");
  }
  canvas.endGroup();
}

// Corners around the node's centre, at a distance scaled per shape: a square of radius 10 has
// corners 12 away, so its sides are about 17 long. A circle yields no points, and drawNodes draws
// it by itself.
std::vector<Point> shapePoints(const SceneNode& n) {
  std::vector<Point> pts;
  auto regular = [&](int corners, double turn, double r) {
    for (int k = 0; k < corners; ++k) {
      const double a = turn + 2 * PI * k / corners;
      pts.push_back({n.at.x + r * std::cos(a), n.at.y + r * std::sin(a)});
    }
  };
  const double r = n.radius;
  switch (n.shape) {
    case Shape::Square: regular(4, PI / 4, r * 1.2); break;
    case Shape::Triangle: regular(3, -PI / 2, r * 1.3); break;
    case Shape::Diamond: regular(4, 0, r * 1.25); break;
    case Shape::Pentagon: regular(5, -PI / 2, r * 1.1); break;
    case Shape::Hexagon: regular(6, 0, r * 1.05); break;
    case Shape::Star:
      // Ten points, 36 degrees apart, alternate between the tips at 1.3 r and the notches at 0.55
      // r.
      for (int k = 0; k < 10; ++k) {
        const double a = -PI / 2 + PI * k / 5, rr = k % 2 ? r * 0.55 : r * 1.3;
        pts.push_back({n.at.x + rr * std::cos(a), n.at.y + rr * std::sin(a)});
      }
      break;
    case Shape::Circle: break;
  }
  return pts;
}

void drawNodes(const Scene& scene, Canvas& canvas) {
  canvas.beginGroup("nodes");
  // Larger nodes first, so that small ones stay visible on top of them.
  std::vector<std::uint32_t> order(scene.nodes.size());
  // Sorts indices rather than nodes, because edges and subgraphs refer to nodes by position; equal
  // radii keep the scene's order.
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&scene](std::uint32_t a, std::uint32_t b) {
    return scene.nodes[a].radius > scene.nodes[b].radius;
  });
  for (std::uint32_t i : order) {
    const SceneNode& n = scene.nodes[i];
    Paint p;
    p.fill = n.fill;
    p.stroke = vkr::Color(51, 51, 51);
    p.strokeWidth = scene.thin ? (n.radius > 2 ? 0.3 : 0) : 1;
    if (n.shape == Shape::Circle)
      canvas.circle(n.at, n.radius, p);
    else
      canvas.polygon(shapePoints(n), p, "");
  }
  canvas.endGroup();
}

}  // namespace

// Returns what canvas.end reports, with error passed on to it. The canvas is handed to placeLabels
// and legend before canvas.begin is called.
bool drawScene(Scene& scene, Canvas& canvas, std::vector<std::string>& notes, std::string& error) {
  Layers l;
  if (!scene.thin) l.parallels = findParallels(scene);
  l.arrows = scene.directed && !scene.thin && scene.edges.size() <= MAX_ARROWS;
  if (scene.directed && !l.arrows && !scene.edges.empty())
    notes.push_back("arrowheads left out: too many edges to show them");
  for (const SceneSubgraph& s : scene.subgraphs)
    if (!s.members.empty()) l.depth = std::max(l.depth, std::min(s.depth, HULL_LEVELS));
  if (scene.subgraphsLeftOut)
    notes.push_back(std::to_string(scene.subgraphsLeftOut) + " subgraphs not outlined, beyond the first " +
                    std::to_string(MAX_OUTLINES));
  // Labels, outlines and legend around the nodes; the nodes are moved closer
  // until all of it fits the picture's size asked for, else the largest size.
  std::size_t leftOut = 0;
  double box[4], legendWidth = 0, legendHeight = 0, width = 0, height = 0;
  // Each round measures first and shrinks last, and the final round leaves before shrinking, so
  // labels, hulls and box always match the node positions. At most three shrinks happen.
  for (unsigned int round = 0;; ++round) {
    l.labels = placeLabels(scene, canvas, leftOut);
    outlineAll(scene, l);
    bounds(scene, l, box);
    // Without a canvas to draw on, this call only measures the legend.
    legendHeight = legend(scene, canvas, nullptr, {MARGIN, 0}, legendWidth);
    const double below = legendHeight > 0 ? legendHeight + LEGEND_GAP : 0;
    width = std::max(box[2] - box[0], legendWidth) + 2 * MARGIN;
    height = box[3] - box[1] + 2 * MARGIN + below;
    double f = 1;
    for (int axis = 0; axis < 2; ++axis) {
      const double asked = axis ? scene.canvasHeight : scene.canvasWidth, need = axis ? height : width;
      const double limit = asked > 0 ? asked : scene.maxSize, span = centreSpan(scene, axis);
      // Marks keep their size, so the whole excess is taken from the span of the centres: span
      // 900, need 1000 and limit 800 give (900 - 200) / 900, about 0.78. The tighter axis decides
      // for both, which keeps the proportions.
      if (limit > 0 && need > limit + 0.5 && span > 0)
        f = std::min(f, std::max(0.0, span - (need - limit)) / span);
    }
    if (f >= 1 || round + 1 == FIT_ROUNDS) break;
    // When the excess is larger than the span, f is 0; the floor keeps the nodes from collapsing
    // into a single point.
    shrink(scene, std::max(f, 0.01));
  }
  if (leftOut) notes.push_back(std::to_string(leftOut) + " labels left out where they would overlap others");
  const double pictureWidth = box[2] - box[0] + 2 * MARGIN;
  const double pictureHeight = box[3] - box[1] + 2 * MARGIN;
  const double below = legendHeight > 0 ? legendHeight + LEGEND_GAP : 0;
  // A size asked for wins even if the rounds did not reach it; the drawing then starts at the
  // margin, as dx and dy never go below 0.
  if (scene.canvasWidth > 0) width = scene.canvasWidth;
  if (scene.canvasHeight > 0) height = scene.canvasHeight;
  // The drawing centred in what the legend leaves of the picture.
  const double dx = std::max(0.0, (width - pictureWidth) / 2),
               dy = std::max(0.0, (height - below - pictureHeight) / 2);
  shift(scene, l, {MARGIN + dx - box[0], MARGIN + dy - box[1]});
  // pictureHeight counts both margins, so the legend starts one margin below the shifted box.
  const double legendTop = dy + pictureHeight;
  canvas.begin(width, height, scene.background, scene.title);
  if (!scene.subgraphs.empty()) drawOutlines(scene, l, canvas);
  drawEdges(scene, l, canvas);
  drawNodes(scene, canvas);
  if (!l.labels.empty()) {
    canvas.beginGroup("labels");
    for (const PlacedLabel& p : l.labels) canvas.text(p.mark);
    canvas.endGroup();
  }
  if (legendHeight > 0) {
    canvas.beginGroup("legend");
    legend(scene, canvas, &canvas, {MARGIN, legendTop}, legendWidth);
    canvas.endGroup();
  }
  return canvas.end(error);
}

}  // namespace vkr::draw
