/*
 * Turns a graph into a picture in the chosen format. formatForPath picks the format from the
 * output name, and drawGraph either hands HTML to the page writer or builds a scene and draws it
 * on an SVG or cairo canvas. Without cairo, PNG and PDF are refused in both places. checkPicture
 * tests the options without drawing.
 */
#include "Picture.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "Geometry.h"
#include "Scene.h"
#include "SvgCanvas.h"
#include "WebPage.h"
#ifdef VEKRA_HAVE_CAIRO
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "CairoCanvas.h"
#endif

namespace vkrb::draw {

bool haveRaster() {
#ifdef VEKRA_HAVE_CAIRO
  return true;
#else
  return false;
#endif
}

bool formatForPath(const std::string& path, Format& format, std::string& error) {
  if (path == "-") {
    format = Format::Svg;
    return true;
  }
  const std::size_t dot = path.find_last_of('.');
  // A slash after the last dot means the dot belongs to a folder: "out.d/picture" has no
  // extension, while "a.b.SVG" gives "SVG".
  std::string ext = dot == std::string::npos || path.find('/', dot) != std::string::npos ? "" : path.substr(dot + 1);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == "svg") {
    format = Format::Svg;
    return true;
  }
  if (ext == "png" || ext == "pdf") {
    if (!haveRaster()) {
      error = "this vkrb was built without cairo: it writes .svg only";
      return false;
    }
    format = ext == "png" ? Format::Png : Format::Pdf;
    return true;
  }
  if (ext == "html" || ext == "htm") {
    format = Format::Html;
    // format is already set here even when the page is not available; callers must go by the
    // result.
    return haveWebPage(error);
  }
  error = "cannot tell the picture format of '" + path + "': name it .svg, .png, .pdf or .html";
  return false;
}

void releaseDrawingCaches() {
#ifdef VEKRA_HAVE_CAIRO
  // Cairo lets go of its cached fonts first, since they hold Fontconfig objects that FcFini then
  // tears down.
  cairo_debug_reset_static_data();
  FcFini();
#endif
}

bool checkPicture(const vkr::Graph& graph, const DrawOptions& options, std::string& error) {
  return checkScene(graph, options, error);
}

bool drawGraph(const vkr::Graph& graph, const DrawOptions& options, Format format, std::ostream& out,
               std::vector<std::string>& notes, std::string& error) {
  // The page writer takes the graph itself and needs no canvas.
  if (format == Format::Html) return writeWebPage(graph, options, out, notes, error);
  std::unique_ptr<Canvas> canvas;
  if (format == Format::Svg) {
    canvas.reset(new SvgCanvas(out));
  } else {
#ifdef VEKRA_HAVE_CAIRO
    canvas.reset(new CairoCanvas(out, format == Format::Png ? CairoCanvas::Png : CairoCanvas::Pdf, options.dpi));
#else
    error = "this vkrb was built without cairo: it writes .svg only";
    return false;
#endif
  }
  Scene scene;
  if (!buildScene(graph, options, scene, notes, error)) return false;
  // An empty progress function would throw when called, hence the test. Exactly 1,000,000 edges
  // still counts as a short run.
  if (options.progress && scene.edges.size() > 1000000) options.progress("drawing", 0);
  return drawScene(scene, *canvas, notes, error);
}

}  // namespace vkrb::draw
