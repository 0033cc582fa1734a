// The GML reader: the file is held a window at a time; a bracket- and
// quote-aware scan of each window finds where the graph's top-level records
// (node [ ... ], edge [ ... ]) may be split, those pieces are tokenized and
// parsed on the worker threads into records, and the records are handed to
// the builder in file order. Whatever the thread count, the pieces are the
// same, so node numbering, values, warnings and error messages are too.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <exception>
#include <mutex>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <climits>
#include <deque>
#include <cstring>
#include <vector>

#include "GmlFormat.h"
#include "GraphBuilder.h"
#include "TextInput.h"
#include "vekra/DataSet.h"
#include "vekra/MemoryBudget.h"
#include "vekra/WorkerThreads.h"

namespace vkfmt {
namespace {

// Deepest list nesting the reader accepts.
const unsigned int MAX_GML_DEPTH = 64;
// Text parsed as one task, and the window it is cut from (pieces per window).
const std::size_t DEFAULT_PIECE_SIZE = std::size_t(1) << 18;
const std::size_t PIECES_PER_WINDOW = 32;

enum TokenType { T_END, T_KEY, T_INT, T_REAL, T_STRING, T_OPEN, T_CLOSE, T_BAD };

// A token; text views the window (or own, for a string whose line ends
// were \r\n) and stays valid until the window moves on.
struct Token {
  TokenType type = T_END;
  std::string_view text;
  std::string own;
  long long integer = 0;
  double real = 0;
  unsigned long line = 0;
  std::size_t column = 0;
};

unsigned char classOf(char c) { return CHAR_CLASS[static_cast<unsigned char>(c)]; }

// Equality of short texts (keys, names) without a call.
bool equalText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The file's text a window at a time. A window ends after its last line
// end (or at the end of the file), so that no word or comment is cut; a
// string may be, and is then kept whole into the next window. A window
// without a line end grows. The first window is small (a small file needs
// no more), each next one twice as large up to capacity. Its memory is
// charged to the budget.
class GmlWindow {
 public:
  GmlWindow(TextInput& in, ReadBudget& budget, std::size_t capacity)
      : in(in), budget(budget), capacity(capacity) {
    data.resize(std::min(capacity, FIRST_WINDOW));
    budget.charge(data.size());
  }
  ~GmlWindow() { budget.release(data.size()); }

  // Drops the text before keep (default: the cut) and reads on; false at
  // the end of the input, or on a failure (then failed()).
  bool next(const char* keep = nullptr) {
    const std::size_t from = keep ? static_cast<std::size_t>(keep - data.data()) : cutAt;
    std::memmove(data.data(), data.data() + from, filled - from);
    filled -= from;
    cutAt = 0;
    ++generation_;
    if (!eof && data.size() < capacity && !grow(std::min(capacity, 2 * data.size()))) return false;
    for (;;) {
      if (filled == data.size() && !eof && !grow(2 * data.size())) return false;
      while (!eof && filled < data.size()) {
        const std::size_t got = in.read(data.data() + filled, data.size() - filled);
        if (got == 0) {
          eof = true;
          failed_ = in.failed();
        }
        filled += got;
      }
      if (first) {
        first = false;
        if (filled >= 3 && std::memcmp(data.data(), "\xEF\xBB\xBF", 3) == 0) {
          std::memmove(data.data(), data.data() + 3, filled - 3);
          filled -= 3;
          bom_ = true;
          if (!eof) continue;
        }
      }
      if (failed_) return false;
      if (eof) {
        cutAt = filled;
        return filled > 0;
      }
      const void* nl = memrchr(data.data(), '\n', filled);
      if (nl) {
        cutAt = static_cast<std::size_t>(static_cast<const char*>(nl) - data.data()) + 1;
        return true;
      }
    }
  }

  const char* begin() const { return data.data(); }
  const char* cut() const { return data.data() + cutAt; }
  static constexpr std::size_t FIRST_WINDOW = std::size_t(1) << 16;
  bool atEnd() const { return eof && cutAt == filled; }
  bool failed() const { return failed_; }
  // Whether the file started with a UTF-8 byte order mark (left out).
  bool bom() const { return bom_; }
  // Changes with every next().
  unsigned long generation() const { return generation_; }

