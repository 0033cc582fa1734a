// The format plugins against the peers: GraphML import and export and
// edge-list import of a random graph (and, at the NetworkX size, the newer
// formats against their fastest peer that reads them, and a gzipped edge list) with two numeric attributes (node
// "score", edge "weight"), against python-igraph Read_GraphML/Read_Edgelist,
// NetworkX read_graphml/read_edgelist and `wc -l` on the same files, and
// libxml2's own parse of the GraphML file (the floor of the import); then our
// text readers on inputs shaped to cost by nesting depth, attribute count and
// subgraph count, at 10^3, 10^4 and 10^5 of the dimension. Every
// measurement runs in a child process of its own, so its peak resident memory
// is its own; the table goes to standard output and to --out.
//
// At the NetworkX size it also times every writer against the fastest peer
// that writes the format (peers/format_write.py), every reader's peak memory
// against the VKRB import of the same graph, and `vkrb info` of the
// full-size edge list compressed (gzip, bzip2, xz, zstd) against the
// decompressor alone plus `vkrb info` of the plain file.
//
//   bench_formats_bench [--data=DIR] [--out=FILE] [--json=FILE] [--nodes=N] [--edges=M]
//                       [--networkx-edges=K]   (NetworkX on a graph of K edges
//                                               and N*K/M nodes; 0 skips it)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if VEKRA_BENCH_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

#include "Figures.h"
#include "vekra/DataSet.h"
#include "vekra/DoubleProperty.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"
#include "vekra/StringProperty.h"

namespace {

struct Options {
  std::string data = "bench-data";
  std::string out = "formats-bench.md";
  unsigned long nodes = 1000000, edges = 10000000, networkxEdges = 1000000;
  std::string json;  // the figures, for bench/goals.py
};


struct Measure {
  bool ok = false;
  double seconds = 0;
  long peakKb = 0;
  std::string note;
};

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

double fileBytes(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : NAN;
}

// The figures of this run, written to --json=FILE: "<edges>.<format>.<who>.<what>".
vbench::Figures figures;

// One measurement's figures under key; input: the file it read (its size).
void record(const std::string& key, const Measure& m, const std::string& input = "") {
  if (!m.ok) {
    figures.set(key + ".failed", 1);
    return;
  }
  figures.set(key + ".seconds", m.seconds);
  figures.set(key + ".peak_bytes", m.peakKb * 1024.0);
  if (!input.empty()) figures.set(key + ".input_bytes", fileBytes(input));
}

// Runs body in a child; the child's own timing (written to a pipe) when it
// gives one, else the wall time around it; its peak memory from wait4.
template <class Body>
Measure inChild(Body body) {
  int fds[2];
  Measure m;
  if (pipe(fds) != 0) return m;
  std::cout.flush();
  const double start = now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string result = body();
    if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
    _exit(result.empty() ? 1 : 0);
  }
  close(fds[1]);
  std::string result;
  char buffer[256];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, got);
  close(fds[0]);
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  m.seconds = now() - start;
  m.peakKb = usage.ru_maxrss;
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::istringstream in(result);
  double own = 0;
  if (result != "-" && in >> own) m.seconds = own;
  std::getline(in, m.note);
  return m;
}

// Runs argv in a child process with its output captured, as inChild does;
// ownTiming: its output starts with the seconds it measured itself.
Measure command(const std::vector<std::string>& argv, bool ownTiming = true) {
  return inChild([&]() -> std::string {
    int fds[2];
    if (pipe(fds) != 0) return "";
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, got);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    return ownTiming ? out : "-";
  });
}

