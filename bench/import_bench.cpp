// bench_import_bench: the VKRB import against its floors and its peers.
//
// On seeded synthetic graphs of 1 and 10 million edges (a structure file and a
// rich file of each, written by the export module; see import/Synthetic.h) it
// measures, each case in a child process of its own (peak memory per case):
//   - the I/O floor, the construction floor and the construction + CSR floor
//     (import/Floor.h);
//   - our import through the real path: the module loaded with dlopen from the
//     build's plugin folder, the registry's factory, importGraph (in process,
//     timed from the new graph to importGraph's return), also followed by a
//     CSR adjacency built through the Graph interface;
//   - the page floors: the file's bytes written into fresh anonymous memory
//     with transparent huge pages requested, and refused;
//   - `vkrb info FILE` and, for rich files, `vkrb dump FILE` as whole processes;
//   - `vkrb info` of the structure graph's text edge list, ids 0.. and n0..;
//   - `vkrb convert` of a 100M-edge flat file (the structure graph without
//     its subgraphs, which an edge list cannot hold) to .edges.gz under
//     --max-memory 256M, once, as a whole process;
//   - the peers on the structure graph: igraph_create from the file's edge
//     records, igraph_read_graph_edgelist from a text edge list, and
//     NetworkX's pickle.load (1M edges only unless --nx-10m).
// Google Benchmark runs the cases (manual time: the child's own timing of the
// work, or the parent's wall time for whole processes), round after round so
// that every case samples the same stretch of the machine's load; the program
// then prints one table of medians with rates, peak memory and ratios,
// followed by the targets of the import with their figures.
//
// Options (besides Google Benchmark's): --data=DIR (generated files, kept
// between runs), --sizes=1,10 (millions of edges), --runs=N (repetitions of
// the fast cases; slow ones use fewer), --out=FILE (the report, also written
// there), --nx-10m, --no-peers, --json=FILE (the figures, for bench/goals.py),
// --no-100m (skips the streaming convert of a 100M-edge file, written once
// into the data folder), --linear-50m (the structure import and the edge
// lists at 50M edges too, for the linearity line).
#include <benchmark/benchmark.h>
#include <igraph.h>
#include <fcntl.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Figures.h"
#include "import/Floor.h"
#include "import/Process.h"
#include "import/Synthetic.h"
#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"
#include "vekra/VectorProperties.h"

#ifndef VEKRA_BENCH_PLUGIN_DIR
#error "VEKRA_BENCH_PLUGIN_DIR must name the build's plugin folder"
#endif

namespace {

using vbench::ChildRun;

// The seed is not part of a data file's name, so changing it leaves the kept files of the old seed
// in use until DATA_VERSION changes too.
const uint64_t SEED = 20120713;
// Bumped whenever the synthetic graphs change, so stale files are rebuilt.
const char* const DATA_VERSION = "v1";

// ============================================================ child side

// The resident memory of the child right before its measured work.
uint64_t baselineRss = 0;
// Runs after setup and just before the clock starts. What a child loads before this call counts as
// process baseline, and what it allocates later counts as the cost of the case.
void markBaseline() { baselineRss = vbench::procStatusBytes("VmRSS"); }

// Prints the measurement words every child reports.
void report(double seconds, const std::string& extra) {
  // Space-separated key=value words. The parent looks them up by name: runCase reads the time key
  // and baseline_rss, and the tables read edges, values, bytes and graph_bytes, so renaming a word
  // here or in an extra string needs the same change there.
  std::printf("seconds=%.9f baseline_rss=%llu hwm=%llu %s\n", seconds,
              static_cast<unsigned long long>(baselineRss),
              static_cast<unsigned long long>(vbench::procStatusBytes("VmHWM")), extra.c_str());
}

// The module from the build's plugin folder; VEKRA_BENCH_MODULE names another
// build of it (for comparing two versions of the module on the same files).
bool loadModule() {
  // Must succeed before the registry is asked for a plugin by name; childGenerate and childImport
  // both call it first and give up with exit code 1 when it fails.
  std::string why;
  const char* other = std::getenv("VEKRA_BENCH_MODULE");
  const std::string path = other != nullptr
                               ? std::string(other)
                               : std::string(VEKRA_BENCH_PLUGIN_DIR) + "/libvkrbimport.so";
  if (!vkr::loadPluginLibrary(path, why)) {
    std::fprintf(stderr, "bench: cannot load %s: %s\n", path.c_str(), why.c_str());
    return false;
  }
  return true;
}

// The import's real path: factory from the registry, then importGraph.
bool importFile(const std::string& path, vkr::Graph* graph) {
  // Parameters and progress are declared before the context, which receives their addresses, and
  // the plugin comes last. Destruction runs in reverse, so the plugin goes before the context and
  // the context before the objects it was given.
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(graph, &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(
      vkr::PluginLister::instance()->getPluginObject("VKRB Import", &context));
  auto* import = dynamic_cast<vkr::ImportModule*>(plugin.get());
  // One test covers two failures: dynamic_cast of a null pointer gives null, so an unregistered
  // name and a plugin of another type both end here.
  if (import == nullptr) {
    std::fprintf(stderr, "bench: no \"VKRB Import\" plugin\n");
    return false;
  }
  if (!import->importGraph()) {
    std::fprintf(stderr, "bench: import of %s failed: %s\n", path.c_str(),
                 progress.error().c_str());
    return false;
  }
  return true;
}

// The amplification file: one node whose vector<string> value holds count
// empty strings (4 bytes each in the file, the length alone).
vkr::Graph* buildEmptyStrings(unsigned int count) {
  // The caller takes ownership of the returned graph; childGenerate puts it in a unique_ptr.
  vkr::Graph* g = vkr::newGraph();
  std::vector<vkr::node> added;
  g->addNodes(1, added);
  std::vector<std::string> strings(count);
  g->getLocalProperty<vkr::StringVectorProperty>("strings")->setNodeValue(added[0], strings);
  return g;
}

int childGenerate(const std::string& kind, unsigned int edges, const std::string& out,
                  const std::string& edgeList) {
  if (!loadModule()) return 1;
  std::unique_ptr<vkr::Graph> g(kind == "strings" ? buildEmptyStrings(edges)
                                                  : vbench::buildSynthetic(edges, kind == "rich", SEED, kind != "flat"));
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(g.get(), nullptr, &progress);
  std::unique_ptr<vkr::Plugin> plugin(
      vkr::PluginLister::instance()->getPluginObject("VKRB Export", &context));
  auto* exporter = dynamic_cast<vkr::ExportModule*>(plugin.get());
  if (exporter == nullptr) {
    std::fprintf(stderr, "bench: no \"VKRB Export\" plugin\n");
    return 1;
  }
  const std::string temporary = out + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!exporter->exportGraph(file) || !file.flush()) {
      std::fprintf(stderr, "bench: export failed: %s\n", progress.error().c_str());
      return 1;
    }
  }
  if (!edgeList.empty() && !vbench::writeEdgeList(*g, edgeList)) return 1;
  if (std::rename(temporary.c_str(), out.c_str()) != 0) return 1;
  std::printf("ok=1\n");
  return 0;
}