 private:
  // The old block and the new one held while it grows.
  bool grow(std::size_t size) {
    if (budget.exceeded() || !budget.charge(data.size() + size)) {
      failed_ = true;
      return false;
    }
    budget.release(data.size());
    data.resize(size);
    return true;
  }

  TextInput& in;
  ReadBudget& budget;
  const std::size_t capacity;
  std::vector<char> data;
  std::size_t filled = 0, cutAt = 0;
  bool eof = false, first = true, failed_ = false, bom_ = false;
  unsigned long generation_ = 0;
};

// Tokens of [p, end): of a window (read on past its cut) or of one piece.
class Lexer {
 public:
  // line: the number of the line p is on; lineStart: where it starts, or
  // p with the columns before it in columnBias.
  Lexer(GmlWindow* window, const char* p, const char* end, unsigned long line, const char* lineStart,
        std::size_t columnBias = 0)
      : window(window), p(p), end(end), lineStart(lineStart), columnBias(columnBias), line(line) {}

  // false on a failure to read.
  bool next(Token& t) {
    for (;;) {
      while (p < end) {
        const unsigned char c = classOf(*p);
        if (c == C_SPACE) {
          ++p;
        } else if (c == C_NEWLINE) {
          ++p;
          ++line;
          lineStart = p;
          columnBias = 0;
        } else if (c == C_COMMENT) {
          const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
          p = nl ? static_cast<const char*>(nl) : end;
        } else {
          return token(t);
        }
      }
      if (!window || !window->next()) {
        t.type = T_END;
        // The number of the last line, as counted by lines read.
        t.line = p == lineStart && !(line == 1 && window && window->bom()) ? line - 1 : line;
        t.column = 0;
        return !(window && window->failed());
      }
      p = lineStart = window->begin();
      end = window->cut();
      columnBias = 0;
    }
  }

  const char* position() const { return p; }
  const char* limit() const { return end; }
  unsigned long lineNumber() const { return line; }
  const char* currentLineStart() const { return lineStart; }
  std::size_t currentColumnBias() const { return columnBias; }
  // Goes on from q, the start of line number l, in the same window.
  void moveTo(const char* q, unsigned long l) {
    p = lineStart = q;
    columnBias = 0;
    line = l;
  }

 private:
  bool token(Token& t) {
    t.line = line;
    t.column = static_cast<std::size_t>(p - lineStart) + columnBias;
    const char c = *p;
    switch (classOf(c)) {
      case C_OPEN:
        ++p;
        t.type = T_OPEN;
        return true;
      case C_CLOSE:
        ++p;
        t.type = T_CLOSE;
        return true;
      case C_QUOTE:
        return readString(t);
      default:
        break;
    }
    const char* start = p;
    while (p < end && classOf(*p) == C_OTHER) ++p;
    const std::string_view word(start, static_cast<std::size_t>(p - start));
    t.text = word;
    if (isGmlKeyStart(word[0])) {
      bool key = true;
      for (char k : word) key = key && isGmlKeyChar(k);
      t.type = key ? T_KEY : T_BAD;
    } else if (parseInteger(word, t.integer)) {
      t.type = T_INT;
    } else if (parseReal(word, t.real, false)) {
      t.type = T_REAL;
    } else {
      t.type = T_BAD;
    }
    return true;
  }