bool importFile(const std::string& plugin, const std::string& path, vkr::Graph& g, std::string& why) {
  vkr::DataSet params;
  params.set<std::string>("file::filename", path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(&g, &params, &progress);
  std::unique_ptr<vkr::Plugin> p(vkr::PluginLister::instance()->getPluginObject(plugin, &context));
  vkr::ImportModule* import = dynamic_cast<vkr::ImportModule*>(p.get());
  const bool ok = import && import->importGraph();
  why = progress.getError();
  return ok;
}

bool exportFile(const std::string& plugin, vkr::Graph& g, const std::string& path,
                const vkr::DataSet* params = nullptr) {
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(&g, const_cast<vkr::DataSet*>(params), &progress);
  std::unique_ptr<vkr::Plugin> p(vkr::PluginLister::instance()->getPluginObject(plugin, &context));
  vkr::ExportModule* exporter = dynamic_cast<vkr::ExportModule*>(p.get());
  std::ofstream out(path, std::ios::binary);
  return exporter && exporter->exportGraph(out) && out.good();
}

// The files of one size: a GraphML and a GML file with both attributes and
// node ids n0.. (the named ids most files have), and an edge list of the same
// edges (two columns, node ids 0..n-1), written once.
struct Files {
  std::string graphml, gml, edges;
};

void writeFiles(const Files& f, unsigned long nodes, unsigned long edges);

Files fileNames(const Options& o, unsigned long nodes, unsigned long edges) {
  Files f;
  const std::string stem = o.data + "/formats-named-" + std::to_string(nodes) + "-" + std::to_string(edges);
  f.graphml = stem + ".graphml";
  f.gml = stem + ".gml";
  f.edges = stem + ".edges";
  return f;
}

// Writes the files (in a child process, so that the memory the graph took
// does not count in the measurements that follow).
Files makeFiles(const Options& o, unsigned long nodes, unsigned long edges) {
  const Files f = fileNames(o, nodes, edges);
  if (exists(f.graphml) && exists(f.gml) && exists(f.edges)) return f;
  inChild([&]() -> std::string {
    writeFiles(f, nodes, edges);
    return "0";
  });
  return f;
}

// A seeded random graph with ids "n0".."n<n-1>", its two attributes, in all files.
void writeFiles(const Files& f, unsigned long nodes, unsigned long edges) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> ns;
  g->addNodes(static_cast<unsigned int>(nodes), ns);
  std::vector<std::pair<vkr::node, vkr::node>> ends(edges);
  unsigned long long x = 88172645463325252ull;
  auto next = [&x]() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (auto& e : ends) e = {vkr::node(next() % nodes), vkr::node(next() % nodes)};
  std::vector<vkr::edge> es;
  g->addEdges(ends, es);
  vkr::StringProperty* id = g->getLocalProperty<vkr::StringProperty>("id");
  vkr::DoubleProperty* score = g->getLocalProperty<vkr::DoubleProperty>("score");
  vkr::DoubleProperty* weight = g->getLocalProperty<vkr::DoubleProperty>("weight");
  for (unsigned long n = 0; n < nodes; ++n) {
    id->setNodeValue(vkr::node(n), "n" + std::to_string(n));
    score->setNodeValue(vkr::node(n), static_cast<double>(next() % 1000000) / 1000.0);
  }
  for (unsigned long e = 0; e < edges; ++e) weight->setEdgeValue(vkr::edge(e), static_cast<double>(next() % 10000) / 100.0);
  exportFile("GraphML Export", *g, f.graphml);
  exportFile("GML Export", *g, f.gml);
  std::FILE* out = std::fopen(f.edges.c_str(), "wb");
  for (const auto& e : ends) std::fprintf(out, "%u %u\n", e.first.id, e.second.id);
  std::fclose(out);
}

Measure ourImport(const std::string& plugin, const std::string& path) {
  return inChild([&]() -> std::string {
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    std::string why;
    const double start = now();
    if (!importFile(plugin, path, *g, why)) return "";
    return std::to_string(now() - start) + " " + std::to_string(g->numberOfEdges()) + " edges";
  });
}

Measure ourExport(const std::string& path, const std::string& target) {
  return inChild([&]() -> std::string {
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    std::string why;
    if (!importFile("GraphML Import", path, *g, why)) return "";
    const double start = now();
    if (!exportFile("GraphML Export", *g, target)) return "";
    const double seconds = now() - start;
    std::remove(target.c_str());
    return std::to_string(seconds);
  });
}

