/*
 * Chooses which node labels appear and where, without drawing anything. placeLabels orders the
 * labelled nodes by importance, gives each a box through layOut and keeps it if the grid of boxes
 * kept so far has no collision, so an earlier label always wins over a later one. The grid stores
 * indices into the placed list, so that list may only grow at its end while labels are still being
 * tested. shortText is independent of this and only caps a text's length.
 */
#include "Labels.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Colors.h"

namespace vkr::draw {
namespace {

constexpr double FONT_SIZE = LABEL_FONT_SIZE;
constexpr double HALO = 3;
// Side of the cells of the collision grid, in pixels.
constexpr double CELL = 48;

bool overlaps(const double a[4], const double b[4]) {
  // Strict comparisons: boxes that merely share an edge do not collide.
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

// Placed boxes bucketed by grid cell, for collision checks near a box.
class BoxGrid {
 public:
  bool collides(const double box[4], const std::vector<PlacedLabel>& placed) const {
    bool hit = false;
    forCells(box, [&](std::uint64_t cell) {
      auto it = cells_.find(cell);
      if (it == cells_.end()) return;
      // A box is listed in each cell it touches, so the same k may be tested more than once; that
      // costs time but cannot change the answer.
      for (std::uint32_t k : it->second)
        if (overlaps(box, placed[k].box)) hit = true;
    });
    return hit;
  }
  void add(const double box[4], std::uint32_t k) {
    forCells(box, [&](std::uint64_t cell) { cells_[cell].push_back(k); });
  }

 private:
  template <class F>
  static void forCells(const double box[4], F f) {
    // floor, not a plain cast, keeps negative coordinates apart: -10 falls in cell -1, where
    // truncation would give 0. A box from x = 40 to 100 covers columns 0 to 2.
    const auto x0 = std::int64_t(std::floor(box[0] / CELL)), x1 = std::int64_t(std::floor(box[2] / CELL));
    const auto y0 = std::int64_t(std::floor(box[1] / CELL)), y1 = std::int64_t(std::floor(box[3] / CELL));
    for (auto x = x0; x <= x1; ++x)
      for (auto y = y0; y <= y1; ++y) f((std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y));
  }
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
};

// The label of node i inside the node when it fits, else centred below it.
PlacedLabel layOut(const Scene& scene, std::uint32_t i, const Canvas& canvas) {
  const SceneNode& n = scene.nodes[i];
  PlacedLabel p;
  p.node = i;
  TextMark& m = p.mark;
  m.text = n.label;
  m.size = FONT_SIZE;
  const double width = canvas.textWidth(n.label, m.size);
  const vkr::Color opaqueBackground = over(scene.background, vkr::Color(255, 255, 255));
  // For a radius of 10 the text may be at most 16 pixels wide. A translucent fill sends the label
  // below, since edges or outlines could show through behind it.
  const bool inside = width <= 1.6 * n.radius && m.size * 1.1 <= 1.6 * n.radius && n.fill.getA() == 255;
  const vkr::Color behind = inside ? over(n.fill, opaqueBackground) : opaqueBackground;
  m.fill = textColorOn(behind);
  m.halo = behind;
  m.haloWidth = inside ? 1 : HALO;  // inside: a halo of the fill itself, unseen
  const double top = inside ? n.at.y - m.size * 0.55 : n.at.y + n.radius + 2;
  m.at = {n.at.x, top + m.size * 0.8};  // baseline: about 0.8 em below the top of capitals
  const double pad = m.haloWidth / 2;
  p.box[0] = n.at.x - width / 2 - pad, p.box[2] = n.at.x + width / 2 + pad;
  p.box[1] = top - pad, p.box[3] = top + m.size * 1.1 + pad;
  return p;
}

}  // namespace

std::string shortText(std::string text) {
  if (text.size() <= MAX_TEXT_BYTES) return text;
  std::size_t cut = MAX_TEXT_BYTES;
  // Back to the start of a UTF-8 sequence (continuation bytes are 10xxxxxx).
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "\xE2\x80\xA6";
}

std::vector<PlacedLabel> placeLabels(const Scene& scene, const Canvas& canvas, std::size_t& leftOut) {
  leftOut = 0;
  std::vector<std::uint32_t> order;
  for (std::uint32_t i = 0; i < scene.nodes.size(); ++i)
    if (!scene.nodes[i].label.empty()) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&scene](std::uint32_t a, std::uint32_t b) {
    const SceneNode &x = scene.nodes[a], &y = scene.nodes[b];
    return scene.ranked ? x.rank > y.rank : x.degree > y.degree;
  });
  std::vector<PlacedLabel> placed;
  BoxGrid grid;
  for (std::uint32_t i : order) {
    PlacedLabel p = layOut(scene, i, canvas);
    if (!scene.allLabels && grid.collides(p.box, placed)) {
      ++leftOut;
      continue;
    }
    // The index is taken before push_back, so it is the position the label is about to get.
    grid.add(p.box, static_cast<std::uint32_t>(placed.size()));
    placed.push_back(p);
  }
  // Reordering invalidates the grid's indices, so this must wait until the last collision test.
  std::sort(placed.begin(), placed.end(), [](const PlacedLabel& a, const PlacedLabel& b) { return a.node < b.node; });
  return placed;
}

}  // namespace vkr::draw