  // A string ends at the next '"', on this line or a later one; a \r before
  // a line end in it is left out.
  bool readString(Token& t) {
    const void* q = std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1));
    while (!q && window && !window->atEnd()) {
      // The string goes on past the window: the next one starts with it.
      const std::size_t column = static_cast<std::size_t>(p - lineStart) + columnBias;
      if (!window->next(p)) return !window->failed();
      p = lineStart = window->begin();
      columnBias = column;
      end = window->cut();
      q = std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1));
    }
    const char* start = p + 1;
    if (!q) {
      t.type = T_BAD;
      t.text = "\"";
      p = end;
      return true;
    }
    const char* close = static_cast<const char*>(q);
    t.type = T_STRING;
    t.text = std::string_view(start, static_cast<std::size_t>(close - start));
    bool crlf = false;
    for (const char* k = start; k < close; ++k)
      if (*k == '\n') {
        crlf = crlf || (k > start && k[-1] == '\r');
        ++line;
        lineStart = k + 1;
        columnBias = 0;
      }
    if (crlf) {
      t.own.clear();
      for (std::size_t k = 0; k < t.text.size(); ++k)
        if (!(t.text[k] == '\r' && k + 1 < t.text.size() && t.text[k + 1] == '\n')) t.own += t.text[k];
      t.text = t.own;
    }
    p = close + 1;
    return true;
  }

  GmlWindow* window;
  const char* p;
  const char* end;
  const char* lineStart;
  std::size_t columnBias = 0;  // columns of the line before lineStart (a string kept into a new window)
  unsigned long line;
};

// One value of an entry: its name (an index into Parsed::names) and value;
// a string's text views the window (pieces) or Parsed::texts.
struct Field {
  unsigned int name;
  Kind kind;
  double number;
  long long whole;
  std::string_view text;
};

// One entry of the graph list: its key, place and fields (a range of
// Parsed::fields); node and edge lists are flattened into their fields.
struct Item {
  enum Kind { NODE, EDGE, OTHER } kind;
  unsigned long line;
  std::size_t column;
  std::size_t first, count;
};

// What the parse of a piece (or of one entry) gives: entries up to the
// first fault, and the fault's message. Aligned to a cache line: the
// pieces of a window are filled by different threads side by side.
struct alignas(64) Parsed {
  std::vector<Item> items;
  std::vector<Field> fields;
  std::vector<std::string> names;  // the distinct field names, in order of appearance
  std::deque<std::string> texts;   // strings that are not the window's bytes
  std::uint64_t bytes = 0;         // held by the fields, charged when handed over
  bool failed = false;
  unsigned long errorLine = 0;  // the fault's line, and its message after "path:line"
  std::string error;
  unsigned long endLine = 0;    // a piece read whole: the line number at its end
  void clear() {
    items.clear();
    fields.clear();
    names.clear();
    followers.clear();
    last = NO_NAME;
    texts.clear();
    bytes = 0;
    failed = false;
    errorLine = endLine = 0;
    error.clear();
  }
  // The index of name in names (added when new). Elements mostly list the
  // same names in the same order: the name that followed the last one
  // found, last time, is tried first.
  unsigned int nameIndex(std::string_view name) {
    if (last < followers.size()) {
      const unsigned int guess = followers[last];
      if (guess < names.size() && same(names[guess], name)) return last = guess;
    }
    unsigned int found = static_cast<unsigned int>(names.size());
    for (std::size_t i = names.size(); i-- > 0;)
      if (same(names[i], name)) {
        found = static_cast<unsigned int>(i);
        break;
      }
    if (found == names.size()) {
      names.emplace_back(name);
      followers.push_back(NO_NAME);
      bytes += name.size() + sizeof(std::string) + sizeof(unsigned int);
    }
    if (last < followers.size()) followers[last] = found;
    return last = found;
  }

 private:
  static constexpr unsigned int NO_NAME = ~0u;
  // Names are short and mostly differ in length or first letter.
  static bool same(const std::string& a, std::string_view b) { return equalText(a, b); }
  std::vector<unsigned int> followers;  // per name: the one found after it last
  unsigned int last = NO_NAME;
};

// The syntax of GML over one lexer. budget, when given, is checked before
// each token and charged what the fields hold (a piece is parsed without
// it: its fields are charged when it is handed over).
class Syntax {
 public:
  // copyTexts: strings are copied out of the lexer's text (which moves on
  // while an entry is read) rather than viewed.
  Syntax(Lexer& lex, const std::string& path, ReadBudget* budget, bool copyTexts)
      : lex(lex), path(path), budget(budget), copyTexts(copyTexts) {}

  enum Step { ENTRY, CLOSED, DONE, FAILED };

