// Graphviz's own layout engines (dot, neato, fdp, sfdp, circo, twopi) through
// its library, for graphs that are diagrams: ranks, clusters. Graphviz keeps
// process-wide state, so every call here is serialised by one lock of this
// file's own; its context lives as long as the process. (Graphviz 2.43's dot
// engine loses a few hundred bytes per layout with clusters.)
#ifndef VEKRA_DRAW_GRAPHVIZLAYOUT_H
#define VEKRA_DRAW_GRAPHVIZLAYOUT_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Point.h"

namespace vkr::draw {

// Whether this build has Graphviz's layouts.
bool haveGraphvizLayout();

// Whether a Graphviz layout ran in this process: its plugins then hold font
// and cairo state of their own for the life of the process.
bool graphvizLayoutUsed();

// Whether engine names one of Graphviz's engines; error says which exist when not.
bool checkEngine(const std::string& engine, std::string& error);

// Positions (points, y up) for nodes 0 .. n-1 joined by edges, laid out by
// engine; clusters lists the node sets to keep together (each with the index
// of its parent cluster, or -1), in an order where parents come first. False
// with error set when Graphviz fails.
bool graphvizLayout(const std::string& engine, std::uint32_t n,
                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                    const std::vector<std::pair<int, std::vector<std::uint32_t>>>& clusters,
                    std::vector<Point>& positions, std::string& error);

// Most nodes a Graphviz layout is asked for: its engines are made for diagrams.
constexpr std::uint32_t GRAPHVIZ_MAX_NODES = 20000;

}  // namespace vkr::draw

#endif