// Times a plain read of the file's bytes with no graph built from them. A negative byte count
// means the read failed, and the child then exits with 1 without printing a measurement.
int childIo(const std::string& path) {
  markBaseline();
  const double start = vbench::now();
  const int64_t bytes = vbench::readAllBytes(path);
  const double seconds = vbench::now() - start;
  if (bytes < 0) return 1;
  report(seconds, "bytes=" + std::to_string(bytes));
  return 0;
}

// The page floors: as many bytes as the file holds, in fresh anonymous memory
// with transparent huge pages requested (huge) or refused, every byte
// written. What the system gave is reported: huge_bytes, the AnonHugePages of
// the process afterwards.
int childPageFill(const std::string& path, bool huge) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || st.st_size <= 0) return 1;
  const size_t bytes = static_cast<size_t>(st.st_size);
  markBaseline();
  const double start = vbench::now();
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return 1;
  const bool advised = madvise(memory, bytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE) == 0;
  std::memset(memory, 0x5a, bytes);
  benchmark::DoNotOptimize(memory);
  benchmark::ClobberMemory();
  const double seconds = vbench::now() - start;
  uint64_t hugeBytes = 0;
  std::ifstream rollup("/proc/self/smaps_rollup");
  for (std::string line; std::getline(rollup, line);)
    if (line.rfind("AnonHugePages:", 0) == 0) hugeBytes = std::strtoull(line.c_str() + 14, nullptr, 10) * 1024;
  munmap(memory, bytes);
  report(seconds, "bytes=" + std::to_string(bytes) + " huge_bytes=" + std::to_string(hugeBytes) +
                      " advised=" + (advised ? "1" : "0"));
  return 0;
}

// Reads the file into flat arrays and, if asked, adds a CSR adjacency within the same timing. The
// floor-csr figure is therefore the sum of both steps and can be set directly against import-csr.
int childFloor(const std::string& path, bool csr) {
  markBaseline();
  const double start = vbench::now();
  // Declared after the clock starts, so growing its arrays is part of the measured time, as
  // filling the new graph is in childImport.
  vbench::FlatGraph g;
  if (!vbench::readFlat(path, g)) return 1;
  vbench::Csr adjacency;
  // The edges already lie contiguous in memory, so the callback hands out a pointer into them and
  // can ignore the block length. childImport has to copy each block instead.
  if (csr)
    vbench::buildCsr(
        g.nodes, static_cast<uint32_t>(g.edges.size()),
        [&](uint32_t first, uint32_t) { return &g.edges[first]; }, adjacency);
  const double seconds = vbench::now() - start;
  // Makes the compiler treat the adjacency as used, so that it cannot drop the construction as
  // dead work. Without a CSR the vector is just empty.
  benchmark::DoNotOptimize(adjacency.targets.data());
  // Counted after the clock has stopped. These words also serve other rows: printTable takes the
  // edge and value counts for its rates from here, and the memory targets divide by graph_bytes.
  report(seconds, "edges=" + std::to_string(g.edges.size()) +
                      " values=" + std::to_string(g.valueRecords) +
                      " graph_bytes=" + std::to_string(vbench::graphBytes(g)));
  return 0;
}

int childImport(const std::string& path, bool csr) {
  // The module is loaded before the baseline and the clock, so neither its pages nor its loading
  // time is charged to the import.
  if (!loadModule()) return 1;
  markBaseline();
  const double start = vbench::now();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  if (!importFile(path, g.get())) return 1;
  vbench::Csr adjacency;
  if (csr) {
    // The ends through the graph's interface, a block per call (copyEnds);
    // one virtual ends() call per edge would cost more than the CSR itself,
    // since the call stalls the out-of-order window of these scattered loops.
    const vkr::Graph& graph = *g;
    // Declared outside the callback and reused, so after the first full block a resize needs no
    // new allocation. The pointer handed to buildCsr stays valid until the next block is
    // requested.
    std::vector<std::pair<vkr::node, vkr::node>> block;
    vbench::buildCsr(
        graph.numberOfNodes(), graph.numberOfEdges(),
        [&](uint32_t first, uint32_t n) {
          block.resize(n);
          graph.copyEnds(first, n, block.data());
          return block.data();
        },
        adjacency);
  }
  const double seconds = vbench::now() - start;
  benchmark::DoNotOptimize(adjacency.targets.data());
  report(seconds, "nodes=" + std::to_string(g->numberOfNodes()) +
                      " edges=" + std::to_string(g->numberOfEdges()));
  // The graph's destruction is not part of the case.
  std::fflush(stdout);
  // _exit skips destructors and does not flush stdio, which is why the fflush must come first;
  // without it the measurement line could be lost when standard output is a pipe.
  _exit(0);
}

// For setup and construction calls whose failure leaves nothing to measure. Exit code 1 makes the
// parent mark the case as failed.
void igraphOrDie(igraph_error_t status) {
  if (status != IGRAPH_SUCCESS) {
    std::fprintf(stderr, "bench: igraph error %d\n", static_cast<int>(status));
    std::exit(1);
  }
}

// One run yields two figures: seconds covers reading plus igraph_create, and create_seconds covers
// igraph_create alone. registerCases lists this command twice with different time keys, so each of
// those rows still comes from runs of its own.
int childIgraphCreate(const std::string& path) {
  markBaseline();
  const double start = vbench::now();
  vbench::FileReader in(path);
  // Four 32-bit words open the file; the third is the node count and the fourth the edge count.
  // The edge records follow directly, two 32-bit node numbers each.
  uint32_t header[4];
  if (!in.good() || !in.read(header, sizeof(header))) return 1;
  const uint32_t nodes = header[2], edges = header[3];
  igraph_vector_int_t ends;
  // The count is converted to igraph's integer type before it is doubled, so the product is not
  // computed in 32-bit unsigned arithmetic, which would wrap from 2^31 edges on.
  igraphOrDie(igraph_vector_int_init(&ends, 2 * igraph_integer_t(edges)));
  std::vector<uint32_t> block(2 * vbench::BLOCK_RECORDS);
  igraph_integer_t* out = VECTOR(ends);
  // Reads full blocks and then a shorter last one. With blocks of 1000 records, 2500 edges would
  // take three reads of 1000, 1000 and 500 records, that is 8000, 8000 and 4000 bytes.
  for (uint32_t left = edges; left > 0;) {
    const uint32_t n = std::min(left, vbench::BLOCK_RECORDS);
    if (!in.read(block.data(), size_t(n) * 8)) return 1;
    // Copied one by one because igraph's integer type can be wider than the file's 32-bit numbers,
    // so the records cannot simply be read into its vector.
    for (uint32_t k = 0; k < 2 * n; ++k) *out++ = block[k];
    left -= n;
  }
  // Splits the two phases: everything before this point is reading and widening, everything after
  // it is igraph's own work.
  const double created = vbench::now();
  igraph_t g;
  igraphOrDie(igraph_create(&g, &ends, nodes, IGRAPH_DIRECTED));
  const double end = vbench::now();
  report(end - start, "create_seconds=" + std::to_string(end - created) +
                          " nodes=" + std::to_string(igraph_vcount(&g)) +
                          " edges=" + std::to_string(igraph_ecount(&g)));
  std::fflush(stdout);
  _exit(0);
}

