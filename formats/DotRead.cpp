// The DOT reader: cgraph parses the file, the graph is then walked into the
// builder (nodes and edges in their order of creation).
#include <dlfcn.h>
#include <graphviz/cgraph.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "DotFormat.h"
#include "GraphBuilder.h"
#include "vekra/LibraryLocks.h"

namespace vkfmt {
namespace {

// cgraph's parser, its error state and its message function are
// process-wide: every use of cgraph holds vkr::graphvizLock() (the drawing
// library's layouts too), from the parse to the graph's close, and the
// messages go to the one reader holding it.
std::string* cgraphMessages = nullptr;
// The budget of the read holding the lock. cgraph's allocator cannot be
// replaced safely (it frees some blocks itself and leaves the others to its
// own region), so its memory is estimated from the input it is fed, at
// CGRAPH_BYTES_PER_BYTE (about what it takes for a list of edges; nested
// subgraphs take more, and are charged as they are walked); past the budget
// the parser is given no more input.
ReadBudget* cgraphBudget = nullptr;
std::uint64_t cgraphCharged = 0;
const std::uint64_t CGRAPH_BYTES_PER_BYTE = 16;
// What cgraph holds for a node or an edge of a subgraph (its record and
// dictionary entry), as measured.
const std::uint64_t CGRAPH_MEMBER_BYTES = 80;

int budgetRead(void* file, char* buffer, int size) {
  if (cgraphBudget && cgraphBudget->exceeded()) return 0;  // the end, for the parser
  const int got = AgIoDisc.afread(file, buffer, size);
  if (cgraphBudget && got > 0) {
    cgraphCharged += CGRAPH_BYTES_PER_BYTE * static_cast<std::uint64_t>(got);
    cgraphBudget->charge(CGRAPH_BYTES_PER_BYTE * static_cast<std::uint64_t>(got));
  }
  return got;
}

Agiodisc_t budgetInput = {budgetRead, AgIoDisc.putstr, AgIoDisc.flush};
Agdisc_t budgetDiscipline = {&AgMemDisc, &AgIdDisc, &budgetInput};

// Points cgraphBudget at a read's budget while it holds the lock; gives back
// the estimate of cgraph's memory once its graph is closed.
struct BudgetInUse {
  explicit BudgetInUse(ReadBudget& b) {
    cgraphBudget = &b;
    cgraphCharged = 0;
  }
  ~BudgetInUse() {
    cgraphBudget->release(cgraphCharged);
    cgraphBudget = nullptr;
  }
};

// Appends rather than assigns, because cgraph may hand over one report in several pieces. Text
// that arrives while no read has set cgraphMessages is dropped.
int collectMessage(char* message) {
  if (cgraphMessages && message) cgraphMessages->append(message);
  return 0;
}

// cgraph's scanner keeps its buffer and state from one parse to the next;
// after a parse that stopped early that state makes the next one grow the
// buffer without bound. The scanner's own reset (exported by the library,
// not declared in its header, so looked up: absent, nothing is done) starts
// each parse afresh.
void resetScanner() {
  using Reset = int (*)();
  static const Reset reset = reinterpret_cast<Reset>(dlsym(RTLD_DEFAULT, "aaglex_destroy"));
  if (reset) reset();
}

// "Error: syntax error in line 3 near 'x'" as "path:3: syntax error near 'x'".
std::string errorLine(const std::string& path, std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // The first line alone is kept, so the caller gets a one-line reason even when cgraph reported
  // several errors.
  const std::size_t nl = message.find('\n');
  if (nl != std::string::npos) message.resize(nl);
  if (message.compare(0, 7, "Error: ") == 0) message.erase(0, 7);
  if (message.compare(0, 8, "Warning: ") == 0) message.erase(0, 9);
  std::string line;
  const std::size_t at = message.find(" in line ");
  if (at != std::string::npos) {
    std::size_t end = at + 9;
    while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end]))) ++end;
    line = message.substr(at + 9, end - at - 9);
    message.erase(at, end - at);
  }
  // cgraph can return no graph without reporting anything, as for an empty file.
  if (message.empty()) message = "expected a graph in the DOT language";
  return path + (line.empty() ? "" : ":" + line) + ": " + message;
}

// Skips a UTF-8 byte order mark at the start of f; false when f started
// with part of one and cannot be rewound.
bool skipByteOrderMark(std::FILE* f) {
  const int c = std::getc(f);
  if (c == EOF) return true;
  if (c != 0xEF) return std::ungetc(c, f) != EOF;
  if (std::getc(f) == 0xBB && std::getc(f) == 0xBF) return true;
  return std::fseek(f, 0, SEEK_SET) == 0;
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f && f != stdin) std::fclose(f);
  }
};

// agclose frees the nodes, edges and strings along with the graph, so pointers taken from it must
// not outlive the owner.
struct GraphCloser {
  void operator()(Agraph_t* g) const {
    if (g) agclose(g);
  }
};

