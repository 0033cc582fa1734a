// The draw benchmark: our multilevel force-directed layout against Graphviz's
// sfdp (run as an external process on the same graph written as DOT), from 1k
// to 1M edges: time, normalised stress on a sample of node pairs and
// overlapping nodes; then a 3M-edge random graph drawn to PNG end to end by
// `vkrb draw` (import, layout, raster), and a 1M-node tree drawn with every
// node labelled (--max-labels: the labels and the overlap pass on every node).
// Writes a Markdown table.
//
// Graphs: seeded triangulated meshes (a jittered grid, each cell split by one
// of its diagonals at random): connected, about 3 edges per node, with a true
// two-dimensional shape for a layout to recover.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ForceLayout.h"
#include "Parallel.h"
#include "Quality.h"
#include "import/Process.h"

namespace {

using drawbench::Edges;
using vkr::draw::Point;

// Triangulates a side by side grid whose nodes are numbered row by row. Each node adds only its
// right, lower and diagonal links, so an edge is made once. The result has 2 * side * (side - 1) +
// (side - 1)^2 edges: side 3 gives 12 + 4 = 16 edges on 9 nodes. The same side and seed give the
// same graph.
Edges mesh(std::uint32_t side, std::uint32_t seed) {
  Edges e;
  std::mt19937 random(seed);
  for (std::uint32_t r = 0; r < side; ++r)
    for (std::uint32_t c = 0; c < side; ++c) {
      const std::uint32_t v = r * side + c;
      if (c + 1 < side) e.emplace_back(v, v + 1);
      if (r + 1 < side) e.emplace_back(v, v + side);
      // The last row and column start no cell, so the generator is drawn once per cell, (side -
      // 1)^2 times. With side 3 and v = 4 the diagonal is either 4-8 or 5-7.
      if (c + 1 < side && r + 1 < side) {
        if (random() & 1)
          e.emplace_back(v, v + side + 1);
        else
          e.emplace_back(v + 1, v + side);
      }
    }
  return e;
}

// n nodes, m distinct random edges (no loops); seeded.
Edges randomGraph(std::uint32_t n, std::uint64_t m, std::uint32_t seed) {
  Edges e;
  e.reserve(m);
  std::mt19937_64 random(seed);
  // A draw with s == t adds nothing and the loop goes on until m edges are stored, so n must be at
  // least 2: with a single node every draw is a loop and this never ends.
  while (e.size() < m) {
    const std::uint32_t s = random() % n, t = random() % n;
    if (s != t) e.emplace_back(s, t);
  }
  return e;
}

// Every node is declared before the edges, so that one without edges still appears in sfdp's
// output; readPlain needs a line for each of the n nodes.
void writeDot(const std::string& path, std::uint32_t n, const Edges& edges) {
  std::ofstream out(path);
  out << "graph g {\nnode [shape=point];\n";
  for (std::uint32_t v = 0; v < n; ++v) out << v << ";\n";
  for (const auto& [s, t] : edges) out << s << " -- " << t << ";\n";
  out << "}\n";
}

// Positions from sfdp's -Tplain output ("node NAME X Y ..."); empty when unreadable.
std::vector<Point> readPlain(const std::string& path, std::uint32_t n) {
  std::ifstream in(path);
  std::vector<Point> pos(n);
  std::size_t seen = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    std::uint32_t id;
    double x, y;
    // Other kinds of line stop at the test on kind. A position is stored and counted only once id
    // and both coordinates have parsed, and id < n keeps the write inside pos.
    if (words >> kind && kind == "node" && words >> id >> x >> y && id < n) pos[id] = {x, y}, ++seen;
  }
  // A partial layout is not scored: unless the accepted lines number exactly n, the caller gets an
  // empty vector and treats the run as having no result.
  return seen == n ? pos : std::vector<Point>();
}

// The graph with positions as the JSON form vkrb converts (viewLayout on every node).
void writeJson(const std::string& path, std::uint32_t n, const Edges& edges, const std::vector<Point>* pos) {
  std::ofstream out(path);
  out << "{\"nodes\": " << n << ", \"edges\": [";
  for (std::size_t i = 0; i < edges.size(); ++i) out << (i ? ", [" : "[") << edges[i].first << ", " << edges[i].second << "]";
  out << "], \"graph\": {\"id\": 0, \"attributes\": [{\"name\": \"directed\", \"type\": \"bool\", \"value\": false}]";
  if (pos) {
    out << ", \"properties\": [{\"name\": \"viewLayout\", \"type\": \"layout\", \"nodeDefault\": [0, 0, 0], "
           "\"edgeDefault\": [], \"nodeValues\": [";
    for (std::uint32_t v = 0; v < n; ++v) out << (v ? ", [" : "[") << v << ", [" << (*pos)[v].x << ", " << (*pos)[v].y << ", 0]]";
    out << "]}]";
  }
  out << "}}\n";
}

