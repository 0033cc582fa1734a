// vekra.layout, vekra.draw and Graph._repr_svg_: the drawing library
// (vekra/draw/Draw.h) over a graph of a hierarchy. The layout and the drawing
// run without the GIL, under the hierarchy's mutex; a picture goes to its file
// through the host's safe output file (vekra/host/OutputFile.h), so a refused
// or failed drawing leaves an existing file as it was.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Arrays.h"
#include "Bindings.h"
#include "Hierarchy.h"
#include "Text.h"
#include "vekra/draw/Draw.h"
#include "vekra/host/OutputFile.h"

namespace py = pybind11;

namespace vekra_py {
namespace {

// Graphs larger than this get no notebook picture (the page would be huge).
constexpr unsigned int REPR_MAX_NODES = 20000, REPR_MAX_EDGES = 100000;
// The notebook picture's box in pixels.
constexpr double REPR_SIZE = 400;

// Turns the seed and threads arguments that layout and draw share into settings; None keeps the
// value LayoutSettings starts with. fn is the caller's name and prefixes the error text, so a bad
// seed given to draw is reported under "draw: seed". Reads Python objects, so it must run while
// the GIL is held, before the work that releases it.
vkr::draw::LayoutSettings layoutSettings(const py::object& seed, const py::object& threads, const char* fn) {
  vkr::draw::LayoutSettings s;
  const std::string f = fn;
  if (!seed.is_none())
    s.seed = static_cast<std::uint32_t>(toInteger(seed, 0, UINT32_MAX, (f + ": seed").c_str()));
  // The bounds are passed to toInteger ahead of the cast, so the narrowing to unsigned int cannot
  // wrap: 1024 is the largest count handed on.
  if (!threads.is_none())
    s.threads = static_cast<unsigned int>(toInteger(threads, 0, 1024, (f + ": threads").c_str()));
  return s;
}

// The type is tested before the conversion because py::bool_ takes the truth value of whatever
// object it gets: without the test, store="no" would count as True, being a non-empty string.
bool boolArgument(const py::object& value, const char* what) {
  if (!isBool(value)) throw py::type_error(std::string(what) + " must be a bool, not " + typeNameOf(value));
  return py::cast<bool>(py::bool_(value));
}

// Converts the arguments first, computes on C++ data alone while the GIL is released, and makes
// the array or the exception once it is held again.
py::array_t<double> layout(const GraphRef& g, const py::object& seed, const py::object& threads,
                           const py::object& store) {
  const vkr::draw::LayoutSettings settings = layoutSettings(seed, threads, "layout");
  const bool keep = boolArgument(store, "layout: store");
  std::vector<std::array<double, 2>> positions;
  std::string error;
  // Storing and computing share one hold of the mutex and the same settings, so the positions
  // returned belong to the same state of the graph as those written to viewLayout. A failed store
  // ends the call before layoutNodes runs, with its text in error.
  const bool ok = lockedWithoutGil(*g.hierarchy, [&] {
    if (keep && !vkr::draw::storeLayout(*g.graph, settings, "viewLayout", error)) return false;
    return vkr::draw::layoutNodes(*g.graph, settings, positions, error);
  });
  if (!ok) throw py::value_error("layout: " + error);
  const std::size_t n = positions.size();
  // Each std::array holds two adjacent doubles, so the vector's buffer already has the row layout
  // NumPy needs and is adopted without another copy: 34 nodes give 68 doubles seen as (34, 2). A
  // graph without nodes gives an array of shape (0, 2).
  return adoptArray<double>(std::move(positions), n, 2);
}

// A property name option: None leaves the default.
void nameOption(const py::object& value, const char* what, std::string& name, bool* named) {
  // Returning here leaves *named untouched as well, so the flag tells a name the caller gave from
  // a default, even when the two are equal. Options without such a flag pass nullptr.
  if (value.is_none()) return;
  name = fromPyStr(value, what);
  if (named) *named = true;
}

// Reads a size that must lie above 0 and may equal max. NaN and infinity are refused by the
// isfinite test, and the message quotes the value as Python prints it.
double lengthOption(const py::object& value, const char* what, double max) {
  const double v = toReal(value, what);
  if (!std::isfinite(v) || !(v > 0) || v > max)
    throw py::value_error(std::string(what) + " must be above 0 and at most " + std::to_string(int(max)) +
                          ", not " + std::string(py::str(value)));
  return v;
}

// The options of draw as Python passed them, not yet checked. The binding fills this by position
// and the fields share one type, so a change of order here must be repeated there: the compiler
// would accept two swapped options without a word.
struct DrawArguments {
  py::object color, size, label, cmap, edgeColor, edgeWidth, subgraphs, width, height, dpi, background,
      maxLabels, labels, labelRank, layout, engine, relayout, seed, threads;
};

// Checks and converts the options one by one, and the first bad one throws. It needs the GIL, so
// it runs before the drawing; what it returns is read later without the GIL.
vkr::draw::DrawOptions drawOptions(const DrawArguments& a) {
  vkr::draw::DrawOptions o;
  nameOption(a.color, "draw: color", o.color, &o.colorNamed);
  nameOption(a.size, "draw: size", o.size, &o.sizeNamed);
  nameOption(a.label, "draw: label", o.label, &o.labelNamed);
  nameOption(a.edgeColor, "draw: edge_color", o.edgeColor, nullptr);
  nameOption(a.edgeWidth, "draw: edge_width", o.edgeWidth, nullptr);
  nameOption(a.layout, "draw: layout", o.layout, &o.layoutNamed);
  nameOption(a.labelRank, "draw: label_rank", o.labelRank, nullptr);
  nameOption(a.engine, "draw: engine", o.engine, nullptr);
  if (!a.labels.is_none()) {
    const std::string mode = fromPyStr(a.labels, "draw: labels");
    if (mode == "auto")
      o.labels = vkr::draw::DrawOptions::Labels::Auto;
    else if (mode == "all")
      o.labels = vkr::draw::DrawOptions::Labels::All;
    else if (mode == "none")
      o.labels = vkr::draw::DrawOptions::Labels::None;
    else
      throw py::value_error("draw: labels must be \"auto\", \"all\" or \"none\", not \"" + mode + "\"");
  }
  if (!a.cmap.is_none()) {
    const std::string name = fromPyStr(a.cmap, "draw: cmap");
    if (!vkr::draw::colorMapByName(name, o.colorMap))
      throw py::value_error("draw: cmap must be one of " + std::string(vkr::draw::colorMapNames()) +
                            ", not \"" + name + "\"");
  }
  if (!a.background.is_none()) {
    const std::string text = fromPyStr(a.background, "draw: background");
    if (!vkr::draw::parseColor(text, o.background))
      throw py::value_error("draw: background must be #rrggbb, white, black or none, not \"" + text + "\"");
  }
  // These two default to False in the binding rather than to None, so they go through the type
  // check on every call.
  o.subgraphs = boolArgument(a.subgraphs, "draw: subgraphs");
  o.relayout = boolArgument(a.relayout, "draw: relayout");
  if (!a.width.is_none()) o.width = lengthOption(a.width, "draw: width", vkr::draw::MAX_PIXELS);
  if (!a.height.is_none()) o.height = lengthOption(a.height, "draw: height", vkr::draw::MAX_PIXELS);
  if (!a.dpi.is_none()) o.dpi = lengthOption(a.dpi, "draw: dpi", vkr::draw::MAX_DPI);
  // Unlike the lengths above, 0 is accepted here.
  if (!a.maxLabels.is_none())
    o.maxLabels = static_cast<unsigned int>(toInteger(a.maxLabels, 0, UINT32_MAX, "draw: max_labels"));
  o.placement = layoutSettings(a.seed, a.threads, "draw");
  return o;
}

// The picture of g in format, made without the GIL; notes receives what was
// left out or replaced. ValueError when an option cannot be honoured.
std::string picture(const GraphRef& g, const vkr::draw::DrawOptions& options, vkr::draw::Format format,
                    std::vector<std::string>& notes) {
  std::string error;
  std::ostringstream out;
  // checkPicture comes first and && stops at its failure, so drawGraph runs only on options that
  // passed; either one leaves its reason in error. The notes stay C++ strings here, since no
  // Python object may be made while the GIL is released.
  const bool ok = lockedWithoutGil(*g.hierarchy, [&] {
    return vkr::draw::checkPicture(*g.graph, options, error) &&
           vkr::draw::drawGraph(*g.graph, options, format, out, notes, error);
  });
  if (!ok) throw py::value_error("draw: " + error);
  return std::move(out).str();
}

// Draws into path through the host's safe output file, without the GIL: an
// existing path is replaced only by a whole picture (ValueError when an
// option cannot be honoured, OSError naming the path when writing fails).
void drawInto(const GraphRef& g, const std::string& path, const vkr::draw::DrawOptions& options,
              vkr::draw::Format format, std::vector<std::string>& notes) {
  std::string error;
  // Tells the two kinds of failure apart after the lambda, where both arrive as false: true means
  // the drawing was refused (ValueError), false that the file could not be written (OSError).
  bool refused = false;
  const bool ok = lockedWithoutGil(*g.hierarchy, [&] {
    // Lives inside the lambda, so on a return without a commit its destructor abandons the
    // temporary before the exception is raised.
    vkr::OutputFile out(path);
    // Checked before open(), so a refused option creates no temporary. The assignment yields true
    // and the negation makes the lambda return false.
    if (!vkr::draw::checkPicture(*g.graph, options, error)) return !(refused = true);
    if (!out.open(error)) return false;
    // A failed drawing counts as a refusal only while the stream is still good. If the stream has
    // failed, as on a full disk, control falls through to commit(), which returns false with the
    // reason of the failed write, and the caller gets an OSError.
    if (!vkr::draw::drawGraph(*g.graph, options, format, out.ostream(), notes, error) && out.ostream())
      return !(refused = true);
    return out.commit(error);
  });
  if (ok) return;
  if (refused) throw py::value_error("draw: " + error);
  // Built from one string, so the Python exception carries the path in its text while its errno
  // and filename attributes stay None.
  PyErr_SetString(PyExc_OSError, (path + ": " + error).c_str());
  throw py::error_already_set();
}

py::list draw(const GraphRef& g, const py::object& pathObject, const py::object& format,
              const DrawArguments& args) {
  // os.fspath lets a pathlib.Path stand for its string and raises TypeError for objects that are
  // not paths.
  const std::string path = fromPyStr(py::module_::import("os").attr("fspath")(pathObject), "draw: path");
  vkr::draw::Format f;
  std::string error;
  // A given format wins over the extension: "a.png" with format="svg" is written as SVG. f has no
  // value until known is true, so it must not be read before the check below.
  const bool known = format.is_none() ? vkr::draw::formatForPath(path, f, error)
                                      : vkr::draw::formatByName(fromPyStr(format, "draw: format"), f, error);
  if (!known) throw py::value_error("draw: " + error);
  const vkr::draw::DrawOptions options = drawOptions(args);
  std::vector<std::string> notes;
  // The picture is made whole in memory before the write call, so a refused drawing writes nothing
  // to standard output. The bytes go to the binary buffer under sys.stdout because PNG and PDF are
  // not text.
  if (path == "-")  // standard output, as the command does, through Python's own stream
    py::module_::import("sys").attr("stdout").attr("buffer").attr("write")(
        py::bytes(picture(g, options, f, notes)));
  else
    drawInto(g, path, options, f, notes);
  py::list out;
  for (const std::string& n : notes) out.append(toPyStr(n));
  return out;
}

// Both limits are inclusive: 20000 nodes are still drawn, 20001 give None, which a notebook takes
// as having no SVG form and shows another one. The notes are dropped, as the picture has no place
// for them.
py::object reprSvg(const GraphRef& g) {
  const bool small = locked(*g.hierarchy, [&] {
    return g.graph->numberOfNodes() <= REPR_MAX_NODES && g.graph->numberOfEdges() <= REPR_MAX_EDGES;
  });
  if (!small) return py::none();
  vkr::draw::DrawOptions options;
  options.width = REPR_SIZE;
  std::vector<std::string> notes;
  return toPyStr(picture(g, options, vkr::draw::Format::Svg, notes));
}

}  // namespace

// Must run after bindGraph, since it looks up the Graph class in the module and fails if it is not
// there yet.
void bindDraw(py::module_& m) {
  m.def("layout", &layout, py::arg("graph"), py::kw_only(), py::arg("seed") = py::none(),
        py::arg("threads") = py::none(), py::arg("store") = false,
        "Positions from vekra's force layout: an (N, 2) float array, one row per node in the order of\n"
        "graph.nodes (neighbours about one unit apart). The same seed gives the same positions whatever\n"
        "the threads; store=True also writes them to the layout property viewLayout.\n\n"
        "    >>> g = vekra.load(\"karate.vkrb\")\n"
        "    >>> vekra.layout(g, seed=1).shape\n"
        "    (34, 2)\n");
  // pybind11 matches the py::arg entries to the lambda's parameters by position, so a new option
  // needs the same place in both, and its place in DrawArguments too.
  m.def(
      "draw",
      [](const GraphRef& g, const py::object& path, const py::object& format, const py::object& color,
         const py::object& size, const py::object& label, const py::object& cmap, const py::object& edgeColor,
         const py::object& edgeWidth, const py::object& subgraphs, const py::object& width,
         const py::object& height, const py::object& dpi, const py::object& background,
         const py::object& maxLabels, const py::object& labels, const py::object& labelRank,
         const py::object& layoutName, const py::object& engine, const py::object& relayout,
         const py::object& seed, const py::object& threads) {
        return draw(g, path, format,
                    DrawArguments{color, size, label, cmap, edgeColor, edgeWidth, subgraphs, width, height,
                                  dpi, background, maxLabels, labels, labelRank, layoutName, engine, relayout,
                                  seed, threads});
      },
      py::arg("graph"), py::arg("path"), py::kw_only(), py::arg("format") = py::none(),
      py::arg("color") = py::none(), py::arg("size") = py::none(), py::arg("label") = py::none(),
      py::arg("cmap") = py::none(), py::arg("edge_color") = py::none(), py::arg("edge_width") = py::none(),
      py::arg("subgraphs") = false, py::arg("width") = py::none(), py::arg("height") = py::none(),
      py::arg("dpi") = py::none(), py::arg("background") = py::none(), py::arg("max_labels") = py::none(),
      py::arg("labels") = py::none(), py::arg("label_rank") = py::none(), py::arg("layout") = py::none(),
      py::arg("engine") = py::none(), py::arg("relayout") = false, py::arg("seed") = py::none(),
      py::arg("threads") = py::none(),
      "Writes a picture of the graph to path (SVG, PNG or PDF by its extension, or format=; \"-\": SVG\n"
      "on standard output) with the options of `vkrb draw`: color, size, label, edge_color, edge_width\n"
      "and layout name properties; cmap a colour map; width, height (the picture's size) and dpi;\n"
      "background a colour; labels \"auto\", \"all\" or \"none\"; label_rank a number property; engine\n"
      "one of Graphviz's (dot, neato, fdp, sfdp, circo, twopi). An existing file is replaced only by\n"
      "a whole picture. Returns the notes on what was left out or replaced.\n\n"
      "    >>> vekra.draw(vekra.load(\"karate.vkrb\"), \"karate.svg\", color=\"viewColor\", subgraphs=True)\n"
      "    []\n");
  py::object graph = m.attr("Graph");
  // The class is registered elsewhere, so the method is attached as an attribute: is_method makes
  // the graph arrive as the first argument, and sibling chains to a _repr_svg_ already present,
  // with None when there is none.
  graph.attr("_repr_svg_") =
      py::cpp_function(&reprSvg, py::is_method(graph), py::name("_repr_svg_"),
                       py::sibling(py::getattr(graph, "_repr_svg_", py::none())),
                       "a small SVG picture of the graph for notebooks (None when large)");
}

}  // namespace vekra_py