  // The next entry of the graph list into out; CLOSED at its ']', DONE at
  // the end of the text (only where allowed: a piece), FAILED with
  // out.error.
  Step entry(Parsed& out, bool endAllowed) {
    if (!advance()) return stopped(out), FAILED;
    if (tok.type == T_CLOSE) return CLOSED;
    if (tok.type == T_END && endAllowed) return DONE;
    if (tok.type != T_KEY) return fault("expected a key or ']'", out), FAILED;
    Item item{Item::OTHER, tok.line, tok.column, out.fields.size(), 0};
    const std::string_view key = tok.text;
    const bool node = equalText(key, "node");
    if (node || equalText(key, "edge")) {
      item.kind = node ? Item::NODE : Item::EDGE;
      if (!advance()) return stopped(out), FAILED;
      if (tok.type != T_OPEN)
        return fault(std::string("expected '[' after ") + (item.kind == Item::NODE ? "node" : "edge"), out), FAILED;
      if (!parseList("", out, 2)) return FAILED;
    } else {
      if (!parseValue(std::string(key), out, 2)) return FAILED;
    }
    item.count = out.fields.size() - item.first;
    out.items.push_back(std::move(item));
    return ENTRY;
  }

  // The value after the key name (the current token): list values are
  // flattened into fields "name.inner".
  bool parseValue(const std::string& name, Parsed& out, unsigned int depth) {
    if (!advance()) return stopped(out);
    double d = 0;
    // NaN and the infinities as the peers write them: NAN, +INF, -INF, Inf, NaN...
    if ((tok.type == T_KEY || tok.type == T_BAD) && parseReal(tok.text, d, true)) {
      keep(out, name, Kind::DOUBLE, d, 0);
      return true;
    }
    switch (tok.type) {
      case T_INT:
        keep(out, name, tok.integer < INT_MIN || tok.integer > INT_MAX ? Kind::LONG : Kind::INT,
             static_cast<double>(tok.integer), tok.integer);
        return true;
      case T_REAL:
        keep(out, name, Kind::DOUBLE, tok.real, 0);
        return true;
      case T_STRING:
        keepString(out, name);
        return true;
      case T_OPEN:
        if (depth >= MAX_GML_DEPTH) return fault("expected lists nested at most 64 deep", out);
        return parseList(name + ".", out, depth + 1);
      default:
        return fault("expected a value (a number, a string or a list) for " + name, out);
    }
  }

  bool parseList(const std::string& prefix, Parsed& out, unsigned int depth) {
    for (;;) {
      if (!advance()) return stopped(out);
      if (tok.type == T_CLOSE) return true;
      if (tok.type != T_KEY) return fault("expected a key or ']'", out);
      if (prefix.empty()) {
        if (!parseValue(std::string(tok.text), out, depth)) return false;
      } else {
        std::string name = prefix;
        name += tok.text;
        if (!parseValue(name, out, depth)) return false;
      }
    }
  }

  // The next token; false when the read failed (or the budget passed).
  bool advance() {
    if ((budget && budget->exceeded()) || !lex.next(tok)) {
      lexFailed = true;
      return false;
    }
    return true;
  }

  // The message of a fault at the current token, after "path:line".
  std::string message(const std::string& what) const {
    std::string found;
    switch (tok.type) {
      case T_END: found = "the end of the file"; break;
      case T_OPEN: found = "'['"; break;
      case T_CLOSE: found = "']'"; break;
      case T_STRING: found = "a string"; break;
      case T_BAD: found = tok.text == "\"" ? "an unterminated string" : "'" + std::string(tok.text) + "'"; break;
      default: found = "'" + std::string(tok.text) + "'";
    }
    return ":" + std::to_string(tok.column + 1) + ": " + what + ", found " + found;
  }
  // The whole message of a fault at the current token (false).
  bool fail(const std::string& what, std::string& error) const {
    error = path + ":" + std::to_string(tok.line) + message(what);
    return false;
  }

  Token tok;
  bool lexFailed = false;  // error is the input's failure, told by the caller

 private:
  // A fault at the current token (false); a failed read (false, lexFailed).
  bool fault(const std::string& what, Parsed& out) {
    out.errorLine = tok.line;
    out.error = message(what);
    out.failed = true;
    return false;
  }
  bool stopped(Parsed& out) {
    out.failed = true;
    return false;
  }

