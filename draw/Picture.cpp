// The picture entry points of vekra/draw/Draw.h: the format by name, the
// backend for a format, and scene -> geometry -> backend.
#include "vekra/draw/Draw.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "Geometry.h"
#include "GraphvizLayout.h"
#include "Scene.h"
#include "SvgCanvas.h"
#ifdef VEKRA_HAVE_CAIRO
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "CairoCanvas.h"
#endif

namespace vkr::draw {

bool haveRaster() {
#ifdef VEKRA_HAVE_CAIRO
  return true;
#else
  return false;
#endif
}

namespace {

// The picture formats by name; a new backend adds its line here and its
// canvas in drawGraph.
struct NamedFormat {
  // In lower case, since it is compared with a lowered name.
  const char* name;
  Format format;
  bool raster;  // drawn through cairo
};
const NamedFormat FORMATS[] = {
    {"svg", Format::Svg, false}, {"png", Format::Png, true}, {"pdf", Format::Pdf, true}};

}  // namespace

// Matches without regard to case and sets format only on success. The two failures differ in their
// first word, which formatForPath relies on.
bool formatByName(const std::string& name, Format& format, std::string& error) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  for (const NamedFormat& f : FORMATS) {
    if (lower != f.name) continue;
    if (f.raster && !haveRaster()) {
      error = "this build has no cairo: it draws SVG only";
      return false;
    }
    format = f.format;
    return true;
  }
  std::string names;
  for (const NamedFormat& f : FORMATS) names += std::string(names.empty() ? "" : ", ") + f.name;
  error = "no picture format '" + name + "' (" + names + ")";
  return false;
}

// The extension counts only when no slash follows the last dot: "out.PNG" gives PNG, while
// "a.b/pic" gives an empty one, which matches no format.
bool formatForPath(const std::string& path, Format& format, std::string& error) {
  if (path == "-") {
    format = Format::Svg;
    return true;
  }
  const std::size_t dot = path.find_last_of('.');
  const std::string ext =
      dot == std::string::npos || path.find('/', dot) != std::string::npos ? "" : path.substr(dot + 1);
  if (formatByName(ext, format, error)) return true;
  // Only the unknown-name message starts with "no "; it is reworded around the path. The message
  // about a build without cairo passes through unchanged, as the format was recognised there.
  if (error.compare(0, 3, "no ") == 0) {
    std::string names;
    for (const NamedFormat& f : FORMATS) names += std::string(names.empty() ? "." : ", .") + f.name;
    error = "cannot tell the picture format of '" + path + "': name it " + names;
  }
  return false;
}

void releaseDrawingCaches() {
#ifdef VEKRA_HAVE_CAIRO
  if (graphvizLayoutUsed()) return;  // Graphviz's renderers still hold their fonts
  // Before FcFini, because cairo's cached fonts hold fontconfig objects. No cairo object may still
  // be in use at this point.
  cairo_debug_reset_static_data();
  FcFini();
#endif
}

bool checkPicture(const vkr::Graph& graph, const DrawOptions& options, std::string& error) {
  return checkScene(graph, options, error);
}

// Picks the canvas first, so a format this build cannot draw fails before any layout is computed.
// The scene is then built in full before drawScene gets the canvas.
bool drawGraph(const vkr::Graph& graph, const DrawOptions& options, Format format, std::ostream& out,
               std::vector<std::string>& notes, std::string& error) {
  std::unique_ptr<Canvas> canvas;
  if (format == Format::Svg) {
    canvas.reset(new SvgCanvas(out));
  } else {
#ifdef VEKRA_HAVE_CAIRO
    // Whatever is neither Svg nor Png lands on Pdf here, so a new format needs its own branch as
    // well as its line in FORMATS.
    canvas.reset(new CairoCanvas(out, format == Format::Png ? CairoCanvas::Png : CairoCanvas::Pdf, options.dpi));
#else
    error = "this build has no cairo: it draws SVG only";
    return false;
#endif
  }
  Scene scene;
  // Runs the checks of checkPicture itself, so callers need not call that first.
  if (!buildScene(graph, options, scene, notes, error)) return false;
  // Reported once, at 0, and only above a million edges.
  if (options.progress && scene.edges.size() > 1000000) options.progress("drawing", 0);
  return drawScene(scene, *canvas, notes, error);
}

}  // namespace vkr::draw