// The node count is passed in because a text edge list names just the nodes that have edges.
// Isolated nodes with the highest numbers would otherwise be missing from igraph's graph.
int childIgraphEdgeList(const std::string& path, unsigned int nodes) {
  markBaseline();
  const double start = vbench::now();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 1;
  igraph_t g;
  igraphOrDie(igraph_read_graph_edgelist(&g, f, nodes, IGRAPH_DIRECTED));
  const double seconds = vbench::now() - start;
  std::fclose(f);
  report(seconds, "nodes=" + std::to_string(igraph_vcount(&g)) +
                      " edges=" + std::to_string(igraph_ecount(&g)));
  std::fflush(stdout);
  _exit(0);
}

// The floor of every JSON path: RapidJSON's reader over the mapped file with
// a handler that does nothing (default flags: numbers become doubles).
int childNullSax(const std::string& path) {
  markBaseline();
  const double start = vbench::now();
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat st;
  // An empty file is refused here because mmap rejects a length of zero.
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) return 1;
  const size_t size = static_cast<size_t>(st.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping keeps its own reference to the file, so the descriptor can be closed at once,
  // before the result of mmap is even tested.
  close(fd);
  if (map == MAP_FAILED) return 1;
  madvise(map, size, MADV_SEQUENTIAL);
  // The stream is given the length, so the parser stops at the end of the mapping and the file
  // needs no terminating zero byte.
  rapidjson::MemoryStream in(static_cast<const char*>(map), size);
  rapidjson::BaseReaderHandler<> handler;
  rapidjson::Reader reader;
  // The mapping is filled lazily, so this step pays for the page faults as well as the parsing;
  // both belong to the measured time. Unmapping comes after the clock has stopped.
  const bool ok = !reader.Parse(in, handler).IsError();
  const double seconds = vbench::now() - start;
  munmap(map, size);
  if (!ok) return 1;
  report(seconds, "bytes=" + std::to_string(size));
  return 0;
}

int childMain(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[2] : "";
  if (mode == "generate" && argc >= 6)
    return childGenerate(argv[3], static_cast<unsigned int>(std::stoul(argv[4])), argv[5],
                         argc > 6 ? argv[6] : "");
  if (mode == "io" && argc == 4) return childIo(argv[3]);
  if (mode == "null-sax" && argc == 4) return childNullSax(argv[3]);
  if (mode == "huge-fill" && argc == 4) return childPageFill(argv[3], true);
  if (mode == "page-fill" && argc == 4) return childPageFill(argv[3], false);
  if (mode == "floor" && argc == 4) return childFloor(argv[3], false);
  if (mode == "floor-csr" && argc == 4) return childFloor(argv[3], true);
  if (mode == "import" && argc == 4) return childImport(argv[3], false);
  if (mode == "import-csr" && argc == 4) return childImport(argv[3], true);
  if (mode == "igraph-create" && argc == 4) return childIgraphCreate(argv[3]);
  if (mode == "igraph-edgelist" && argc == 5)
    return childIgraphEdgeList(argv[3], static_cast<unsigned int>(std::stoul(argv[4])));
  std::fprintf(stderr, "bench: bad child command\n");
  return 2;
}

// ============================================================ parent side

struct Options {
  std::string dataDir = "bench-data";
  std::string out;                         // also write the report here
  std::vector<unsigned int> sizes{1, 10};  // millions of edges
  int runs = 7;
  bool nx10m = false;
  bool peers = true;
  std::string json;         // the figures for goals.py
  bool stream100m = true;   // the streaming convert of a 100M-edge file
  bool linear50m = false;   // the structure and edge-list imports at 50M as well
};

// The size of the streaming convert's file, and of the linearity's extra
// point, in millions of edges.
const unsigned int STREAM_MILLIONS = 100, LINEAR_MILLIONS = 50;

// The running program, for its children: /proc/self/exe names the running
// image even when a rebuild has replaced the file meanwhile.
std::string selfPath() { return "/proc/self/exe"; }

// True for anything stat can reach, directories included; prepareData uses it both for the data
// folder and for the files in it.
bool exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0;
}

std::string streamOutput(const Options& o) { return o.dataDir + "/streamed-100M.edges.gz"; }

// STRINGS: one vector<string> of empty strings, as many as the size's edges;
// FLAT: the structure graph without its subgraphs (nodes and edges only).
enum class Kind { STRUCTURE, RICH, STRINGS, FLAT };
const char* kindName(Kind k) {
  return k == Kind::RICH ? "rich" : k == Kind::STRINGS ? "strings" : k == Kind::FLAT ? "flat" : "structure";
}

// Gives for example bench-data/rich-10M-v1.vkrb. The version is part of the name, so after a bump
// the old files are no longer found and new ones are written beside them.
std::string dataFile(const Options& o, Kind k, unsigned int m, const char* ext) {
  return o.dataDir + "/" + kindName(k) + "-" + std::to_string(m) + "M-" + DATA_VERSION + ext;
}

// What a row measures, so that ratios find their references.
enum class Role {
  IO,
  HUGE_FILL,
  PAGE_FILL,
  FLOOR,
  FLOOR_CSR,
  IMPORT,
  IMPORT_CSR,
  INFO,
  DUMP,
  NULL_SAX,
  CONVERT,
  EDGES_NUMERIC,
  EDGES_NAMED,
  STREAM_GZ,
  PEER
};

// The role's name in the figures file ("" for the peers, keyed by label).
const char* roleKey(Role r) {
  switch (r) {
    case Role::IO: return "io";
    case Role::HUGE_FILL: return "huge_fill";
    case Role::PAGE_FILL: return "page_fill";
    case Role::FLOOR: return "floor";
    case Role::FLOOR_CSR: return "floor_csr";
    case Role::IMPORT: return "import";
    case Role::IMPORT_CSR: return "import_csr";
    case Role::INFO: return "info";
    case Role::DUMP: return "dump";
    case Role::NULL_SAX: return "null_sax";
    case Role::CONVERT: return "convert";
    case Role::EDGES_NUMERIC: return "edges_numeric";
    case Role::EDGES_NAMED: return "edges_named";
    case Role::STREAM_GZ: return "stream_gz";
    case Role::PEER: break;
  }
  return "";
}