  // Keeps a field; with a budget, what it holds is charged at once.
  void keep(Parsed& out, const std::string& name, Kind kind, double number, long long whole,
            std::string_view text = std::string_view()) {
    const std::uint64_t before = out.bytes;
    // A field and the room the vector keeps for more.
    out.bytes += 2 * sizeof(Field);
    out.fields.push_back({out.nameIndex(name), kind, number, whole, text});
    if (budget) budget->charge(out.bytes - before);
  }
  void keepString(Parsed& out, const std::string& name) {
    std::string_view text = tok.text;
    const std::uint64_t before = out.bytes;
    if (copyTexts || text.data() == tok.own.data() || text.find('&') != std::string_view::npos) {
      out.texts.push_back(decodeGmlString(text));
      out.bytes += sizeof(std::string) + out.texts.back().size();
      text = out.texts.back();
    }
    if (budget) budget->charge(out.bytes - before);
    keep(out, name, Kind::STRING, 0, 0, text);
  }

  Lexer& lex;
  const std::string& path;
  ReadBudget* budget;
  const bool copyTexts;
};

// The first of '"', '#', '[', ']' (and '\n' when lineEnds) in [p, end), or end.
const char* nextSpecial(const char* p, const char* end, bool lineEnds) {
#ifdef __SSE2__
  const __m128i quote = _mm_set1_epi8('"'), hash = _mm_set1_epi8('#'), open = _mm_set1_epi8('['),
                close = _mm_set1_epi8(']'), nl = _mm_set1_epi8(lineEnds ? '\n' : '"');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, hash)),
                                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)),
                                                  _mm_cmpeq_epi8(v, nl)));
    if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned int>(mask));
  }
#endif
  for (; p < end; ++p)
    if (*p == '"' || *p == '#' || *p == '[' || *p == ']' || (lineEnds && *p == '\n')) return p;
  return end;
}

// Where the graph list's text from p (at the start of an entry) may be cut
// into pieces of at least pieceSize bytes: after a line end that follows an
// entry closed by ']', outside strings and comments. Stops at the ']' that
// closes the graph list.
std::vector<const char*> findCuts(const char* p, const char* end, std::size_t pieceSize) {
  std::vector<const char*> cuts;
  const char* pieceStart = p;
  std::size_t depth = 0;
  bool clean = true;  // at the graph list's own level, right after an entry's ']'
  for (const char* q = p; q < end; ++q) {
    if (depth > 0 || !clean) {
      // Only brackets, strings and comments matter until the entry closes;
      // line ends too at the graph list's own level.
      q = nextSpecial(q, end, depth == 0);
      if (q == end) break;
    }
    switch (classOf(*q)) {
      case C_SPACE:
        break;
      case C_NEWLINE:
        if (depth == 0 && clean && static_cast<std::size_t>(q + 1 - pieceStart) >= pieceSize) {
          pieceStart = q + 1;
          cuts.push_back(pieceStart);
        }
        break;
      case C_QUOTE: {
        const void* close = std::memchr(q + 1, '"', static_cast<std::size_t>(end - q - 1));
        if (!close) return cuts;
        q = static_cast<const char*>(close);
        clean = clean && depth > 0;
        break;
      }
      case C_COMMENT: {
        const void* nl = std::memchr(q, '\n', static_cast<std::size_t>(end - q));
        if (!nl) return cuts;
        q = static_cast<const char*>(nl) - 1;
        break;
      }
      case C_OPEN:
        clean = clean && depth > 0;
        ++depth;
        break;
      case C_CLOSE:
        if (depth == 0) return cuts;
        if (--depth == 0) clean = true;
        break;
      default:
        clean = clean && depth > 0;
        break;
    }
  }
  return cuts;
}

class GmlParser {
 public:
  GmlParser(TextInput& in, GraphBuilder& b, std::size_t pieceSize, std::size_t windowSize)
      : in(in), b(b), pieceSize(pieceSize), window(in, b.budget(), windowSize),
        lex(&window, nullptr, nullptr, 1, nullptr), syntax(lex, in.path(), &b.budget(), true) {}