class DotWalker {
 public:
  DotWalker(Agraph_t* g, GraphBuilder& b) : root(g), b(b) {}

  void walk() {
    // A null value makes agattr look the attribute up instead of declaring it. The charset has to
    // be known before the first call of text() or value(), which convert according to it.
    Agsym_t* charset = agattr(root, AGRAPH, const_cast<char*>("charset"), nullptr);
    latin1 = charset && isLatin1Charset(agxget(root, charset));
    b.setDirected(agisdirected(root) != 0);
    if (agisstrict(root)) b.setGraphAttribute(0, "strict", Value::boolean(true));
    const char* name = agnameof(root);
    // cgraph makes up names starting with '%' for anonymous graphs; they are not names from the
    // file.
    if (name && *name && name[0] != '%') b.setGraphAttribute(0, "name", Value::string(text(name)));
    for (Agsym_t* sym = agnxtattr(root, AGRAPH, nullptr); sym; sym = agnxtattr(root, AGRAPH, sym)) {
      // Once an attribute is declared, cgraph has a value of it for every object of that kind,
      // often the empty default, so empty counts as not set.
      const char* v = agxget(root, sym);
      if (v && *v) b.setGraphAttribute(0, text(sym->name), value(root, v));
    }
    // The order matters: edges() looks its ends up in nodeIndex, and subgraphs() needs both
    // nodeIndex and edgeIndex filled.
    nodes();
    edges();
    subgraphs(root, 0);
  }

 private:
  std::string text(const char* s) const { return latin1 ? latin1ToUtf8(s) : std::string(s); }

  // An HTML-like value is its text between the outer angle brackets, as a
  // string (the writer gives strings that are tagged text back as HTML-like
  // values; other ones are written as plain strings, with a warning here).
  Value value(void* obj, const char* v) const {
    (void)obj;
    if (aghtmlstr(const_cast<char*>(v))) {
      std::string inner = text(v);
      if (!isHtmlLikeText(inner) && !needsHtmlForm(inner))
        b.warn("an HTML-like value that is not tagged text (such as \"" + inner.substr(0, 40) +
               "\") is kept as a plain string");
      return Value::string(inner);
    }
    return latin1 ? inferValue(latin1ToUtf8(v)) : inferValue(v);
  }

  void nodes() {
    std::vector<std::pair<Agsym_t*, int>> syms;
    for (Agsym_t* sym = agnxtattr(root, AGNODE, nullptr); sym; sym = agnxtattr(root, AGNODE, sym))
      syms.emplace_back(sym, b.column(text(sym->name)));
    std::vector<Presence> seen(syms.size());
    for (Agnode_t* n = agfstnode(root); n; n = agnxtnode(root, n)) {
      const unsigned int id = b.addNode(text(agnameof(n)));
      place(nodeIndex, AGSEQ(n), id);
      for (std::size_t k = 0; k < syms.size(); ++k) {
        const char* v = agxget(n, syms[k].first);
        if (v && *v) setValue(GraphBuilder::NODES, syms[k].second, id, value(n, v), seen[k]);
      }
    }
    keepZeros(GraphBuilder::NODES, syms, seen, b.nodeCount());
  }

  // What the values of one attribute were: how many elements set one, and
  // whether any differs from its type's default (0, false).
  struct Presence {
    std::size_t count = 0;
    bool nonZero = false;
  };

  void setValue(GraphBuilder::Side side, int column, unsigned int id, const Value& v, Presence& p) {
    ++p.count;
    p.nonZero = p.nonZero || v.kind == Kind::STRING || v.number != 0;
    b.set(side, column, id, v);
  }

  // An attribute that some elements set, all to 0 (or false), would become a
  // property with no value of its own, which no writer writes: it is kept
  // as the strings the file holds instead (weight="0" on some edges).
  void keepZeros(GraphBuilder::Side side, const std::vector<std::pair<Agsym_t*, int>>& syms,
                 const std::vector<Presence>& seen, std::size_t elements) {
    for (std::size_t k = 0; k < syms.size(); ++k)
      if (seen[k].count != 0 && seen[k].count < elements && !seen[k].nonZero) b.declare(side, syms[k].second, Kind::STRING);
  }