struct Case {
  std::string label;
  Kind kind;
  unsigned int millions;
  Role role;
  std::vector<std::string> argv;
  std::string timeKey;  // child's word; empty: the parent's wall time
  int runs;
  // Filled by the reporter: one entry per repetition.
  std::vector<double> seconds, peak, baseline, outputBytes;
  std::map<std::string, std::string> fields;  // of the last repetition
  bool failed = false;
  std::string benchName;
  // A case whose failure is a figure (the status is reported), not an error
  // of the benchmark.
  bool mayFail = false;
  int exitStatus = 0;
  std::string input;  // the file it reads, for its rate in MB/s
};

// Held by pointer because the registered benchmarks keep raw Case pointers; the objects stay in
// place when the vector grows. The order of insertion is both the order within a round and the
// order of the table's rows.
std::vector<std::unique_ptr<Case>> cases;

// The report: printed on standard output as it is made, and kept for --out.
std::string reportText;
__attribute__((format(printf, 1, 2))) void emit(const char* format, ...) {
  // A longer line is cut at 1023 characters, in the printed report as well as in the kept copy.
  // vsnprintf still terminates it.
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  std::fputs(line, stdout);
  reportText += line;
}

// Takes a copy, since sorting the caller's vector would destroy the order by round that
// pairedRatio depends on.
double median(std::vector<double> v) {
  // NAN stands for "no measurement" throughout the report. It passes through the divisions, fmt
  // prints it as "-", and check reports it as NOT MEASURED, so callers need no test of their own.
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  // With an even count it is the mean of the two middle values: 1, 2, 3, 10 gives 0.5 * (2 + 3) =
  // 2.5.
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void runCase(benchmark::State& state, Case* c) {
  for (auto _ : state) {
    ChildRun r = vbench::runChild(c->argv);
    if (!r.ok && c->mayFail) {
      c->exitStatus = WIFEXITED(r.status) ? WEXITSTATUS(r.status) : 128 + WTERMSIG(r.status);
      c->peak.push_back(static_cast<double>(r.peakRssBytes));
      state.SetIterationTime(r.wallSeconds);
      c->seconds.push_back(r.wallSeconds);
      continue;
    }
    if (!r.ok) {
      c->failed = true;
      state.SkipWithError(("child failed: " + c->label).c_str());
      break;
    }
    const double t = c->timeKey.empty() ? r.wallSeconds : r.number(c->timeKey);
    state.SetIterationTime(t);
    c->seconds.push_back(t);
    c->peak.push_back(static_cast<double>(r.peakRssBytes));
    c->baseline.push_back(r.number("baseline_rss"));
    c->outputBytes.push_back(static_cast<double>(r.outputBytes));
    c->fields = r.fields;
    state.counters["peak_MiB"] = static_cast<double>(r.peakRssBytes) / (1 << 20);
  }
}

// Progress lines while the cases run; the table comes at the end.
class ProgressReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  // Goes to standard error, so standard output carries nothing but the report. The times are in
  // milliseconds because registerRounds sets that unit.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      std::fprintf(stderr, "  %-64s %10.2f ms%s\n", run.benchmark_name().c_str(),
                   run.GetAdjustedRealTime(), run.error_occurred ? "  FAILED" : "");
  }
};

Case* addCase(const std::string& label, Kind kind, unsigned int m, Role role,
              std::vector<std::string> argv, std::string timeKey, int runs) {
  cases.emplace_back(new Case{label,
                              kind,
                              m,
                              role,
                              std::move(argv),
                              std::move(timeKey),
                              runs,
                              {},
                              {},
                              {},
                              {},
                              {},
                              false,
                              "",
                              false,
                              0,
                              ""});
  Case* c = cases.back().get();
  std::string name = std::string(kindName(kind)) + "/" + std::to_string(m) + "M/" + label;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  c->benchName = name;
  return c;
}