  bool parse(std::string& error) {
    bool sawGraph = false;
    while (syntax.advance()) {
      if (syntax.tok.type == T_END) break;
      if (syntax.tok.type != T_KEY) return syntax.fail("expected a key", error);
      const std::string key(syntax.tok.text);
      if (key == "graph") {
        if (!syntax.advance()) return readFailed(error);
        if (syntax.tok.type != T_OPEN) return syntax.fail("expected '[' after graph", error);
        if (sawGraph) {
          b.warn("only the first graph of the file is read");
          dropScratch();
          if (!syntax.parseList("", scratch, 1)) return failedIn(scratch, error);
          continue;
        }
        sawGraph = true;
        if (!parseGraph(error)) return false;
        continue;
      }
      dropScratch();
      if (!syntax.parseValue(key, scratch, 1)) return failedIn(scratch, error);
    }
    if (syntax.lexFailed) return readFailed(error);
    if (!sawGraph) return syntax.fail("expected a graph [ ... ] list", error);
    for (const Pending& p : pending) {
      const unsigned int s = b.findNode(p.source), t = b.findNode(p.target);
      if (s == GraphBuilder::NONE || t == GraphBuilder::NONE) {
        error = in.path() + ":" + std::to_string(p.line) + ": edge refers to the undeclared node " +
                (s == GraphBuilder::NONE ? p.source : p.target);
        return false;
      }
      b.setEdgeEnds(p.edge, s, t);
    }
    return true;
  }

 private:
  struct Pending {
    unsigned int edge;
    std::string source, target;
    unsigned long line;
  };

  // The fields of the entry read last, charged while they were read.
  void dropScratch() {
    b.budget().release(scratch.bytes);
    scratch.clear();
  }

  bool readFailed(std::string& error) {
    error = in.failure();
    return false;
  }
  bool failedIn(const Parsed& p, std::string& error) {
    if (syntax.lexFailed) return readFailed(error);
    error = in.path() + ":" + std::to_string(p.errorLine) + p.error;
    return false;
  }

  bool parseGraph(std::string& error) {
    b.setDirected(false);  // GML's default, unless the graph says "directed 1"
    unsigned long scanned = 0;
    for (;;) {
      if (window.generation() != scanned) {
        scanned = window.generation();
        if (!parsePieces(error)) return false;
      }
      dropScratch();
      switch (syntax.entry(scratch, false)) {
        case Syntax::CLOSED: return true;
        case Syntax::ENTRY: break;
        default: return failedIn(scratch, error);
      }
      const bool ok = handOver(scratch, 0, error);
      dropScratch();
      if (!ok) return false;
    }
  }

