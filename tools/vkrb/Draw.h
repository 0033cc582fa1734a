// vkrb draw: the command's options and its run. The drawing itself lives in
// draw/ (scene -> geometry -> SVG/cairo backends, see draw/Picture.h).
#ifndef VKRB_DRAW_H
#define VKRB_DRAW_H

#include <string>

#include "draw/Options.h"

namespace vkr {
class Graph;
}

namespace vkrb {

using DrawOptions = draw::DrawOptions;

// Handles the draw option at argv[i] ("--layout NAME" or "--layout=NAME", and
// --color, --size, --label, --edge-color, --edge-width, --cmap, --width,
// --height, --dpi, --background, --max-labels N, --subgraphs, --relayout).
// Returns 1 when it was one (i then indexes its last word), 0 when argv[i] is
// no draw option, -1 when its value is missing or bad (error says why).
int parseDrawOption(int argc, char** argv, int& i, DrawOptions& options, std::string& error);

// The command: draws graph into the file outPath ("-": SVG on standard
// output), in the format its extension names, printing the notes and errors
// on standard error. Returns the exit status: 0 written, 1 a named property is
// wrong, the format unknown, or the file could not be written.
int runDraw(const vkr::Graph& graph, const std::string& outPath, const DrawOptions& options);

}  // namespace vkrb

#endif
