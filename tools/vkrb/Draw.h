// vkrb draw: the command's options (the run: commands/DrawCommand.cpp). The drawing is the
// drawing library's (vekra/draw/Draw.h).
#ifndef VKRB_DRAW_H
#define VKRB_DRAW_H

#include <string>

#include "vekra/draw/Draw.h"

namespace vkr {
class Graph;
}

namespace vkrb {

using DrawOptions = vkr::draw::DrawOptions;

// Handles the draw option at argv[i] ("--layout NAME" or "--layout=NAME", and
// --color, --size, --label, --edge-color, --edge-width, --cmap, --width,
// --height, --dpi, --background, --max-labels N, --labels auto|all|none,
// --label-rank, --engine, --subgraphs, --relayout).
// Returns 1 when it was one (i then indexes its last word), 0 when argv[i] is
// no draw option, -1 when its value is missing or bad (error says why).
int parseDrawOption(int argc, char** argv, int& i, DrawOptions& options, std::string& error);

}  // namespace vkrb

#endif