// One benchmark per case and round, registered round after round: a case's
// runs are spread over the whole session, so a change in the machine's load
// shifts a case and its references alike instead of one case alone.
void registerRounds() {
  int rounds = 0;
  for (const auto& c : cases) rounds = std::max(rounds, c->runs);
  for (int r = 0; r < rounds; ++r)
    for (const auto& c : cases) {
      // A case with fewer runs drops out of the later rounds. With 7 fast and 3 slow runs, rounds
      // 1 to 3 hold both sorts and rounds 4 to 7 the fast ones alone.
      if (r >= c->runs) continue;
      // One iteration per registration keeps Google Benchmark from repeating the child to reach a
      // minimum time; the repetitions come from the rounds instead.
      benchmark::RegisterBenchmark((c->benchName + "/round:" + std::to_string(r + 1)).c_str(),
                                   runCase, c.get())
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
}

// The same edge list with every id prefixed by "n" (ids "n0", "n1", ...):
// the same graph through the named-id path of the text readers.
bool writeNamedIds(const std::string& numeric, const std::string& named) {
  std::FILE* in = std::fopen(numeric.c_str(), "rb");
  if (!in) return false;
  const std::string temporary = named + ".part";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  bool ok = out != nullptr;
  char line[256];
  while (ok && std::fgets(line, sizeof line, in)) {
    char* space = std::strchr(line, ' ');
    if (!space) {
      ok = false;
      break;
    }
    *space = '\0';
    ok = std::fprintf(out, "n%s n%s", line, space + 1) > 0;
  }
  std::fclose(in);
  if (out && std::fclose(out) != 0) ok = false;
  return ok && std::rename(temporary.c_str(), named.c_str()) == 0;
}

// Free bytes of the file system holding dir.
unsigned long long freeBytes(const std::string& dir) {
  struct statvfs fs;
  return statvfs(dir.c_str(), &fs) == 0 ? static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize : 0;
}

// Writes the structure file (or the flat one; and the numeric and named edge
// lists when withText) of m million edges unless they exist.
bool writeStructure(const Options& o, unsigned int m, bool withText, Kind kind = Kind::STRUCTURE) {
  const std::string file = dataFile(o, kind, m, ".vkrb");
  const std::string text = dataFile(o, Kind::STRUCTURE, m, ".edges.txt");
  const std::string named = dataFile(o, Kind::STRUCTURE, m, ".named.edges.txt");
  if (!exists(file) || (withText && !exists(text))) {
    std::fprintf(stderr, "writing %s ...\n", file.c_str());
    const double start = vbench::now();
    std::vector<std::string> argv{selfPath(), "--child", "generate", kindName(kind), std::to_string(m * 1000000u), file};
    if (withText) argv.push_back(text);
    if (!vbench::runChild(argv).ok) return false;
    std::fprintf(stderr, "  written in %.0f s\n", vbench::now() - start);
  }
  if (withText && !exists(named)) {
    std::fprintf(stderr, "writing %s ...\n", named.c_str());
    if (!writeNamedIds(text, named)) return false;
  }
  return true;
}

bool prepareData(const Options& o) {
  const std::string self = selfPath();
  if (!exists(o.dataDir) && mkdir(o.dataDir.c_str(), 0755) != 0) {
    std::perror(o.dataDir.c_str());
    return false;
  }
  if (o.linear50m && !writeStructure(o, LINEAR_MILLIONS, true)) return false;
  if (o.stream100m && !exists(dataFile(o, Kind::FLAT, STREAM_MILLIONS, ".vkrb"))) {
    // The file (about 0.8 GB), the convert's output (about as much) and room to spare.
    if (freeBytes(o.dataDir) < (4ull << 30)) {
      std::fprintf(stderr, "bench_import_bench: less than 4 GiB free in %s: the 100M-edge case needs it (--no-100m skips it)\n",
                   o.dataDir.c_str());
      return false;
    }
    if (!writeStructure(o, STREAM_MILLIONS, false, Kind::FLAT)) return false;
  }
  for (unsigned int m : o.sizes) {
    if (!writeStructure(o, m, true)) return false;
    for (Kind k : {Kind::STRUCTURE, Kind::RICH}) {
      const std::string file = dataFile(o, k, m, ".vkrb");
      const std::string text = dataFile(o, k, m, ".edges.txt");
      const bool wantText = k == Kind::STRUCTURE;
      if (exists(file) && (!wantText || exists(text))) continue;
      std::fprintf(stderr, "writing %s ...\n", file.c_str());
      std::vector<std::string> argv{
          self, "--child", "generate", kindName(k), std::to_string(m * 1000000u), file};
      if (wantText) argv.push_back(text);
      if (!vbench::runChild(argv).ok) return false;
    }
    const std::string json = dataFile(o, Kind::RICH, m, ".json");
    if (!exists(json)) {
      std::fprintf(stderr, "writing %s ...\n", json.c_str());
      if (!vbench::runChild({VEKRA_BENCH_VKRB, "convert", dataFile(o, Kind::RICH, m, ".vkrb"), json}).ok)
        return false;
    }
    if (m == o.sizes.back()) {
      const std::string strings = dataFile(o, Kind::STRINGS, m, ".vkrb");
      const std::string stringsJson = dataFile(o, Kind::STRINGS, m, ".json");
      if (!exists(strings)) {
        std::fprintf(stderr, "writing %s ...\n", strings.c_str());
        if (!vbench::runChild({self, "--child", "generate", "strings", std::to_string(m * 1000000u), strings}).ok)
          return false;
      }
      if (!exists(stringsJson) && !vbench::runChild({VEKRA_BENCH_VKRB, "convert", strings, stringsJson}).ok)
        return false;
    }
    const std::string pickle = dataFile(o, Kind::STRUCTURE, m, ".nx.pickle");
    if (o.peers && (m == 1 || o.nx10m) && !exists(pickle)) {
      std::fprintf(stderr, "writing %s ...\n", pickle.c_str());
      const ChildRun r = vbench::runChild({VEKRA_BENCH_PYTHON, VEKRA_BENCH_NX_SCRIPT, "make",
                                           dataFile(o, Kind::STRUCTURE, m, ".edges.txt"),
                                           std::to_string(m * 100000u), pickle});
      if (!r.ok) return false;
    }
  }
  return true;
}

// The text edge lists of the structure graph, numeric and named ids, read by
// `vkrb info` as whole processes (the process start, about 10 ms, included).
void addEdgeListCases(const Options& o, unsigned int m, int runs) {
  const std::string numeric = dataFile(o, Kind::STRUCTURE, m, ".edges.txt");
  const std::string named = dataFile(o, Kind::STRUCTURE, m, ".named.edges.txt");
  addCase("vkrb info edge list, ids 0.. (whole process)", Kind::STRUCTURE, m, Role::EDGES_NUMERIC,
          {VEKRA_BENCH_VKRB, "info", numeric}, "", runs)
      ->input = numeric;
  addCase("vkrb info edge list, ids n0.. (whole process)", Kind::STRUCTURE, m, Role::EDGES_NAMED,
          {VEKRA_BENCH_VKRB, "info", named}, "", runs)
      ->input = named;
}

void registerCases(const Options& o) {
  const std::string self = selfPath();
  const int fast = o.runs, slow = std::max(1, std::min(o.runs, 3));
  for (unsigned int m : o.sizes) {
    for (Kind k : {Kind::STRUCTURE, Kind::RICH}) {
      const std::string file = dataFile(o, k, m, ".vkrb");
      addCase("I/O floor (8000-byte reads)", k, m, Role::IO, {self, "--child", "io", file},
              "seconds", fast);
      if (k == Kind::STRUCTURE) {
        addCase("page floor (fresh huge pages, every byte written)", k, m, Role::HUGE_FILL,
                {self, "--child", "huge-fill", file}, "seconds", fast);
        addCase("page floor (fresh 4 KiB pages, every byte written)", k, m, Role::PAGE_FILL,
                {self, "--child", "page-fill", file}, "seconds", fast);
      }
      addCase("construction floor", k, m, Role::FLOOR, {self, "--child", "floor", file}, "seconds",
              fast);
      if (k == Kind::STRUCTURE)
        addCase("construction + CSR floor", k, m, Role::FLOOR_CSR,
                {self, "--child", "floor-csr", file}, "seconds", fast);
      addCase("import (dlopen, factory, importGraph)", k, m, Role::IMPORT,
              {self, "--child", "import", file}, "seconds", fast);
      if (k == Kind::STRUCTURE)
        addCase("import + CSR", k, m, Role::IMPORT_CSR, {self, "--child", "import-csr", file},
                "seconds", fast);
      addCase("vkrb info (whole process)", k, m, Role::INFO, {VEKRA_BENCH_VKRB, "info", file}, "",
              fast);
      if (k == Kind::RICH) {
        const std::string json = dataFile(o, k, m, ".json");
        addCase("vkrb dump (whole process)", k, m, Role::DUMP, {VEKRA_BENCH_VKRB, "dump", file}, "",
                slow);
        addCase("RapidJSON null SAX parse of the dump", k, m, Role::NULL_SAX,
                {self, "--child", "null-sax", json}, "seconds", slow);
        addCase("vkrb convert JSON to VKRB (whole process)", k, m, Role::CONVERT,
                {VEKRA_BENCH_VKRB, "convert", json, o.dataDir + "/converted.vkrb"}, "", slow);
      }
    }
    addEdgeListCases(o, m, slow);
    if (m == o.sizes.back()) {
      const std::string file = dataFile(o, Kind::STRINGS, m, ".vkrb");
      const std::string json = dataFile(o, Kind::STRINGS, m, ".json");
      addCase("vkrb info (whole process)", Kind::STRINGS, m, Role::INFO, {VEKRA_BENCH_VKRB, "info", file},
              "", 1);
      addCase("vkrb dump (whole process)", Kind::STRINGS, m, Role::DUMP, {VEKRA_BENCH_VKRB, "dump", file},
              "", 1);
      addCase("vkrb convert JSON to VKRB (whole process)", Kind::STRINGS, m, Role::CONVERT,
              {VEKRA_BENCH_VKRB, "convert", json, o.dataDir + "/converted.vkrb"}, "", 1);
    }
    if (!o.peers) continue;
    const std::string file = dataFile(o, Kind::STRUCTURE, m, ".vkrb");
    addCase("igraph: read records + igraph_create", Kind::STRUCTURE, m, Role::PEER,
            {self, "--child", "igraph-create", file}, "seconds", slow);
    addCase("igraph: igraph_create alone", Kind::STRUCTURE, m, Role::PEER,
            {self, "--child", "igraph-create", file}, "create_seconds", slow);
    addCase("igraph: igraph_read_graph_edgelist", Kind::STRUCTURE, m, Role::PEER,
            {self, "--child", "igraph-edgelist", dataFile(o, Kind::STRUCTURE, m, ".edges.txt"),
             std::to_string(m * 100000u)},
            "seconds", slow);
    if (m == 1 || o.nx10m)
      addCase("networkx: pickle.load (MultiDiGraph)", Kind::STRUCTURE, m, Role::PEER,
              {VEKRA_BENCH_PYTHON, VEKRA_BENCH_NX_SCRIPT, "load",
               dataFile(o, Kind::STRUCTURE, m, ".nx.pickle")},
              "seconds", slow);
  }
  if (o.linear50m) {
    const unsigned int m = LINEAR_MILLIONS;
    addCase("import (dlopen, factory, importGraph)", Kind::STRUCTURE, m, Role::IMPORT,
            {self, "--child", "import", dataFile(o, Kind::STRUCTURE, m, ".vkrb")}, "seconds", slow);
    addEdgeListCases(o, m, slow);
  }
  if (o.stream100m) {
    // Whole process, once: a failure (status, first line of its message) is
    // the figure, not an error of the benchmark.
    const unsigned int m = STREAM_MILLIONS;
    Case* c = addCase("vkrb convert to .edges.gz --max-memory 256M (whole process)", Kind::FLAT, m,
                      Role::STREAM_GZ,
                      {"/bin/sh", "-c", "exec \"$0\" convert \"$1\" \"$2\" --max-memory 256M 2>\"$3\"",
                       VEKRA_BENCH_VKRB, dataFile(o, Kind::FLAT, m, ".vkrb"), streamOutput(o),
                       streamOutput(o) + ".stderr"},
                      "", 1);
    c->mayFail = true;
    c->input = dataFile(o, Kind::FLAT, m, ".vkrb");
  }
}

// Finds the row that serves as a reference, or null if it failed, was filtered out or was not
// registered. It returns the first match, so it suits roles with one case per kind and size; PEER
// has several, and printTargets walks the list for those.
const Case* find(Kind k, unsigned int m, Role role) {
  for (const auto& c : cases)
    if (c->kind == k && c->millions == m && c->role == role && !c->failed && !c->seconds.empty())
      return c.get();
  return nullptr;
}

double mediumTime(const Case* c) { return c ? median(c->seconds) : NAN; }

// The median over rounds of a's time over b's in the same round: the two ran
// next to each other, so a change of the machine's load cancels out.
double pairedRatio(const Case* a, const Case* b) {
  // Failed cases do not get here through find, so equal indexes mean equal rounds. Times of 10,
  // 20, 12 over 5, 10, 4 give ratios 2, 2, 3 and a median of 2, where the ratio of the medians
  // would be 12 / 5 = 2.4.
  if (!a || !b) return NAN;
  std::vector<double> ratios;
  for (size_t r = 0; r < std::min(a->seconds.size(), b->seconds.size()); ++r)
    ratios.push_back(a->seconds[r] / b->seconds[r]);
  return median(ratios);
}
double mib(double bytes) { return bytes / (1 << 20); }

// Formats one double; the format must hold exactly one conversion for it.
std::string fmt(const char* format, double v) {
  if (std::isnan(v)) return "-";
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), format, v);
  return buffer;
}