// libxml2's SAX2 push parser over the file, fed as the GraphML import feeds
// it, with callbacks that do nothing: the floor of any reader built on it.
Measure parseFloor(const std::string& path) {
#if VEKRA_BENCH_HAVE_LIBXML2
  return inChild([&]() -> std::string {
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                            const xmlChar**) {};
    sax.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
    sax.characters = [](void*, const xmlChar*, int) {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    std::vector<char> block(1 << 16);
    const double start = now();
    std::size_t got = std::fread(block.data(), 1, 4, f);
    xmlParserCtxtPtr c = xmlCreatePushParserCtxt(&sax, nullptr, block.data(), static_cast<int>(got), path.c_str());
    xmlCtxtUseOptions(c, XML_PARSE_NONET | XML_PARSE_NOWARNING);
    while ((got = std::fread(block.data(), 1, block.size(), f)) > 0) xmlParseChunk(c, block.data(), static_cast<int>(got), 0);
    xmlParseChunk(c, nullptr, 0, 1);
    const bool ok = c->wellFormed != 0;
    const double seconds = now() - start;
    xmlFreeParserCtxt(c);
    std::fclose(f);
    return ok ? std::to_string(seconds) : "";
  });
#else
  (void)path;
  return Measure();
#endif
}

// Inputs whose cost grows with one dimension of their shape, not with their
// bytes: nesting depth, attribute count, subgraph count. Each text has n of
// the dimension; the reader's time should grow as n (or n log n).
struct Shape {
  const char* what;
  const char* plugin;
  const char* extension;
  unsigned long most;  // the largest n measured
  std::string (*text)(unsigned long n);
};

std::string numbered(const char* before, const char* after, unsigned long n) {
  std::string out;
  for (unsigned long i = 0; i < n; ++i) out += before + std::to_string(i) + after;
  return out;
}

std::string repeated(const char* s, unsigned long n) {
  std::string out;
  for (unsigned long i = 0; i < n; ++i) out += s;
  return out;
}

const char GRAPHML_HEAD[] = "<?xml version=\"1.0\"?><graphml><graph id=\"g\" edgedefault=\"directed\">";
const char GRAPHML_TAIL[] = "</graph></graphml>\n";

const Shape SHAPES[] = {
    {"GraphML nodes holding graphs, nested n deep", "GraphML Import", "graphml", 100000,
     [](unsigned long n) {
       return GRAPHML_HEAD + numbered("<node id=\"n", "\"><graph>", n) + repeated("</graph></node>", n) + GRAPHML_TAIL;
     }},
    {"GraphML unknown element nested n deep", "GraphML Import", "graphml", 100000,
     [](unsigned long n) { return GRAPHML_HEAD + repeated("<x>", n) + repeated("</x>", n) + GRAPHML_TAIL; }},
    {"GraphML n sibling nested graphs", "GraphML Import", "graphml", 100000,
     [](unsigned long n) {
       std::string out = GRAPHML_HEAD;
       for (unsigned long i = 0; i < n; ++i)
         out += "<node id=\"h" + std::to_string(i) + "\"><graph><node id=\"m" + std::to_string(i) + "\"/></graph></node>";
       return out + GRAPHML_TAIL;
     }},
    {"GraphML n attribute names on one node", "GraphML Import", "graphml", 100000,
     [](unsigned long n) {
       return "<?xml version=\"1.0\"?><graphml>" + numbered("<key for=\"node\" attr.type=\"int\" id=\"k", "\"/>", n) +
              "<graph edgedefault=\"directed\"><node id=\"a\">" + numbered("<data key=\"k", "\">1</data>", n) +
              "</node>" + GRAPHML_TAIL;
     }},
    {"GML n attribute names on one node", "GML Import", "gml", 100000,
     [](unsigned long n) { return "graph [ node [ id 0\n" + numbered("a", " 1\n", n) + "] ]\n"; }},
    {"DOT n attribute names on one node", "DOT Import", "dot", 100000,
     [](unsigned long n) { return "graph { a [" + numbered("a", "=1,", n) + "b=1] }\n"; }},
    {"DOT n sibling subgraphs", "DOT Import", "dot", 100000,
     [](unsigned long n) { return "graph {\n" + numbered("subgraph s", " { x }\n", n) + "}\n"; }},
    // cgraph itself gives every level its descendants' nodes (n^2/2 members),
    // and its parser refuses nesting past about 2500 levels.
    {"DOT subgraphs nested n deep (cgraph: n^2/2 members, at most ~2500 deep)", "DOT Import", "dot", 1000,
     [](unsigned long n) {
       std::string out = "graph {\n";
       for (unsigned long i = 0; i < n; ++i) out += "subgraph s" + std::to_string(i) + " { n" + std::to_string(i) + "\n";
       return out + repeated("}", n) + "\n}\n";
     }},
};

