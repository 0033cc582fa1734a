// The properties behind a picture's visual channels (position, colour, size,
// label, shape, edge colour and width), looked up by name and checked for a
// class each channel can use.
#ifndef VEKRA_DRAW_CHANNELS_H
#define VEKRA_DRAW_CHANNELS_H

#include <string>
#include <vector>

#include "vekra/draw/Draw.h"

namespace vkr {
class Graph;
class PropertyInterface;
class LayoutProperty;
}  // namespace vkr

namespace vkr::draw {

// Null members: the channel is not driven by a property.
struct Channels {
  const vkr::LayoutProperty* layout = nullptr;
  const vkr::PropertyInterface* color = nullptr;  // color, int, double, bool or string
  const vkr::PropertyInterface* size = nullptr;   // size, int, double or bool
  const vkr::PropertyInterface* label = nullptr;  // any
  const vkr::PropertyInterface* shape = nullptr;  // int
  const vkr::PropertyInterface* edgeColor = nullptr;
  const vkr::PropertyInterface* edgeWidth = nullptr;
  const vkr::PropertyInterface* labelRank = nullptr;  // int, double or bool
};

// Labels of graphs without the label property: the first of these node
// properties that gives some node a value.
constexpr const char* DEFAULT_LABELS[] = {"label", "name", "id"};

// Finds the channels of options in graph (a subgraph's in its ancestors too). A named property that is missing or
// of an unusable class sets error (the first one) and returns false; a default
// one of an unusable class, or a missing default layout, adds a note.
bool resolveChannels(const vkr::Graph& graph, const DrawOptions& options, Channels& channels,
                     std::vector<std::string>& notes, std::string& error);

// The value as a number for numeric and boolean properties (true 1, false 0).
bool isNumeric(const vkr::PropertyInterface* p);
double nodeNumber(const vkr::PropertyInterface* p, unsigned int node);
double edgeNumber(const vkr::PropertyInterface* p, unsigned int edge);
// The value in its text form: a string as it is, anything else as its property writes it.
std::string nodeText(const vkr::PropertyInterface* p, unsigned int node);
std::string edgeText(const vkr::PropertyInterface* p, unsigned int edge);

}  // namespace vkr::draw

#endif