// Reads a word the child printed, taken from its last repetition. Suited to counts and sizes that
// do not vary between runs, not to times.
double field(const Case* c, const char* key) {
  if (!c) return NAN;
  auto it = c->fields.find(key);
  return it == c->fields.end() ? NAN : std::strtod(it->second.c_str(), nullptr);
}

void printTable(const Options& o) {
  emit(
      "\n| file | case | median ms | M edges/s | M values/s | peak RSS MiB | x floor | x import "
      "|\n");
  emit("|---|---|---:|---:|---:|---:|---:|---:|\n");
  for (const auto& c : cases) {
    if (c->seconds.empty() && !c->failed) continue;  // filtered out
    const double t = median(c->seconds);
    const Case* floor =
        find(c->kind, c->millions, c->role == Role::IMPORT_CSR ? Role::FLOOR_CSR : Role::FLOOR);
    const Case* imp = find(c->kind, c->millions, Role::IMPORT);
    const Case* flat = find(c->kind, c->millions, Role::FLOOR);
    const double edges = field(flat, "edges"), values = field(flat, "values");
    const double xFloor = c->role == Role::FLOOR_CSR ? t / mediumTime(flat) : t / mediumTime(floor);
    emit("| %s %uM | %s%s | %s | %s | %s | %s | %s | %s |\n", kindName(c->kind), c->millions,
         c->label.c_str(), c->failed ? " (FAILED)" : c->exitStatus ? (" (exit status " + std::to_string(c->exitStatus) + ")").c_str() : "", fmt("%.1f", t * 1e3).c_str(),
         fmt("%.1f", edges / t / 1e6).c_str(),
         c->kind == Kind::RICH ? fmt("%.1f", values / t / 1e6).c_str() : "-",
         fmt("%.1f", mib(median(c->peak))).c_str(), fmt("%.2f", xFloor).c_str(),
         fmt("%.2f", t / mediumTime(imp)).c_str());
  }
  (void)o;
}

// Handles both directions: an upper limit for our costs, a lower one for how much slower a peer
// must be. Meeting the limit exactly counts as met. The result is text alone and does not touch
// the exit code.
void check(const std::string& what, double figure, double limit, bool atMost, const char* unit) {
  const bool met = !std::isnan(figure) && (atMost ? figure <= limit : figure >= limit);
  emit("- %s: %s%s (target %s %s%s) %s\n", what.c_str(), fmt("%.2f", figure).c_str(), unit,
       atMost ? "<=" : ">=", fmt("%.2f", limit).c_str(), unit,
       std::isnan(figure) ? "NOT MEASURED"
       : met              ? "met"
                          : "MISSED");
}