  // From an entry's start: the rest of the window, as far as it can be cut,
  // parsed in pieces on the worker threads and handed over in order as
  // they are done. One task hands over; it parses a piece itself when no
  // other thread has taken it yet, so it never waits for a piece nobody
  // parses (one thread: it parses them all, in order).
  bool parsePieces(std::string& error) {
    const std::vector<const char*> cuts = findCuts(lex.position(), lex.limit(), pieceSize);
    if (cuts.empty()) return true;
    const std::size_t count = cuts.size();
    pieces.resize(count);
    std::vector<PieceState> states(count);
    std::atomic<bool> abandoned(false);
    std::mutex m;
    std::condition_variable doneOne;
    // The first piece counts lines from the lexer's; the others from 1, and
    // their places are moved once the lines before them are known.
    const unsigned long line = lex.lineNumber();
    const char* const first = lex.position();
    const char* const firstLineStart = lex.currentLineStart();
    const std::size_t firstBias = lex.currentColumnBias();
    const auto parse = [&](std::size_t i) {
      Parsed& out = pieces[i];
      out.clear();
      try {
        const char* from = i == 0 ? first : cuts[i - 1];
        Lexer piece(nullptr, from, cuts[i], i == 0 ? line : 1, i == 0 ? firstLineStart : from, i == 0 ? firstBias : 0);
        Syntax s(piece, in.path(), nullptr, false);
        Syntax::Step step;
        while ((step = s.entry(out, true)) == Syntax::ENTRY) {
        }
        if (step == Syntax::DONE) out.endLine = piece.lineNumber();
      } catch (...) {
        states[i].failure = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> lock(m);
        states[i].done = true;
      }
      doneOne.notify_all();
    };
    const auto claim = [&](std::size_t i) {
      bool expected = false;
      return states[i].claimed.compare_exchange_strong(expected, true);
    };
    std::uint64_t held = 0;
    bool ok = true;
    vkr::runTasks(count + 1, vkr::workerThreads(), [&](std::size_t task) {
      if (task > 0) {
        if (!abandoned.load() && claim(task - 1)) parse(task - 1);
        return;
      }
      unsigned long shift = 0;  // piece lines to file lines
      for (std::size_t i = 0; i < count && ok; ++i) {
        if (claim(i)) {
          parse(i);
        } else {
          std::unique_lock<std::mutex> lock(m);
          doneOne.wait(lock, [&] { return states[i].done; });
        }
        if (states[i].failure) {
          abandoned = true;
          std::rethrow_exception(states[i].failure);
        }
        // What a piece holds is charged from its hand-over to the window's end.
        held += pieces[i].bytes;
        b.budget().charge(pieces[i].bytes);
        ok = !b.budget().exceeded();
        if (!ok) error = in.failure();
        ok = ok && handOver(pieces[i], shift, error);
        shift += pieces[i].endLine - 1;
        pieces[i].texts.clear();
      }
      abandoned = true;
      if (ok) lex.moveTo(cuts.back(), shift + 1);
    });
    b.budget().release(held);
    return ok;
  }

  // The hand-over of a piece to the hand-over task.
  struct PieceState {
    std::atomic<bool> claimed{false};
    bool done = false;  // under the mutex
    std::exception_ptr failure;
  };

  // shift: what turns the lines of p into the file's.
  bool handOver(const Parsed& p, unsigned long shift, std::string& error) {
    roles.assign(p.names.size(), ROLE_NONE);
    columns.assign(p.names.size(), -1);
    for (std::size_t i = 0; i < p.names.size(); ++i) {
      const std::string& n = p.names[i];
      roles[i] = n == "id" ? ROLE_ID : n == "source" ? ROLE_SOURCE : n == "target" ? ROLE_TARGET : ROLE_NONE;
    }
    bool ok = true;
    for (const Item& item : p.items) {
      const Field* fields = p.fields.data() + item.first;
      ok = item.kind == Item::NODE   ? addNode(p, fields, item.count, item.line + shift, item.column, error)
           : item.kind == Item::EDGE ? addEdge(p, fields, item.count, item.line + shift, error)
                                     : (graphEntry(p, fields, item.count), true);
      if (!ok) break;
    }
    if (ok && p.failed) {
      error = in.path() + ":" + std::to_string(p.errorLine + shift) + p.error;
      ok = false;
    }
    return ok;
  }

  enum Role : unsigned char { ROLE_NONE, ROLE_ID, ROLE_SOURCE, ROLE_TARGET };

  // The field as the builder's value (valid until the next call).
  const Value& valueOf(const Field& f) {
    value.kind = f.kind;
    value.number = f.number;
    value.whole = f.whole;
    value.text.assign(f.text.data(), f.text.size());
    return value;
  }

  int columnOf(const Parsed& p, unsigned int name) {
    if (columns[name] < 0) columns[name] = b.column(p.names[name]);
    return columns[name];
  }