struct Options {
  std::vector<std::uint64_t> sizes = {1000, 10000, 100000, 1000000};
  std::string out = "draw-bench-results.md", work = "draw-bench-data", pictures, vkrb = VEKRA_BENCH_VKRB;
  double sfdpTimeout = 900;
  std::uint64_t oneThreadUpTo = 1000000;  // the single-thread run only up to this many edges
  std::uint64_t sfdpUpTo = UINT64_MAX;      // sfdp only up to this many edges
  std::uint64_t big = 3000000;
  std::uint32_t labelled = 1000000;  // nodes of the labelled tree; 0: skip
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&a](const char* key) { return a.compare(0, std::strlen(key), key) == 0 ? a.substr(std::strlen(key)) : std::string("\x01"); };
    if (std::string v = value("--sizes="); v != "\x01") {
      o.sizes.clear();
      std::istringstream in(v);
      for (std::string s; std::getline(in, s, ',');) o.sizes.push_back(std::stoull(s));
    } else if (std::string v = value("--out="); v != "\x01") {
      o.out = v;
    } else if (std::string v = value("--work="); v != "\x01") {
      o.work = v;
    } else if (std::string v = value("--pictures="); v != "\x01") {
      o.pictures = v;
    } else if (std::string v = value("--sfdp-timeout="); v != "\x01") {
      o.sfdpTimeout = std::stod(v);
    } else if (std::string v = value("--sfdp-up-to="); v != "\x01") {
      o.sfdpUpTo = std::stoull(v);
    } else if (std::string v = value("--one-thread-up-to="); v != "\x01") {
      o.oneThreadUpTo = std::stoull(v);
    } else if (std::string v = value("--big="); v != "\x01") {
      o.big = std::stoull(v);
    } else if (std::string v = value("--labelled="); v != "\x01") {
      o.labelled = std::uint32_t(std::stoul(v));
    } else {
      std::cerr << "usage: bench_draw_bench [--sizes=1000,10000,...] [--out=FILE] [--work=DIR] "
                   "[--pictures=DIR] [--sfdp-timeout=SECONDS] [--one-thread-up-to=EDGES] [--sfdp-up-to=EDGES] [--big=EDGES (0: skip)]"
                   " [--labelled=NODES (0: skip)]\n";
      std::exit(2);
    }
  }
  return o;
}

// A negative time means that the run gave no result. sfdp starts that way and stays so when it is
// skipped, fails or leaves unreadable output; its stress and overlap count only when sfdp >= 0.
struct Row {
  std::uint32_t n = 0;
  std::size_t m = 0;
  double ours = 0, ours1 = 0, sfdp = -1, stressOurs = 0, stressSfdp = 0;
  std::size_t overlapOurs = 0, overlapSfdp = 0;
};

Row measure(std::uint64_t edgesWanted, const Options& o) {
  const std::uint32_t side = std::max<std::uint32_t>(3, std::uint32_t(std::sqrt(edgesWanted / 3.0)) + 1);
  Row row;
  row.n = side * side;
  const Edges edges = mesh(side, 7);
  row.m = edges.size();
  vkr::draw::LayoutSettings settings;
  double start = vbench::now();
  const std::vector<Point> ours = vkr::draw::forceLayout(row.n, edges, settings);
  row.ours = vbench::now() - start;
  settings.threads = 1;
  row.ours1 = -1;
  if (row.m <= o.oneThreadUpTo) {
    start = vbench::now();
    vkr::draw::forceLayout(row.n, edges, settings);
    row.ours1 = vbench::now() - start;
  }
  row.stressOurs = drawbench::normalisedStress(row.n, edges, ours);
  row.overlapOurs = drawbench::overlappingNodes(edges, ours);
  const std::string dot = o.work + "/mesh-" + std::to_string(row.m) + ".dot", plain = dot + ".plain";
  if (row.m > o.sfdpUpTo) return row;
  writeDot(dot, row.n, edges);
  const vbench::ChildRun run = vbench::runChild({"/usr/bin/timeout", std::to_string(int(o.sfdpTimeout)), "/usr/bin/sfdp", "-Tplain", dot, "-o", plain});
  const std::vector<Point> theirs = run.ok ? readPlain(plain, row.n) : std::vector<Point>();
  if (!theirs.empty()) {
    row.sfdp = run.wallSeconds;
    row.stressSfdp = drawbench::normalisedStress(row.n, edges, theirs);
    row.overlapSfdp = drawbench::overlappingNodes(edges, theirs);
  }
  if (!o.pictures.empty() && !theirs.empty() && row.m <= 20000) {
    for (const auto& [name, pos] : {std::make_pair("ours", &ours), std::make_pair("sfdp", &theirs)}) {
      const std::string base = o.work + "/mesh-" + std::to_string(row.m) + "-" + name;
      writeJson(base + ".json", row.n, edges, pos);
      vbench::runChild({o.vkrb, "convert", base + ".json", base + ".vkrb"});
      vbench::runChild({o.vkrb, "draw", "--width", "480", base + ".vkrb", o.pictures + "/layout-mesh-" + std::to_string(row.m) + "-" + name + ".png"});
    }
  }
  return row;
}