// The four paths against their physical floors, measured in the same run.
void printFloorRatios(const Options& o) {
  // Relies on parseOptions keeping the sizes in ascending order.
  const unsigned int big = o.sizes.back(), small = o.sizes.front();
  emit("\nFloors (%uM edges):\n", big);
  const Case* io = find(Kind::STRUCTURE, big, Role::IO);
  check("structure import (in process) / read() floor",
        mediumTime(find(Kind::STRUCTURE, big, Role::IMPORT)) / mediumTime(io), 3.0, true, "x");
  check("structure vkrb info (whole process) / read() floor",
        mediumTime(find(Kind::STRUCTURE, big, Role::INFO)) / mediumTime(io), 3.0, true, "x");
  const Case* floor = find(Kind::RICH, big, Role::FLOOR);
  check("rich import / construction floor", mediumTime(find(Kind::RICH, big, Role::IMPORT)) / mediumTime(floor),
        1.3, true, "x");
  const Case* sax = find(Kind::RICH, big, Role::NULL_SAX);
  const Case* convert = find(Kind::RICH, big, Role::CONVERT);
  check("vkrb convert JSON -> VKRB / null SAX parse", mediumTime(convert) / mediumTime(sax), 2.0, true, "x");
  // The memory comparison needs the graph's size, which the floor's child computes, so both cases
  // must have run.
  if (convert && floor) {
    const double graph = field(floor, "graph_bytes"), peak = median(convert->peak);
    emit("- vkrb convert peak memory: %.1f MiB for %.1f MB of JSON; the graph holds %.1f MiB\n", mib(peak),
         field(sax, "bytes") / 1e6, mib(graph));
    check("  vkrb convert peak / graph bytes", peak / graph, 1.5, true, "x");
  }
  check("vkrb dump / null SAX parse of the JSON it writes", mediumTime(find(Kind::RICH, big, Role::DUMP)) / mediumTime(sax),
        0.8, true, "x");
  // With a single size there is nothing to scale against.
  if (big == small) return;
  for (Role role : {Role::CONVERT, Role::DUMP, Role::INFO})
    for (const auto& c : cases)
      if (c->role == role && c->millions == big && !c->seconds.empty() && c->kind != Kind::STRINGS) {
        const Case* less = find(c->kind, small, role);
        // The limit is linear growth plus a tenth: from 1M to 10M edges the time may rise by a
        // factor of 1.1 * 10 / 1 = 11. The multiplication by 1.1 comes first, so the division is
        // in floating point.
        check(std::string(kindName(c->kind)) + " " + c->label + " " + std::to_string(big) + "M / " +
                  std::to_string(small) + "M",
              mediumTime(c.get()) / mediumTime(less), 1.1 * big / small, true, "x");
        if (less)
          emit("    (peak %.1f MiB at %uM, %.1f MiB at %uM)\n", mib(median(c->peak)), big, mib(median(less->peak)),
               small);
      }
}

long long fileBytes(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 ? static_cast<long long>(s.st_size) : -1;
}

// The memory of a value list that is all per-element overhead: peak resident
// memory over the size of the input, for the commands reading it.
void printAmplification(const Options& o) {
  const unsigned int big = o.sizes.back();
  const double vkrb = double(fileBytes(dataFile(o, Kind::STRINGS, big, ".vkrb")));
  const double json = double(fileBytes(dataFile(o, Kind::STRINGS, big, ".json")));
  emit("\nOne vector<string> of %u million empty strings (%.1f MB VKRB, %.1f MB JSON):\n", big,
       vkrb / 1e6, json / 1e6);
  for (Role role : {Role::INFO, Role::DUMP, Role::CONVERT}) {
    const Case* c = find(Kind::STRINGS, big, role);
    if (!c) continue;
    // Each command is compared with the file it reads: convert starts from the JSON, info and dump
    // from the binary file. A peak of 400 MB on a 40 MB input would print as 10.0x.
    const double input = role == Role::CONVERT ? json : vkrb;
    emit("- %s: %.0f ms, peak %.1f MiB = %.1fx its input\n", c->label.c_str(), mediumTime(c) * 1e3,
         mib(median(c->peak)), median(c->peak) / input);
  }
}