  void graphEntry(const Parsed& p, const Field* fields, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      const Field& f = fields[k];
      const std::string& name = p.names[f.name];
      if (name == "directed" && f.kind == Kind::INT) b.setDirected(f.number != 0);
      else b.setGraphAttribute(0, name, valueOf(f));
    }
  }

  // The text of a node reference; integers without an allocation.
  std::string_view idText(const Field& f, char (&digits)[24], std::string& spare) {
    if (f.kind == Kind::INT || f.kind == Kind::LONG) {
      const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, f.whole);
      return std::string_view(digits, static_cast<std::size_t>(r.ptr - digits));
    }
    if (f.kind == Kind::STRING) return f.text;
    spare = valueText(valueOf(f));
    return spare;
  }

  bool addNode(const Parsed& p, const Field* fields, std::size_t count, unsigned long line, std::size_t column,
               std::string& error) {
    const Field* id = nullptr;
    for (std::size_t k = 0; k < count; ++k)
      if (roles[fields[k].name] == ROLE_ID) id = &fields[k];
    if (!id) {
      error = in.path() + ":" + std::to_string(line) + ":" + std::to_string(column + 1) +
              ": expected an id in this node";
      return false;
    }
    char digits[24];
    std::string spare;
    const std::string_view text = idText(*id, digits, spare);
    const unsigned int before = b.nodeCount();
    const unsigned int n = b.nodeFor(text);
    if (b.nodeCount() == before) {
      error = in.path() + ":" + std::to_string(line) + ":" + std::to_string(column + 1) + ": the node id " +
              std::string(text) + " is declared twice";
      return false;
    }
    for (std::size_t k = 0; k < count; ++k)
      if (&fields[k] != id) b.set(GraphBuilder::NODES, columnOf(p, fields[k].name), n, valueOf(fields[k]));
    return true;
  }

  bool addEdge(const Parsed& p, const Field* fields, std::size_t count, unsigned long line, std::string& error) {
    const Field* ends[2] = {nullptr, nullptr};
    for (std::size_t k = 0; k < count; ++k) {
      if (roles[fields[k].name] == ROLE_SOURCE) ends[0] = &fields[k];
      if (roles[fields[k].name] == ROLE_TARGET) ends[1] = &fields[k];
    }
    if (!ends[0] || !ends[1]) {
      error = in.path() + ":" + std::to_string(line) + ": expected a source and a target in this edge";
      return false;
    }
    char digits[2][24];
    std::string spare[2];
    const std::string_view s = idText(*ends[0], digits[0], spare[0]);
    const std::string_view t = idText(*ends[1], digits[1], spare[1]);
    const unsigned int sn = b.findNode(s), tn = b.findNode(t);
    const unsigned int e = b.addEdge(sn, tn);
    if (sn == GraphBuilder::NONE || tn == GraphBuilder::NONE) {
      b.budget().charge(sizeof(Pending) + s.size() + t.size());
      pending.push_back({e, std::string(s), std::string(t), line});
    }
    for (std::size_t k = 0; k < count; ++k)
      if (&fields[k] != ends[0] && &fields[k] != ends[1])
        b.set(GraphBuilder::EDGES, columnOf(p, fields[k].name), e, valueOf(fields[k]));
    return true;
  }

  TextInput& in;
  GraphBuilder& b;
  const std::size_t pieceSize;
  GmlWindow window;
  Lexer lex;
  Syntax syntax;
  Parsed scratch;
  std::vector<Parsed> pieces;
  std::vector<Pending> pending;
  // Per name of the Parsed being handed over: its role and builder column.
  std::vector<Role> roles;
  std::vector<int> columns;
  Value value;
};

}  // namespace

bool readGml(const std::string& path, const vkr::DataSet* params, GraphBuilder& builder, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  in.setBudget(&builder.budget());
  // A test hook: small pieces make every file cross piece and window borders.
  unsigned int pieceSize = 0;
  if (!params || !params->get<unsigned int>(GML_PIECE_SIZE_PARAMETER, pieceSize) || pieceSize == 0)
    pieceSize = DEFAULT_PIECE_SIZE;
  // The window a sixteenth of the memory budget at most, and the pieces
  // a part of it.
  std::size_t window = static_cast<std::size_t>(pieceSize) * PIECES_PER_WINDOW;
  const std::uint64_t share = vkr::memoryBudget().limit / 16;
  if (share < window) {
    window = static_cast<std::size_t>(std::max<std::uint64_t>(share, GmlWindow::FIRST_WINDOW));
    pieceSize = static_cast<unsigned int>(std::min<std::size_t>(pieceSize, window / PIECES_PER_WINDOW));
  }
  GmlParser parser(in, builder, pieceSize, window);
  return parser.parse(error);
}

}  // namespace vkfmt