// The 3M-edge random graph end to end: seconds of `vkrb draw IN OUT.png`, or
// -1; peakRss receives the command's peak resident memory.
double bigPicture(const Options& o, std::uint32_t& n, std::uint64_t& peakRss) {
  n = std::uint32_t(o.big / 3);
  const Edges edges = randomGraph(n, o.big, 11);
  const std::string base = o.work + "/random-" + std::to_string(o.big);
  // Without positions in the file, `vkrb draw` has to compute the layout itself. The conversion
  // runs before the timed command and is not part of the returned seconds; if it fails, peakRss
  // keeps the caller's value.
  writeJson(base + ".json", n, edges, nullptr);
  if (!vbench::runChild({o.vkrb, "convert", base + ".json", base + ".vkrb"}).ok) return -1;
  const vbench::ChildRun run = vbench::runChild({o.vkrb, "draw", base + ".vkrb", base + ".png"});
  peakRss = run.peakRssBytes;
  return run.ok ? run.wallSeconds : -1;
}

// A random tree of o.labelled nodes as an edge list (its ids are the labels)
// drawn to SVG with every node labelled: seconds or -1, and the peak.
double labelledPicture(const Options& o, std::uint64_t& peakRss) {
  std::mt19937 random(5);
  const std::string base = o.work + "/tree-" + std::to_string(o.labelled);
  {
    std::ofstream out(base + ".edges");
    for (std::uint32_t v = 1; v < o.labelled; ++v) out << random() % v << ' ' << v << '\n';
  }
  const vbench::ChildRun run = vbench::runChild(
      {o.vkrb, "-q", "draw", "--max-labels", std::to_string(o.labelled), base + ".edges", base + ".svg"});
  peakRss = run.peakRssBytes;
  return run.ok ? run.wallSeconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  std::system(("mkdir -p '" + o.work + "'").c_str());
  std::ostringstream table;
  char line[512];
  table << "| edges | nodes | ours, " << vkr::draw::defaultThreads() << " threads (s) | ours, 1 thread (s) | sfdp (s) | stress ours | stress sfdp | overlapping ours | overlapping sfdp |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (std::uint64_t size : o.sizes) {
    const Row r = measure(size, o);
    const std::string one = r.ours1 < 0 ? "-" : std::to_string(r.ours1).substr(0, 7);
    std::snprintf(line, sizeof line, "| %zu | %u | %.3f | %s | %s | %.4f | %s | %zu | %s |\n", r.m, r.n, r.ours, one.c_str(),
                  r.sfdp < 0 ? ("> " + std::to_string(int(o.sfdpTimeout))).c_str() : std::to_string(r.sfdp).substr(0, 7).c_str(),
                  r.stressOurs, r.sfdp < 0 ? "-" : std::to_string(r.stressSfdp).substr(0, 6).c_str(), r.overlapOurs,
                  r.sfdp < 0 ? "-" : std::to_string(r.overlapSfdp).c_str());
    table << line;
    std::cout << line << std::flush;
  }
  if (o.big) {
    std::uint32_t n = 0;
    std::uint64_t peakRss = 0;
    const double seconds = bigPicture(o, n, peakRss);
    std::snprintf(line, sizeof line,
                  "\n`vkrb draw` of a random graph of %u nodes and %llu edges to PNG (import, layout, raster): %.1f s, "
                  "peak resident memory %.0f MB\n",
                  n, static_cast<unsigned long long>(o.big), seconds, peakRss / 1e6);
    table << line;
    std::cout << line;
  }
  if (o.labelled) {
    std::uint64_t peakRss = 0;
    const double seconds = labelledPicture(o, peakRss);
    std::snprintf(line, sizeof line,
                  "\n`vkrb draw --max-labels %u` of a random tree of %u nodes to SVG (every node labelled, "
                  "overlap pass on every node): %.1f s, peak resident memory %.0f MB\n",
                  o.labelled, o.labelled, seconds, peakRss / 1e6);
    table << line;
    std::cout << line;
  }
  std::ofstream(o.out) << table.str();
  return 0;
}