Measure peer(const char* lib, const char* format, const std::string& path) {
  return command({VEKRA_BENCH_PYTHON, VEKRA_BENCH_FORMAT_SCRIPT, lib, format, path});
}

std::string cell(const Measure& m) {
  if (!m.ok) return "failed";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f s, %.0f MB", m.seconds, m.peakKb / 1024.0);
  return text;
}

std::string ratio(const Measure& peerRun, const Measure& ours) {
  if (!peerRun.ok || !ours.ok || ours.seconds <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1fx", peerRun.seconds / ours.seconds);
  return text;
}

// The newer formats at one size: each file written once by our writer from
// the GraphML file's graph, then read by our reader and by the fastest peer
// that reads it; and the edge list gzipped, read by us against `gzip -dc`
// and the plain import.
struct NewFormat {
  const char* name;
  const char* exporter;
  const char* importer;
  const char* extension;
  const char* lib;     // the peer's library, format_read.py names
  const char* format;
  const char* reader;  // the peer's reader, as the table shows it
};
const NewFormat NEW_FORMATS[] = {
    {"Matrix Market", "Matrix Market Export", "Matrix Market Import", ".mtx", "scipy", "mtx", "SciPy mmread"},
    // python-igraph refuses the node attribute the graph has ("score"): NetworkX reads it.
    {"Pajek", "Pajek Export", "Pajek Import", ".net", "networkx", "pajek", "NetworkX read_pajek"},
    {"GEXF", "GEXF Export", "GEXF Import", ".gexf", "networkx", "gexf", "NetworkX read_gexf"},
    {"node-link JSON", "Node-Link Export", "Node-Link Import", ".json", "networkx", "node-link",
     "NetworkX node_link_graph"},
    {"sparse6", "sparse6 Export", "sparse6 Import", ".s6", "networkx", "sparse6", "NetworkX read_sparse6"},
};

void newFormatRows(const Files& f, const std::string& size, std::ostringstream& table) {
  for (const NewFormat& nf : NEW_FORMATS) {
    if (!vkr::PluginLister::instance()->pluginExists(nf.importer)) continue;
    const std::string file = f.graphml.substr(0, f.graphml.size() - 8) + nf.extension;
    if (!exists(file))
      inChild([&]() -> std::string {
        std::unique_ptr<vkr::Graph> g(vkr::newGraph());
        std::string why;
        return importFile("GraphML Import", f.graphml, *g, why) && exportFile(nf.exporter, *g, file) ? "0" : "";
      });
    const Measure ours = ourImport(nf.importer, file);
    const Measure theirs = peer(nf.lib, nf.format, file);
    table << "| " << size << " | " << nf.name << " import | " << cell(ours) << " | " << nf.reader << " " << cell(theirs)
          << " | " << ratio(theirs, ours) << " |\n";
  }
  const std::string gz = f.edges + ".gz";
  if (!exists(gz)) command({"/bin/sh", "-c", "gzip -c '" + f.edges + "' > '" + gz + "'"}, false);
  const Measure plain = ourImport("Edge List Import", f.edges);
  const Measure packed = ourImport("Edge List Import", gz);
  const Measure gunzip = command({"/bin/sh", "-c", "gzip -dc '" + gz + "' > /dev/null"}, false);
  table << "| " << size << " | edge list .gz import | " << cell(packed) << " | `gzip -dc` " << cell(gunzip)
        << " + plain import " << cell(plain) << " | ours / (both): "
        << (packed.ok && plain.ok && gunzip.ok ? std::to_string(packed.seconds / (plain.seconds + gunzip.seconds)).substr(0, 4) + "x"
                                               : "-")
        << " |\n";
}

// Every writer at one size against the fastest peer that writes the format,
// and every reader's peak memory against the VKRB import of the same graph.
struct PeerWriter {
  const char* lib;  // format_write.py's names
  const char* format;
  const char* label;
};
struct Written {
  const char* name;
  const char* exporter;
  const char* importer;
  const char* extension;  // "/" for a folder of tables
  std::vector<PeerWriter> peers;
};
// graph6 is left out: it is dense (n^2/2 bits), 833 MB for the 100000 nodes of
// the 1M-edge graph.
const Written WRITTEN[] = {
    {"GraphML", "GraphML Export", "GraphML Import", ".graphml",
     {{"networkx", "graphml", "NetworkX write_graphml"}, {"igraph", "graphml", "igraph write_graphml"}}},
    {"GML", "GML Export", "GML Import", ".gml",
     {{"networkx", "gml", "NetworkX write_gml"}, {"igraph", "gml", "igraph write_gml"}}},
    {"DOT", "DOT Export", "DOT Import", ".dot", {{"igraph", "dot", "igraph write_dot"}}},
    {"GEXF", "GEXF Export", "GEXF Import", ".gexf", {{"networkx", "gexf", "NetworkX write_gexf"}}},
    {"Pajek", "Pajek Export", "Pajek Import", ".net",
     {{"networkx", "pajek", "NetworkX write_pajek"}, {"igraph", "pajek", "igraph write_pajek"}}},
    {"sparse6", "sparse6 Export", "sparse6 Import", ".s6", {{"networkx", "sparse6", "NetworkX write_sparse6"}}},
    {"Matrix Market", "Matrix Market Export", "Matrix Market Import", ".mtx", {{"scipy", "mtx", "SciPy mmwrite"}}},
    {"node-link JSON", "Node-Link Export", "Node-Link Import", ".json",
     {{"networkx", "node-link", "NetworkX node_link_data + json.dump"}}},
    {"csv-tables", "CSV Tables Export", "CSV Tables Import", "/", {{"pandas", "csv-tables", "pandas to_csv"}}},
    {"edge list", "Edge List Export", "Edge List Import", ".edges",
     {{"networkx", "edgelist", "NetworkX write_edgelist"}, {"igraph", "edgelist", "igraph write_edgelist"}}},
};

// Writes g in the format to path (for csv-tables: the folder's tables).
bool writeFormat(const Written& w, vkr::Graph& g, const std::string& path) {
  if (std::string(w.extension) != "/") return exportFile(w.exporter, g, path);
  mkdir(path.c_str(), 0755);
  for (const char* table : {"nodes", "edges", "metadata"}) {
    vkr::DataSet params;
    params.set<std::string>("tables::table", table);
    const std::string file = path + "/" + table + (std::string(table) == "metadata" ? ".json" : ".csv");
    if (!exportFile(w.exporter, g, file, &params)) return false;
  }
  return true;
}

std::string megabytes(double kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f MB", kb / 1024.0);
  return text;
}

void writerRows(const Options& o, const Files& f, unsigned long nodes, unsigned long edges, std::ostringstream& table) {
  const std::string size = std::to_string(edges);
  const std::string vkrb = f.graphml.substr(0, f.graphml.size() - 8) + ".vkrb";
  if (!exists(vkrb))
    inChild([&]() -> std::string {
      std::unique_ptr<vkr::Graph> g(vkr::newGraph());
      std::string why;
      return importFile("GraphML Import", f.graphml, *g, why) && exportFile("VKRB Export", *g, vkrb) ? "0" : "";
    });
  const Measure vkrbIn = ourImport("VKRB Import", vkrb);
  // The forked child's own memory before it reads anything: subtracted from
  // both peaks of the memory ratio.
  const Measure idle = inChild([]() -> std::string { return "0"; });
  record(size + ".vkrb.ours", vkrbIn, vkrb);
  record(size + ".idle_child", idle);
  // Each row goes to table and, as soon as it is measured, to standard output.
  auto emit = [&table](const std::string& text) {
    table << text;
    std::cout << text << std::flush;
  };
  emit("\n| format (" + std::to_string(nodes) + " nodes, " + std::to_string(edges) +
       " edges) | our writer | fastest peer writer | peer / ours | our reader | reader peak / VKRB import peak |\n"
       "|---|---|---|---|---|---|\n");
  for (const Written& w : WRITTEN) {
    if (!vkr::PluginLister::instance()->pluginExists(w.exporter)) continue;
    const std::string out = o.data + "/written-" + size + (std::string(w.extension) == "/" ? ".tables" : w.extension);
    const Measure ours = inChild([&]() -> std::string {
      std::unique_ptr<vkr::Graph> g(vkr::newGraph());
      std::string why;
      if (!importFile("VKRB Import", vkrb, *g, why)) return "";
      const double start = now();
      if (!writeFormat(w, *g, out)) return "";
      return std::to_string(now() - start);
    });
    std::string name = w.name;
    for (char& c : name)
      if (c == ' ') c = '_';
    const std::string key = size + ".write." + name;
    Measure best;
    const char* bestLabel = "";
    for (const PeerWriter& p : w.peers) {
      const std::string peerOut = o.data + "/peer-written-" + size + "." + p.lib + "." + p.format;
      const Measure m = command({VEKRA_BENCH_PYTHON, VEKRA_BENCH_WRITE_SCRIPT, p.lib, p.format, f.edges,
                                 std::to_string(nodes), peerOut});
      command({"/bin/rm", "-rf", peerOut}, false);
      record(key + "." + p.lib, m);
      if (m.ok && (!best.ok || m.seconds < best.seconds)) {
        best = m;
        bestLabel = p.label;
      }
    }
    const Measure reader = ourImport(w.importer, out);
    record(key + ".ours", ours);
    record(key + ".best_peer", best);
    record(size + ".read." + name + ".ours", reader);
    const double memory = (reader.peakKb - idle.peakKb) / double(vkrbIn.peakKb - idle.peakKb);
    emit("| " + std::string(w.name) + " | " + cell(ours) + " | " +
         (best.ok ? std::string(bestLabel) + " " + cell(best) : "failed") + " | " + ratio(best, ours) + " | " +
         cell(reader) + " | " +
         (reader.ok && vkrbIn.ok ? megabytes(reader.peakKb - idle.peakKb) + " / " +
                                       megabytes(vkrbIn.peakKb - idle.peakKb) + " = " +
                                       std::to_string(memory).substr(0, 4) + "x"
                                 : "-") +
         " |\n");
  }
  emit("\nThe VKRB import of the same graph: " + cell(vkrbIn) + "; a forked child that reads nothing: " +
       megabytes(idle.peakKb) + ", subtracted from both peaks.\n");
}

// A compressed edge list read by `vkrb info` against the decompressor's own
// time plus `vkrb info` of the plain file, all whole processes.
struct Compressor {
  const char* suffix;
  const char* tool;      // its path
  const char* compress;  // its options for writing
};
const Compressor COMPRESSORS[] = {
    {".gz", "/usr/bin/gzip", "-c"},
    {".bz2", "/usr/bin/bzip2", "-c"},
    {".xz", "/usr/bin/xz", "-c -T4 -3"},
    {".zst", "/usr/bin/zstd", "-q -c"},
};

void compressedRows(const Files& f, unsigned long edges, std::ostringstream& table) {
  const Measure plain = command({VEKRA_BENCH_VKRB, "info", f.edges}, false);
  record(std::to_string(edges) + ".compressed.plain", plain, f.edges);
  table << "\n| edge list, " << edges << " edges | `vkrb info` of the compressed file | decompressor to /dev/null | `vkrb info` of the plain file | ours / (both) |\n"
        << "|---|---|---|---|---|\n";
  for (const Compressor& c : COMPRESSORS) {
    if (!exists(c.tool)) {
      table << "| " << c.suffix << " | " << c.tool << " not installed | | | |\n";
      continue;
    }
    const std::string packed = f.edges + c.suffix;
    if (!exists(packed))
      command({"/bin/sh", "-c", std::string(c.tool) + " " + c.compress + " '" + f.edges + "' > '" + packed + ".part' && mv '" +
                                    packed + ".part' '" + packed + "'"},
              false);
    const Measure ours = command({VEKRA_BENCH_VKRB, "info", packed}, false);
    const Measure tool = command({"/bin/sh", "-c", std::string("exec ") + c.tool + " -dc '" + packed + "' > /dev/null"}, false);
    const std::string key = std::to_string(edges) + ".compressed." + (c.suffix + 1);
    record(key + ".ours", ours, packed);
    record(key + ".tool", tool, packed);
    table << "| " << c.suffix << " | " << cell(ours) << " | " << cell(tool) << " | " << cell(plain) << " | "
          << (ours.ok && tool.ok && plain.ok ? std::to_string(ours.seconds / (tool.seconds + plain.seconds)).substr(0, 4) + "x"
                                             : "-")
          << " |\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* key) { return a.compare(0, std::strlen(key), key) == 0 ? a.substr(std::strlen(key)) : std::string(); };
    if (!value("--data=").empty()) o.data = value("--data=");
    else if (!value("--out=").empty()) o.out = value("--out=");
    else if (!value("--nodes=").empty()) o.nodes = std::stoul(value("--nodes="));
    else if (!value("--edges=").empty()) o.edges = std::stoul(value("--edges="));
    else if (!value("--networkx-edges=").empty()) o.networkxEdges = std::stoul(value("--networkx-edges="));
    else if (!value("--json=").empty()) o.json = value("--json=");
    else {
      std::cerr << "usage: bench_formats_bench [--data=DIR] [--out=FILE] [--json=FILE] [--nodes=N] [--edges=M] [--networkx-edges=K]\n";
      return 2;
    }
  }
  if (o.nodes == 0 || o.edges == 0) return 2;
  mkdir(o.data.c_str(), 0755);
  std::vector<std::string> errors;
  vkr::loadPluginsFromDir(VEKRA_BENCH_PLUGIN_DIR, errors);
  if (!vkr::PluginLister::instance()->pluginExists("GraphML Import")) {
    std::cerr << "bench_formats_bench: the GraphML plugins are not built\n";
    return 1;
  }
  std::ostringstream table;
  std::size_t printed = 0;  // how much of table is on standard output
  auto sizeRows = [&](unsigned long nodes, unsigned long edges, bool withIgraph, bool withNetworkx) {
    const Files f = makeFiles(o, nodes, edges);
    const Measure gmlIn = ourImport("GraphML Import", f.graphml);
    const Measure gmlOut = ourExport(f.graphml, f.graphml + ".out");
    const Measure floor = parseFloor(f.graphml);
    const Measure elIn = ourImport("Edge List Import", f.edges);
    const Measure wc = command({"/usr/bin/wc", "-l", f.edges}, false);
    const Measure gmlTextIn = ourImport("GML Import", f.gml);
    const std::string size = std::to_string(nodes) + " nodes, " + std::to_string(edges) + " edges";
    const std::string key = std::to_string(edges) + ".";
    record(key + "graphml.ours", gmlIn, f.graphml);
    record(key + "graphml.libxml2_sax", floor, f.graphml);
    record(key + "edgelist.ours", elIn, f.edges);
    record(key + "edgelist.wc", wc, f.edges);
    record(key + "gml.ours", gmlTextIn, f.gml);
    // The two peer columns of one row: the peer's reader on file, or blanks.
    auto peerCells = [&](bool run, const char* lib, const char* format, const char* reader, const std::string& file,
                         const Measure& ours) {
      if (!run) {
        table << " | | ";
        return Measure();
      }
      const Measure m = peer(lib, format, file);
      record(std::to_string(edges) + "." + format + "." + lib, m, file);
      table << " | " << reader << " " << cell(m) << " | " << ratio(m, ours);
      return m;
    };
    table << "| " << size << " | GraphML import (ids n0..) | " << cell(gmlIn);
    const Measure igraphGml = peerCells(withIgraph, "igraph", "graphml", "igraph Read_GraphML", f.graphml, gmlIn);
    const Measure networkxGml = peerCells(withNetworkx, "networkx", "graphml", "NetworkX read_graphml", f.graphml, gmlIn);
    table << " |\n| " << size << " | libxml2 SAX2 parse alone (callbacks doing nothing) | " << cell(floor) << " | | "
          << (withIgraph ? "igraph / it: " + ratio(igraphGml, floor) : "") << " | | "
          << (withNetworkx ? "NetworkX / it: " + ratio(networkxGml, floor) : "") << " |\n";
    table << "| " << size << " | GraphML export | " << cell(gmlOut) << " | | | | |\n";
    table << "| " << size << " | edge-list import | " << cell(elIn);
    peerCells(withIgraph, "igraph", "edgelist", "igraph Read_Edgelist", f.edges, elIn);
    peerCells(withNetworkx, "networkx", "edgelist", "NetworkX read_edgelist", f.edges, elIn);
    table << " |\n| " << size << " | `wc -l` of the edge list | " << cell(wc) << " | ours / wc: "
          << (wc.ok && elIn.ok && wc.seconds > 0 ? std::to_string(elIn.seconds / wc.seconds).substr(0, 4) + "x" : "-")
          << " | | | |\n";
    table << "| " << size << " | GML import (ids n0..) | " << cell(gmlTextIn) << " | "
          << (gmlTextIn.ok ? std::to_string(static_cast<int>(fileBytes(f.gml) / 1e6 / gmlTextIn.seconds)) + " MB/s" : "-")
          << " | | | |\n";
    const std::string all = table.str();
    std::cout << all.substr(printed) << std::flush;  // the rows not printed yet
    printed = all.size();
  };
  table << "| graph | what | ours (time, peak memory) | python-igraph | igraph / ours | NetworkX | NetworkX / ours |\n"
        << "|---|---|---|---|---|---|---|\n";
  const bool networkxAtFullSize = o.networkxEdges >= o.edges;
  sizeRows(o.nodes, o.edges, true, networkxAtFullSize);
  if (!networkxAtFullSize && o.networkxEdges > 0) {
    const unsigned long nodes = std::max(1ul, o.nodes * o.networkxEdges / o.edges);
    sizeRows(nodes, o.networkxEdges, false, true);
  }
  {
    // The newer formats at the size NetworkX reads (1M edges by default).
    const unsigned long edges = o.networkxEdges > 0 ? o.networkxEdges : o.edges;
    const unsigned long nodes = std::max(1ul, o.nodes * edges / o.edges);
    const Files f = makeFiles(o, nodes, edges);
    std::ostringstream rows;
    rows << "\n| graph | what | ours (time, peak memory) | fastest peer | peer / ours |\n|---|---|---|---|---|\n";
    newFormatRows(f, std::to_string(nodes) + " nodes, " + std::to_string(edges) + " edges", rows);
    std::cout << rows.str() << std::flush;
    table << rows.str();
    rows.str("");
    writerRows(o, f, nodes, edges, table);
    compressedRows(makeFiles(o, o.nodes, o.edges), o.edges, rows);
    table << rows.str();
    std::cout << rows.str() << std::flush;
  }
  // One row per shape and size: ours only (the peers are not the question).
  std::ostringstream rows;  // the shapes' table head, printed with the first row
  table << "\n| input shape | n = 1000 | n = 10000 | n = 100000 |\n|---|---|---|---|\n";
  rows << "\n| input shape | n = 1000 | n = 10000 | n = 100000 |\n|---|---|---|---|\n";
  for (const Shape& shape : SHAPES) {
    if (!vkr::PluginLister::instance()->pluginExists(shape.plugin)) continue;
    std::ostringstream row;
    row << "| " << shape.what;
    for (unsigned long n = 1000; n <= 100000; n *= 10) {
      if (n > shape.most) {
        row << " | -";
        continue;
      }
      const std::string path = o.data + "/shape-" + std::to_string(&shape - SHAPES) + "-" + std::to_string(n) + "." +
                               shape.extension;
      if (!exists(path)) std::ofstream(path, std::ios::binary) << shape.text(n);
      row << " | " << cell(ourImport(shape.plugin, path));
    }
    row << " |\n";
    std::cout << rows.str() << row.str() << std::flush;
    rows.str("");
    table << row.str();
  }
  std::ofstream(o.out) << table.str();
  if (!o.json.empty() && !figures.write(o.json)) return 1;
  return 0;
}