  // The edges in their order of creation: by sequence number, which cgraph
  // hands out from one counter per graph, so they are dense.
  void edges() {
    std::vector<Agedge_t*> all;
    for (Agnode_t* n = agfstnode(root); n; n = agnxtnode(root, n))
      for (Agedge_t* e = agfstout(root, n); e; e = agnxtout(root, e)) {
        const std::size_t seq = AGSEQ(e);
        if (all.size() <= seq) all.resize(std::max(seq + 1, all.size() + all.size() / 2), nullptr);
        all[seq] = e;
      }
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    std::vector<std::pair<Agsym_t*, int>> syms;
    for (Agsym_t* sym = agnxtattr(root, AGEDGE, nullptr); sym; sym = agnxtattr(root, AGEDGE, sym))
      if (std::strcmp(sym->name, "key") != 0) syms.emplace_back(sym, b.column(text(sym->name)));
    b.reserveEdges(all.size());
    std::vector<Presence> seen(syms.size());
    for (Agedge_t* e : all) {
      const unsigned int id = b.addEdge(nodeIndex[AGSEQ(agtail(e))], nodeIndex[AGSEQ(aghead(e))]);
      place(edgeIndex, AGSEQ(e), id);
      for (std::size_t k = 0; k < syms.size(); ++k) {
        const char* v = agxget(e, syms[k].first);
        if (v && *v) setValue(GraphBuilder::EDGES, syms[k].second, id, value(e, v), seen[k]);
      }
    }
    keepZeros(GraphBuilder::EDGES, syms, seen, all.size());
  }

  void subgraphs(Agraph_t* parent, int parentHandle) {
    // cgraph keeps subgraphs by their ids, which for named ones follow the
    // addresses of their names: in file order by their sequence numbers.
    std::vector<Agraph_t*> children;
    for (Agraph_t* sg = agfstsubg(parent); sg; sg = agnxtsubg(sg)) children.push_back(sg);
    std::sort(children.begin(), children.end(), [](Agraph_t* l, Agraph_t* r) { return AGSEQ(l) < AGSEQ(r); });
    for (Agraph_t* sg : children) {
      if (b.budget().exceeded()) return;  // the import fails with the budget's reason
      const char* name = agnameof(sg);
      const int handle = b.addSubgraph(parentHandle, name ? text(name) : std::string());
      for (Agsym_t* sym = agnxtattr(root, AGRAPH, nullptr); sym; sym = agnxtattr(root, AGRAPH, sym)) {
        const char* v = agxget(sg, sym);
        const char* inherited = agxget(parent, sym);
        if (v && *v && (!inherited || std::strcmp(v, inherited) != 0))
          b.setGraphAttribute(handle, text(sym->name), value(sg, v));
      }
      // A subgraph's nodes and edges are the root's own objects: their
      // sequence numbers are the root's.
      // cgraph holds a record for each (charged here, since its own memory
      // is only estimated from its input, and a subgraph nested n deep
      // costs it n^2/2 records).
      for (Agnode_t* n = agfstnode(sg); n; n = agnxtnode(sg, n)) {
        b.budget().charge(CGRAPH_MEMBER_BYTES);
        b.addToSubgraph(handle, nodeIndex[AGSEQ(n)]);
        for (Agedge_t* e = agfstout(sg, n); e; e = agnxtout(sg, e))
          if (AGSEQ(e) < edgeIndex.size() && edgeIndex[AGSEQ(e)] != GraphBuilder::NONE) {
            b.budget().charge(CGRAPH_MEMBER_BYTES);
            b.addEdgeToSubgraph(handle, edgeIndex[AGSEQ(e)]);
          }
      }
      subgraphs(sg, handle);
    }
  }

  Agraph_t* root;
  GraphBuilder& b;
  bool latin1 = false;
  static void place(std::vector<unsigned int>& index, std::size_t seq, unsigned int id) {
    if (index.size() <= seq) index.resize(std::max(seq + 1, index.size() + index.size() / 2), GraphBuilder::NONE);
    index[seq] = id;
  }

  // Our node and edge ids by cgraph's sequence numbers.
  std::vector<unsigned int> nodeIndex;
  std::vector<unsigned int> edgeIndex;
};

}  // namespace

bool readDot(const std::string& path, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(path == "-" ? stdin : std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const std::lock_guard<std::mutex> lock(vkr::graphvizLock());
  const BudgetInUse charged(builder.budget());  // until the graph below is closed
  if (!skipByteOrderMark(file.get())) {
    error = path + ": expected a graph in the DOT language";
    return false;
  }
  std::string messages;
  cgraphMessages = &messages;
  agseterr(AGERR);
  const agusererrf previous = agseterrf(collectMessage);
  agreseterrors();
  agreadline(1);
  resetScanner();
  std::unique_ptr<Agraph_t, GraphCloser> g(agread(file.get(), &budgetDiscipline));
  bool more = false;
  if (g && !builder.budget().exceeded()) {
    std::unique_ptr<Agraph_t, GraphCloser> next(agread(file.get(), &budgetDiscipline));
    more = next != nullptr;
  }
  agseterrf(previous);
  cgraphMessages = nullptr;
  if (builder.budget().exceeded()) return false;  // the import gives the budget's reason
  if (!g || agerrors() > 0) {
    error = errorLine(path, messages);
    return false;
  }
  if (more) builder.warn("only the first graph of the file is read");
  DotWalker(g.get(), builder).walk();
  return true;
}

}  // namespace vkfmt
