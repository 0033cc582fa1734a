// A picture of a graph, start to end: scene -> geometry -> backend. The entry
// point of the drawing library; the draw command is a thin layer over it.
#ifndef VKRB_DRAW_PICTURE_H
#define VKRB_DRAW_PICTURE_H

#include <ostream>
#include <string>
#include <vector>

#include "Options.h"

namespace vkr {
class Graph;
}

namespace vkrb::draw {

enum class Format { Svg, Png, Pdf, Html };  // Html: the interactive page (WebPage.h)

// The format for an output path by its extension (.svg, .png, .pdf, .html,
// any case; "-" is SVG); false with error set for anything else, for PNG and
// PDF when this build has no cairo, or for .html when it has no page template.
bool formatForPath(const std::string& path, Format& format, std::string& error);

// Whether PNG and PDF output were built in.
bool haveRaster();

// Frees what the raster backend keeps for the life of the process (font
// configuration and caches), so that leak checkers see a clean exit. Call it
// once, when the process draws no more pictures.
void releaseDrawingCaches();

// Checks the options against graph (named properties, the memory budget)
// without drawing: a caller runs it before it opens its output.
bool checkPicture(const vkr::Graph& graph, const DrawOptions& options, std::string& error);

// Draws graph (a root graph) into out in format. notes receives one line
// (without "vkrb: " and line end) for each thing left out or replaced.
// Returns false with error set when an option cannot be honoured (before
// anything is written) or the writing failed.
bool drawGraph(const vkr::Graph& graph, const DrawOptions& options, Format format, std::ostream& out,
               std::vector<std::string>& notes, std::string& error);

}  // namespace vkrb::draw

#endif