void printTargets(const Options& o) {
  const unsigned int big = o.sizes.back(), small = o.sizes.front();
  emit("\nTargets (at %uM edges unless stated):\n", big);
  for (Kind k : {Kind::STRUCTURE, Kind::RICH}) {
    const Case* imp = find(k, big, Role::IMPORT);
    const Case* floor = find(k, big, Role::FLOOR);
    check(std::string(kindName(k)) + " import / construction floor",
          mediumTime(imp) / mediumTime(floor), 1.3, true, "x");
    // Shown next to the ratio of medians as a cross-check: a clear gap between the two suggests
    // that the machine's load changed during the session.
    emit("    (median of the ratios within each round: %s)\n",
         fmt("%.2fx", pairedRatio(imp, floor)).c_str());
    if (big != small)
      check(std::string(kindName(k)) + " import time " + std::to_string(big) + "M / " +
                std::to_string(small) + "M",
            mediumTime(imp) / mediumTime(find(k, small, Role::IMPORT)), 1.1 * big / small, true,
            "x");
    if (imp && floor) {
      const double graph = field(floor, "graph_bytes"), peak = median(imp->peak),
                   base = median(imp->baseline);
      emit(
          "- %s import peak memory: %.1f MiB = process baseline %.1f MiB + %.1f MiB; the graph "
          "holds %.1f MiB\n",
          kindName(k), mib(peak), mib(base), mib(peak - base), mib(graph));
      // The baseline is taken off so that the program and its loaded libraries do not count as
      // graph memory. A peak of 500, a baseline of 20 and a graph of 400 MiB give 480 / 400 =
      // 1.20, just within the limit.
      check(std::string("  ") + kindName(k) + " (peak - baseline) / graph bytes",
            (peak - base) / graph, 1.2, true, "x");
    }
  }
  const Case* imp = find(Kind::STRUCTURE, big, Role::IMPORT);
  for (const auto& c : cases) {
    if (c->role != Role::PEER || c->millions != big) continue;
    // Matches both igraph_create rows, with and without the reading, and leaves the text edge list
    // without a target.
    if (c->label.find("igraph_create") != std::string::npos)
      check(c->label + " / import", mediumTime(c.get()) / mediumTime(imp), 10, false, "x");
  }
  // Compared at the size each case ran at, because by default NetworkX is measured at 1M edges
  // alone and has no figure at the largest size.
  for (const auto& c : cases)
    if (c->role == Role::PEER && c->label.find("networkx") != std::string::npos)
      check(c->label + " / import at " + std::to_string(c->millions) + "M",
            mediumTime(c.get()) / mediumTime(find(Kind::STRUCTURE, c->millions, Role::IMPORT)), 50,
            false, "x");
  const Case* importCsr = find(Kind::STRUCTURE, big, Role::IMPORT_CSR);
  const Case* floorCsr = find(Kind::STRUCTURE, big, Role::FLOOR_CSR);
  check("import + CSR / CSR floor", mediumTime(importCsr) / mediumTime(floorCsr), 1.3, true, "x");
  emit("    (median of the ratios within each round: %s)\n",
       fmt("%.2fx", pairedRatio(importCsr, floorCsr)).c_str());
  printFloorRatios(o);
  printAmplification(o);
  for (unsigned int m : o.sizes) {
    const Case* dump = find(Kind::RICH, m, Role::DUMP);
    const Case* info = find(Kind::RICH, m, Role::INFO);
    if (!dump || !info) continue;
    // Both commands are timed as whole processes, so subtracting info's time from dump's leaves an
    // estimate of the writing alone. With 500 MB written, 3 s for dump and 1 s for info, the rate
    // is 500 / 2 = 250 MB/s.
    const double bytes = median(dump->outputBytes), writing = mediumTime(dump) - mediumTime(info);
    emit(
        "- vkrb dump rich %uM: %.1f MB of JSON in %.0f ms (%.0f ms beyond vkrb info); peak %.1f "
        "MiB, "
        "%.1f MiB beyond vkrb info\n",
        m, bytes / 1e6, mediumTime(dump) * 1e3, writing * 1e3, mib(median(dump->peak)),
        mib(median(dump->peak) - median(info->peak)));
    check("  JSON rate beyond the import (" + std::to_string(m) + "M)", bytes / writing / 1e6, 100,
          false, " MB/s");
  }
}

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Every case's medians as figures "<kind>.<M>M.<role>.<what>" (peers:
// "peer.<M>M.<label>.<what>"), with the system's huge-page setting and the
// streaming convert's outcome: the input of bench/goals.py.
void writeFigures(const Options& o) {
  vbench::Figures f;
  for (const auto& c : cases) {
    if (c->seconds.empty()) continue;
    std::string key = std::string(c->role == Role::PEER ? "peer" : kindName(c->kind)) + "." +
                      std::to_string(c->millions) + "M." + (c->role == Role::PEER ? c->label : roleKey(c->role));
    for (char& ch : key)
      if (ch == ' ') ch = '_';
    f.set(key + ".seconds", median(c->seconds));
    f.set(key + ".rounds", static_cast<double>(c->seconds.size()));
    f.set(key + ".peak_bytes", median(c->peak));
    if (!c->baseline.empty()) f.set(key + ".baseline_bytes", median(c->baseline));
    if (!c->input.empty()) f.set(key + ".input_bytes", static_cast<double>(fileBytes(c->input)));
    for (const char* word : {"edges", "bytes", "huge_bytes", "graph_bytes"})
      f.set(key + "." + word, field(c.get(), word));
    if (c->mayFail) {
      f.set(key + ".exit_status", c->exitStatus);
      f.text(key + ".message", firstLine(streamOutput(o) + ".stderr"));
      f.set(key + ".output_bytes", static_cast<double>(fileBytes(streamOutput(o))));
    }
  }
  // The goals' ratios as medians of the ratios within each round as well:
  // "<kind>.<M>M.paired.<a>/<b>".
  const std::pair<Role, Role> pairs[] = {{Role::IMPORT, Role::IO},
                                         {Role::IMPORT, Role::HUGE_FILL},
                                         {Role::IMPORT, Role::FLOOR},
                                         {Role::EDGES_NAMED, Role::EDGES_NUMERIC},
                                         {Role::CONVERT, Role::NULL_SAX}};
  for (Kind k : {Kind::STRUCTURE, Kind::RICH})
    for (unsigned int m : o.sizes)
      for (const auto& p : pairs)
        f.set(std::string(kindName(k)) + "." + std::to_string(m) + "M.paired." + roleKey(p.first) + "/" +
                  roleKey(p.second),
              pairedRatio(find(k, m, p.first), find(k, m, p.second)));
  f.text("thp_enabled", firstLine("/sys/kernel/mm/transparent_hugepage/enabled"));
  f.text("thp_defrag", firstLine("/sys/kernel/mm/transparent_hugepage/defrag"));
  f.set("sizes.small", o.sizes.front());
  f.set("sizes.big", o.sizes.back());
  f.write(o.json);
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--data=", 0) == 0) {
      o.dataDir = a.substr(7);
    } else if (a.rfind("--sizes=", 0) == 0) {
      o.sizes.clear();
      std::stringstream list(a.substr(8));
      std::string item;
      while (std::getline(list, item, ','))
        o.sizes.push_back(static_cast<unsigned int>(std::stoul(item)));
      std::sort(o.sizes.begin(), o.sizes.end());
    } else if (a.rfind("--runs=", 0) == 0) {
      o.runs = std::max(1, std::atoi(a.c_str() + 7));
    } else if (a.rfind("--out=", 0) == 0) {
      o.out = a.substr(6);
    } else if (a == "--nx-10m") {
      o.nx10m = true;
    } else if (a == "--no-peers") {
      o.peers = false;
    } else if (a.rfind("--json=", 0) == 0) {
      o.json = a.substr(7);
    } else if (a == "--no-100m") {
      o.stream100m = false;
    } else if (a == "--linear-50m") {
      o.linear50m = true;
    } else {
      std::fprintf(stderr, "bench_import_bench: unknown option %s\n", a.c_str());
      std::exit(2);
    }
  }
  return o;
}

void printMachine() {
  std::string model = "unknown";
  std::ifstream cpu("/proc/cpuinfo");
  for (std::string line; std::getline(cpu, line);)
    if (line.rfind("model name", 0) == 0) {
      // Skips the colon and the blank after it. Where the kernel lists no such line, the model
      // stays "unknown".
      model = line.substr(line.find(':') + 2);
      break;
    }
  std::ifstream mem("/proc/meminfo");
  std::string key;
  unsigned long long kib = 0;
  // The first line of /proc/meminfo is the total memory in KiB: one word of label, then the
  // number. Dividing by 1048576 turns it into GiB.
  mem >> key >> kib;
  emit("Machine: %ld CPUs (nproc), %s, %.1f GiB memory\n", sysconf(_SC_NPROCESSORS_ONLN),
       model.c_str(), kib / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--child") return childMain(argc, argv);
  benchmark::Initialize(&argc, argv);
  const Options o = parseOptions(argc, argv);
  if (!prepareData(o)) {
    std::fprintf(stderr, "bench_import_bench: cannot write the benchmark files\n");
    return 1;
  }
  registerCases(o);
  registerRounds();
  ProgressReporter progress;
  benchmark::RunSpecifiedBenchmarks(&progress);
  printMachine();
  printTable(o);
  printTargets(o);
  if (!o.json.empty()) writeFigures(o);
  if (o.stream100m) std::remove(streamOutput(o).c_str());
  if (!o.out.empty()) {
    std::ofstream file(o.out);
    file << reportText;
    if (!file) std::fprintf(stderr, "bench_import_bench: cannot write %s\n", o.out.c_str());
  }
  benchmark::Shutdown();
  bool failed = false;
  for (const auto& c : cases) failed |= c->failed;
  return failed ? 1 : 0;
}
