// Label placement: inside a node when the text fits there, else below it;
// the text colour chosen for contrast with what lies behind (the node's fill,
// or the halo in the background colour), and labels that would collide with
// one already placed left out (unless the scene wants all), the nodes of
// higher degree (or rank) placed first.
#ifndef VEKRA_DRAW_LABELS_H
#define VEKRA_DRAW_LABELS_H

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Scene.h"

namespace vkr::draw {

struct PlacedLabel {
  std::uint32_t node = 0;
  TextMark mark;       // its text points into the scene's node label
  double box[4] = {};  // min x, min y, max x, max y in pixels
};

// The longest text a picture shows, in bytes: labels, captions, titles and
// legend entries beyond it are cut (at a character boundary) and end in "…",
// so that a huge value costs no more than a readable one in any backend.
constexpr std::size_t MAX_TEXT_BYTES = 200;

// text, or its first MAX_TEXT_BYTES bytes (fewer at a UTF-8 character
// boundary) followed by "…".
std::string shortText(std::string text);

// The labels of scene that can be shown, in the order of their nodes;
// leftOut counts the ones dropped for colliding.
std::vector<PlacedLabel> placeLabels(const Scene& scene, const Canvas& canvas, std::size_t& leftOut);

}  // namespace vkr::draw

#endif
