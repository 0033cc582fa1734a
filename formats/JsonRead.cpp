// Reading the JSON document of `vkrb dump` into a graph in one streaming
// pass: RapidJSON's iterative reader (no recursion, its stack on the heap)
// hands its events to a stack of frames, one per open object or array of the
// form, which build the graph as the values arrive; no document tree is
// made. Numbers come as their texts and are converted here with
// std::from_chars, which is exact.
//
// Members in an order the graph cannot be built in (the values of a property
// before its type, the elements before the node count) are skipped and read
// again from their offset once what they need is known: the text stays in
// memory (mapped) for the whole read.
#include "JsonRead.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2  // whitespace and plain string runs 16 bytes at a time
#endif
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <istream>
#include <memory>
#include <utility>
#include <vector>

#include "JsonScan.h"
#include "JsonValues.h"
#include "vekra/BlockInput.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/IdListIterator.h"
#include "vekra/PluginProgress.h"
#include "vekra/Properties.h"
#include "vekra/PropertyClasses.h"
#include "vekra/RangeIterator.h"
#include "vekra/StoredType.h"
#include "vekra/Utf8.h"

namespace vkfmt {
namespace json {
namespace {

// ---------------------------------------------------------------- input

// RapidJSON's stream over a NUL-terminated text (its fast scanning loops
// are made for it), from an offset: at() is the offset in the whole text,
// so that every parse, replays included, reports places alike.
class Stream : public rapidjson::StringStream {
 public:
  Stream(const char* text, std::size_t, std::size_t pos) : rapidjson::StringStream(text + pos), base(pos) {}
  std::size_t at() const { return base + Tell(); }
  // The reading position, and a move of it past text read without the
  // parser (which then goes on from there).
  const char* cursor() const { return src_; }
  void moveTo(const char* p) { src_ = p; }

 private:
  std::size_t base;
};

// The reader works on this stream itself, never on a local copy that it
// would write back after an event: a list read past from an event stays read.
static_assert(rapidjson::StreamTraits<Stream>::copyOptimization == 0, "the reader must not copy the stream");

// A failure whose message is complete (place included).
struct Failed {
  std::string message;
};

// "LINE:COLUMN" of a byte offset, both from 1, columns in bytes from the
// start of the line (after the byte-order mark on the first line).
std::string position(std::string_view text, std::size_t offset, std::size_t bom) {
  offset = std::min(std::max(offset, bom), text.size());
  std::size_t line = 1, lineStart = bom;
  for (std::size_t i = bom; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

std::string quote(std::string_view s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

void appendMember(std::string& path, const char* name) {
  if (!path.empty()) path += '.';
  path += name;
}
void appendIndex(std::string& path, std::size_t i) { path += "[" + std::to_string(i) + "]"; }

// ---------------------------------------------------------------- frames

class Handler;

// What one read builds into, shared by the main parse and its replays.
struct Build {
  vkr::Graph& root;
  std::string_view text;
  std::size_t bom;
  bool mapped;             // text is a file mapping: pages behind the reader may be dropped
  bool nodesKnown = false;  // the document's "nodes" was read
  bool edgesDone = false;   // and its "edges"
  unsigned int nodeCount = 0;
  vkr::PluginProgress* progress = nullptr;  // told the bytes read, of text.size()
  // Graph values naming a subgraph that did not exist yet, set at the end.
  struct PendingGraphValue {
    vkr::GraphProperty* property;
    bool isDefault;
    unsigned int node;
    unsigned int graph;
    std::string place;  // "LINE:COLUMN: PATH"
  };
  std::vector<PendingGraphValue> pending;
};

// One open object or array of the form. Events arrive at the top frame;
// a frame pushes a frame for a nested container it hands over, and pops
// itself at the end of its own container.
class Frame {
 public:
  virtual ~Frame() {}
  virtual void key(Handler&, std::string_view k) { fail("unexpected member " + quote(k)); }
  virtual void scalar(Handler& h, const Scalar& s) = 0;
  virtual void open(Handler& h, bool array) = 0;
  virtual void close(Handler& h) = 0;
  // A frame above this one is done.
  virtual void childDone(Handler&) {}
  // Just pushed, at the opening of its array (the parser right after the
  // '['): a list frame may read its elements straight from the text here.
  virtual void begun(Handler&) {}
  // Appends the place of the value being read inside this frame.
  virtual void where(std::string& path) const = 0;
};

// The RapidJSON handler: dispatches events to the frames and turns faults
// into one message "LINE:COLUMN: PATH: reason".
class Handler {
 public:
  Handler(Build& b, Stream& in, std::string base) : b(b), in(in), base(std::move(base)) {}

  Build& b;
  Stream& in;

  void push(std::unique_ptr<Frame> f) { frames.push_back(std::move(f)); }
  void pop() {
    frames.pop_back();
    if (!frames.empty()) frames.back()->childDone(*this);
  }
  bool empty() const { return frames.empty(); }

  // The path of the value being read, up to the top frame (excluded).
  std::string path() const {
    std::string p = base;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) frames[i]->where(p);
    return p;
  }
  // The full path of the top frame's current value.
  std::string here() const {
    std::string p = path();
    if (!frames.empty()) frames.back()->where(p);
    return p;
  }
  std::string place(const std::string& p) const {
    return position(b.text, in.at(), b.bom) + ": " + (p.empty() ? "document" : p);
  }
  std::string placeOf(const Fault& f) const {
    std::string p = path();
    p += p.empty() && !f.sub.empty() && f.sub[0] == '.' ? f.sub.substr(1) : f.sub;
    return place(p);
  }

  // The offset of the value after the key just read (": " skipped).
  std::size_t valueOffset() const {
    std::size_t pos = in.at();
    const std::string_view t = b.text;
    auto space = [&] {
      while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t' || t[pos] == '\n' || t[pos] == '\r')) ++pos;
    };
    space();
    if (pos < t.size() && t[pos] == ':') ++pos;
    space();
    return pos;
  }

  // Reads the one value at offset, with first as the only frame below it.
  void replay(std::size_t offset, std::unique_ptr<Frame> first, const std::string& basePath);

  const std::string& error() const { return message; }

  // After a stretch of text read without the parser.
  void advanced() {
    dropBehind();
    tellProgress();
  }

  // RapidJSON's handler interface.
  bool Null() { return event([&] { top().scalar(*this, Scalar(Scalar::NUL)); }); }
  bool Bool(bool v) {
    return event([&] {
      Scalar s(Scalar::BOOL);
      s.b = v;
      top().scalar(*this, s);
    });
  }
  bool Int(int) { return false; }  // numbers come as RawNumber
  bool Uint(unsigned) { return false; }
  bool Int64(std::int64_t) { return false; }
  bool Uint64(std::uint64_t) { return false; }
  bool Double(double) { return false; }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool);
  bool String(const char* s, rapidjson::SizeType n, bool) {
    if (!utf8(s, n)) return false;
    return event([&] {
      Scalar v(Scalar::STRING);
      v.text = std::string_view(s, n);
      top().scalar(*this, v);
    });
  }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    if (!utf8(s, n)) return false;
    return event([&] { top().key(*this, std::string_view(s, n)); });
  }
  bool StartObject() { return event([&] { top().open(*this, false); }); }
  bool EndObject(rapidjson::SizeType) { return event([&] { top().close(*this); }); }
  bool StartArray() {
    return event([&] {
      const Frame* before = &top();
      top().open(*this, true);
      if (&top() != before) top().begun(*this);
    });
  }
  bool EndArray(rapidjson::SizeType) {
    dropBehind();
    tellProgress();
    return event([&] { top().close(*this); });
  }

 private:
  Frame& top() { return *frames.back(); }

  // Strings are checked here rather than by the reader, a plain ASCII run
  // at a time.
  bool utf8(const char* s, rapidjson::SizeType n) {
    const std::string_view text(s, n);
    if (vkr::isValidUtf8(text)) return true;
    std::size_t bad = 0;
    while (std::size_t k = vkr::utf8SequenceLength(text.substr(bad))) bad += k;
    // The place of the bad byte itself when the string was written without
    // escapes (its text is then the raw bytes before the closing quote).
    std::size_t at = in.at();
    if (at >= n + 1 && b.text.substr(at - 1 - n, n) == text) at = at - 1 - n + bad;
    message = position(b.text, at, b.bom) + ": Invalid encoding in string.";
    return false;
  }

  template <typename Body>
  bool event(Body body) {
    try {
      body();
      return true;
    } catch (const Fault& f) {
      message = placeOf(f) + ": " + f.why;
    } catch (const Failed& f) {
      message = f.message;
    }
    return false;
  }

  // Keeps the resident part of a mapped text small: the pages well behind
  // the reader are given back (a replay reads them again from the cache).
  void dropBehind() {
    static const std::size_t STEP = std::size_t(1) << 24, KEEP = std::size_t(1) << 25;
    const std::size_t pos = in.at();
    if (!b.mapped || pos < lastDrop + STEP) return;
    lastDrop = pos;
    if (pos < KEEP + STEP) return;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t to = (pos - KEEP) / page * page, from = (pos - KEEP - STEP) / page * page;
    madvise(const_cast<char*>(b.text.data()) + from, to - from, MADV_DONTNEED);
  }

  // Every 64 KiB of text at most: a step costs the progress object a clock
  // reading, nothing next to the parse of that much text.
  void tellProgress() {
    static const std::size_t STEP = std::size_t(1) << 16;
    const std::size_t pos = in.at();
    if (b.progress == nullptr || pos < lastTold + STEP) return;
    lastTold = pos;
    b.progress->progress(pos, b.text.size());
  }

  std::vector<std::unique_ptr<Frame>> frames;
  std::string base;
  std::string message;
  std::size_t lastDrop = 0;
  std::size_t lastTold = 0;
};

const unsigned int PARSE_FLAGS = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

bool Handler::RawNumber(const char* s, rapidjson::SizeType n, bool) {
  const char* end = s + n;
  Scalar v(Scalar::DOUBLE);
  const bool integral = std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
  if (!numberOf(s, end, integral, v)) {
    message = position(b.text, in.at(), b.bom) + ": number out of the range of a double";
    return false;
  }
  return event([&] { top().scalar(*this, v); });
}

// Skips one value (of a member read later).
class SkipFrame : public Frame {
 public:
  void scalar(Handler&, const Scalar&) override {}
  void key(Handler&, std::string_view) override {}
  void open(Handler&, bool) override { ++depth; }
  void close(Handler& h) override {
    if (depth-- == 0) h.pop();
  }
  void where(std::string&) const override {}

 private:
  std::size_t depth = 0;
};

// The members of an object, each named once from an allowed list.
class ObjectFrame : public Frame {
 public:
  void key(Handler& h, std::string_view k) override {
    current = NONE;
    std::size_t m = 0;
    while (m < names.size() && k != names[m]) ++m;
    if (m == names.size()) fail("unknown member " + quote(k));
    if (seen[m]) fail("member " + quote(k) + " given twice");
    seen[m] = true;
    current = static_cast<int>(m);
    member(h, current);
  }
  void scalar(Handler& h, const Scalar& s) override {
    try {
      value(h, current, &s, false);
    } catch (Fault& f) {
      inMember(f);
    }
  }
  void open(Handler& h, bool array) override {
    try {
      value(h, current, nullptr, array);
    } catch (Fault& f) {
      inMember(f);
    }
  }
  void close(Handler& h) override {
    current = NONE;
    finish(h);
    h.pop();
  }
  void where(std::string& path) const override {
    if (current != NONE) appendMember(path, names[static_cast<std::size_t>(current)]);
  }

  // The value of member m: a scalar (s), or an array or object opening.
  virtual void value(Handler& h, int m, const Scalar* s, bool array) = 0;

 protected:
  static const int NONE = -1;
  explicit ObjectFrame(std::vector<const char*> names) : names(std::move(names)), seen(this->names.size()) {}

  // Called at each key, before its value.
  virtual void member(Handler&, int) {}
  // Called at the end of the object.
  virtual void finish(Handler&) {}

  bool has(int m) const { return seen[static_cast<std::size_t>(m)]; }
  [[noreturn]] void inMember(Fault& f) const {
    if (current != NONE) f.sub = std::string(".") + names[static_cast<std::size_t>(current)] + f.sub;
    throw;
  }
  void need(int m) const {
    if (!has(m)) fail(std::string("missing member \"") + names[static_cast<std::size_t>(m)] + "\"");
  }
  // Skips the current member's value, to be read from offset later.
  std::size_t defer(Handler& h) {
    deferred = true;
    return h.valueOffset();
  }
  // After member(): the value is being skipped.
  bool skipping() {
    const bool d = deferred;
    deferred = false;
    return d;
  }
  // Reads a deferred member's value now.
  void replay(Handler& h, int m, std::size_t offset);

  std::vector<const char*> names;
  std::vector<bool> seen;
  int current = NONE;
  bool deferred = false;
};

// The only frame of a replay: hands the one value to its object's member.
class MemberSlot : public Frame {
 public:
  MemberSlot(ObjectFrame& owner, int m) : owner(owner), m(m) {}
  void scalar(Handler& h, const Scalar& s) override { owner.value(h, m, &s, false); }
  void open(Handler& h, bool array) override { owner.value(h, m, nullptr, array); }
  void close(Handler&) override {}
  void childDone(Handler& h) override { owner.childDone(h); }
  void where(std::string&) const override {}

 private:
  ObjectFrame& owner;
  int m;
};

void ObjectFrame::replay(Handler& h, int m, std::size_t offset) {
  current = m;
  const std::string basePath = h.here();
  h.replay(offset, std::make_unique<MemberSlot>(*this, m), basePath);
  current = NONE;
}

void Handler::replay(std::size_t offset, std::unique_ptr<Frame> first, const std::string& basePath) {
  Stream sub(b.text.data(), b.text.size(), offset);
  Handler h(b, sub, basePath);
  h.push(std::move(first));
  rapidjson::Reader reader;
  const rapidjson::ParseResult r = reader.Parse<PARSE_FLAGS | rapidjson::kParseStopWhenDoneFlag>(sub, h);
  if (r.IsError())
    throw Failed{!h.message.empty() ? h.message
                                    : position(b.text, offset + r.Offset(), b.bom) + ": " +
                                          GetParseError_En(r.Code())};
}

// Values read by a builder and handed to a sink, in a frame of their own
// when they are arrays.
template <typename T>
class ValueFrame : public Frame {
 public:
  typedef std::function<void(T&)> Sink;
  explicit ValueFrame(Sink sink) : sink(std::move(sink)) { builder.begin(); }
  void scalar(Handler& h, const Scalar& s) override {
    if (builder.scalar(s)) done(h);
  }
  void open(Handler& h, bool array) override {
    if (builder.open(array)) done(h);
  }
  void close(Handler& h) override {
    if (builder.close()) done(h);
  }
  void where(std::string&) const override {}

 private:
  void done(Handler& h) {
    sink(builder.value);
    h.pop();
  }
  Builder<T> builder;
  Sink sink;
};

// Reads a value of type T starting with a scalar s or an opening.
template <typename T>
void readValue(Handler& h, const Scalar* s, bool array, typename ValueFrame<T>::Sink sink) {
  if (s != nullptr) {
    Builder<T> b;
    b.begin();
    if (b.scalar(*s)) {
      sink(b.value);
      return;
    }
  }
  std::unique_ptr<ValueFrame<T>> f = std::make_unique<ValueFrame<T>>(std::move(sink));
  f->open(h, array);  // cannot complete: an opening is never a whole value
  h.push(std::move(f));
}

// ---------------------------------------------------------------- lists

// An array of records read inline (no frame per record): the edges' ends,
// the [id, value] pairs of a property.
class ListFrame : public Frame {
 public:
  void where(std::string& path) const override { appendIndex(path, index); }

 protected:
  [[noreturn]] void failRecord(const char* why) const { failAt(index, why); }
  [[noreturn]] void failElement(std::size_t k, const std::string& why) const {
    throw Fault{"[" + std::to_string(index) + "][" + std::to_string(k) + "]", why};
  }

  // Reads the elements of this list straight from the text while they are
  // of their plain form, then moves the parser past them: at the opening of
  // the list (initial: the parser expects an element or the ']') or after an
  // element (it expects ',' or ']'). It stops before the first element that
  // is not plain or not followed as the parser would allow from there, so
  // that the parser reads that one itself, with its own faults. e.read(p)
  // returns the end of the element at p or null (a Fault also stops);
  // e.take(h) then builds it. Only elements read whole and followed well
  // are built. bracket: called from the event of a bracket, which the parser
  // takes only after the event (its position is then still on it).
  template <class Element>
  void scan(Handler& h, bool initial, bool bracket, Element& e);

  std::size_t index = 0;
};

template <class Element>
void ListFrame::scan(Handler& h, bool initial, bool bracket, Element& e) {
  const char* p = h.in.cursor() + (bracket ? 1 : 0);
  std::size_t n = 0;
  try {
    for (;;) {
      const char* q = skipSpace(p);
      if (!initial) {
        if (*q != ',') break;
        q = skipSpace(q + 1);
      }
      q = e.read(q);
      if (q == nullptr) break;
      q = skipSpace(q);
      if (initial && *q == ',') {
        const char* next = skipSpace(q + 1);
        if (*next == ']') break;  // a trailing comma: the parser's fault to report
        q = next;
      } else if (initial && *q != ']') {
        break;
      }
      e.take(h);
      ++index;
      p = q;
      if ((++n & 0xFFF) == 0) {
        h.in.moveTo(p);
        h.advanced();
      }
      if (initial && *p == ']') break;
    }
  } catch (const Fault&) {
  }
  h.in.moveTo(bracket ? p - 1 : p);
}

// The document's "edges": [[source, target], ...], added in chunks.
class EdgesFrame : public ListFrame {
 public:
  explicit EdgesFrame(unsigned int nodeCount) : nodeCount(nodeCount) {}
  void scalar(Handler& h, const Scalar& s) override {
    if (!inRecord || k == 2) failRecord(EXPECTED);
    try {
      ends[k] = idOf(s, "a node id");
    } catch (Fault& f) {
      failElement(k, f.why);
    }
    if (ends[k] >= h.b.nodeCount)
      failElement(k, "node " + std::to_string(ends[k]) + " is not one of the " + std::to_string(h.b.nodeCount) +
                         " nodes");
    ++k;
  }
  void open(Handler&, bool array) override {
    if (inRecord) failElement(k, std::string("expected a node id") + ID_RANGE);
    if (!array) failRecord(EXPECTED);
    inRecord = true;
    k = 0;
  }
  void close(Handler& h) override {
    if (inRecord) {
      if (k != 2) failRecord(EXPECTED);
      take(h);
      inRecord = false;
      ++index;
      scan(h, false, true, *this);
      return;
    }
    flush(h);
    h.b.edgesDone = true;
    h.pop();
  }
  void begun(Handler& h) override { scan(h, true, true, *this); }

  // A plain record: [source, target] of two node ids.
  const char* read(const char* p) {
    if (*p != '[') return nullptr;
    p = scanId(skipSpace(p + 1), ends[0]);
    if (p == nullptr || *(p = skipSpace(p)) != ',') return nullptr;
    p = scanId(skipSpace(p + 1), ends[1]);
    if (p == nullptr || *(p = skipSpace(p)) != ']') return nullptr;
    return ends[0] < nodeCount && ends[1] < nodeCount ? p + 1 : nullptr;
  }
  void take(Handler& h) {
    chunk.emplace_back(vkr::node(ends[0]), vkr::node(ends[1]));
    if (chunk.size() == CHUNK) flush(h);
  }

 private:
  static constexpr const char* EXPECTED = "expected [source, target]";
  static const std::size_t CHUNK = 1 << 16;
  void flush(Handler& h) {
    std::vector<vkr::edge> added;
    h.b.root.addEdges(chunk, added);
    chunk.clear();
  }
  std::vector<std::pair<vkr::node, vkr::node>> chunk;
  unsigned int nodeCount;
  bool inRecord = false;
  unsigned int k = 0;
  unsigned int ends[2] = {0, 0};
};

// ---------------------------------------------------------------- properties

// The typed side of one property: its defaults and value lists.
class TypedProperty {
 public:
  virtual ~TypedProperty() {}
  virtual void readDefault(Handler& h, bool node, const Scalar* s, bool array) = 0;
  virtual void openValues(Handler& h, bool node) = 0;
};

template <typename T>
bool worthMoving(const T& v) {
  if constexpr (vkr::StoredType<T>::isPointer)
    return v.size() > 32;
  else
    return false;
}

// Where a decoded value goes: straight into the property, or, for graph
// values naming a subgraph not made yet, to the list set at the end.
template <class P>
struct Assign {
  typedef typename P::NodeValue NodeInput;
  typedef typename P::EdgeValue EdgeInput;
  P* prop;
  // A long string or list is moved in (a list of millions of elements is
  // not copied); a short one is copied, which costs no more than the moving
  // setter's type check.
  void node(Handler&, unsigned int n, NodeInput& v) {
    if (worthMoving(v))
      prop->setNodeValueMoved(vkr::node(n), std::move(v));
    else
      prop->setNodeValue(vkr::node(n), v);
  }
  void edge(unsigned int e, EdgeInput& v) {
    if (worthMoving(v))
      prop->setEdgeValueMoved(vkr::edge(e), std::move(v));
    else
      prop->setEdgeValue(vkr::edge(e), v);
  }
  void nodeDefault(Handler&, const NodeInput& v) { prop->setAllNodeValue(v); }
};

template <>
struct Assign<vkr::GraphProperty> {
  typedef GraphRef NodeInput;
  typedef vkr::GraphProperty::EdgeValue EdgeInput;
  vkr::GraphProperty* prop;
  bool later = false;  // once one value waits, the later ones wait too (they may overwrite it)
  void set(Handler& h, bool isDefault, unsigned int n, GraphRef v) {
    vkr::Graph* g = v.id == 0 ? nullptr : h.b.root.findDescendantGraph(v.id);
    if (!later && (v.id == 0 || g != nullptr)) {
      if (isDefault)
        prop->setAllNodeValue(g);
      else
        prop->setNodeValue(vkr::node(n), g);
      return;
    }
    later = true;
    h.b.pending.push_back(Build::PendingGraphValue{prop, isDefault, n, v.id, h.place(h.here())});
  }
  void node(Handler& h, unsigned int n, GraphRef v) { set(h, false, n, v); }
  void edge(unsigned int e, EdgeInput& v) {
    if (worthMoving(v))
      prop->setEdgeValueMoved(vkr::edge(e), std::move(v));
    else
      prop->setEdgeValue(vkr::edge(e), v);
  }
  void nodeDefault(Handler& h, GraphRef v) { set(h, true, 0, v); }
};

// The value type of the node values of property class P.
template <class Tn, class Te, class Tp>
Tn nodeValueType(vkr::AbstractProperty<Tn, Te, Tp>*);
template <class Tn, class Te, class Tp>
Te edgeValueType(vkr::AbstractProperty<Tn, Te, Tp>*);

// Fixed-size values (booleans, numbers, colours, points) set a block at a
// time, as records of their binary form handed to the property's block
// reader: one call per block instead of a virtual setter and its two
// notifications per value. Only for a property nobody listens to when the
// list starts (the block reader sends no notification); then every value of
// the list comes through here, in order, and the pending records are set at
// the end of the list, or when the list is left on a fault.
template <class P, bool NODE, typename Input>
class ValueBlocks {
  typedef std::conditional_t<NODE, decltype(nodeValueType(static_cast<P*>(nullptr))),
                             decltype(edgeValueType(static_cast<P*>(nullptr)))>
      VT;
  static constexpr bool FIXED = vkr::propertyio::DecodesFromBytes<VT>::value &&
                                std::is_same<typename VT::RealType, Input>::value &&
                                std::is_trivially_copyable<Input>::value;
  static const std::size_t RECORDS = 4096;

 public:
  explicit ValueBlocks(P* prop)
      : prop(prop),
        on(FIXED && prop->countListeners() == 0 &&
           (NODE ? prop->nodeValueSize() : prop->edgeValueSize()) == sizeof(Input)) {}
  ~ValueBlocks() {
    try {
      flush();
    } catch (...) {  // the fault being reported matters more
    }
  }
  // Takes the record (true), or leaves it to the setter (false).
  bool add(unsigned int id, const Input& v) {
    if constexpr (FIXED) {
      if (!on) return false;
      char record[4 + sizeof(Input)];
      std::memcpy(record, &id, 4);
      std::memcpy(record + 4, &v, sizeof(Input));
      bytes.append(record, sizeof record);
      if (++count == RECORDS) flush();
      return true;
    } else {
      return false;
    }
  }
  void flush() {
    if (count == 0) return;
    vkr::BlockInput block(bytes.data(), bytes.size());
    std::istream in(&block);
    if constexpr (NODE)
      prop->readNodeValues(in, count);
    else
      prop->readEdgeValues(in, count);
    bytes.clear();
    count = 0;
  }

 private:
  P* prop;
  bool on;
  std::string bytes;
  unsigned int count = 0;
};

// "nodeValues"/"edgeValues": [[id, value], ...].
template <class P, bool NODE>
class ValueListFrame : public ListFrame {
  typedef Assign<P> A;
  typedef std::conditional_t<NODE, typename A::NodeInput, typename A::EdgeInput> Input;

 public:
  explicit ValueListFrame(A& assign) : assign(assign) {}
  void where(std::string& path) const override {
    ListFrame::where(path);
    if (k != 0) path += "[1]";
  }
  void scalar(Handler& h, const Scalar& s) override {
    if (!inRecord || k == 2) failRecord(EXPECTED);
    if (k == 0) {
      try {
        id = idOf(s, NODE ? "a node id" : "an edge id");
      } catch (Fault& f) {
        failElement(0, f.why);
      }
      k = 1;
      return;
    }
    if (!inValue) builder.begin();
    feed(h, [&] { return builder.scalar(s); });
  }
  void open(Handler& h, bool array) override {
    if (!inRecord) {
      if (!array) failRecord(EXPECTED);
      inRecord = true;
      k = 0;
      return;
    }
    if (k == 0) failElement(0, std::string(NODE ? "expected a node id" : "expected an edge id") + ID_RANGE);
    if (k == 2) failRecord(EXPECTED);
    if (!inValue) builder.begin();
    inValue = true;
    feed(h, [&] { return builder.open(array); });
  }
  void close(Handler& h) override {
    if (inValue) {
      feed(h, [&] { return builder.close(); });
      return;
    }
    if (!inRecord) {
      blocks.flush();
      h.pop();
      return;
    }
    if (k != 2) failRecord(EXPECTED);
    inRecord = false;
    ++index;
    if constexpr (PLAIN) scan(h, false, true, *this);
  }
  void begun(Handler& h) override {
    if constexpr (PLAIN) scan(h, true, true, *this);
  }

  // A plain record [id, value], its value built; take() sets it.
  const char* read(const char* p) {
    if (*p != '[') return nullptr;
    p = scanId(skipSpace(p + 1), id);
    if (p == nullptr || *(p = skipSpace(p)) != ',') return nullptr;
    builder.begin();
    p = feedValue(skipSpace(p + 1), builder);
    if (p == nullptr || *(p = skipSpace(p)) != ']') return nullptr;
    return p + 1;
  }
  void take(Handler& h) { set(h); }

 private:
  static constexpr const char* EXPECTED = "expected [id, value]";
  // Graph values are told their place when they wait for their subgraph:
  // they come through the parser only.
  static constexpr bool PLAIN = !std::is_same<P, vkr::GraphProperty>::value;
  template <typename Event>
  void feed(Handler& h, Event event) {
    bool done;
    try {
      done = event();
    } catch (Fault& f) {
      f.sub = "[" + std::to_string(index) + "][1]" + f.sub;
      throw;
    }
    if (!done) return;
    inValue = false;
    k = 2;
    set(h);
  }
  void set(Handler& h) {
    if (blocks.add(id, builder.value)) return;
    if constexpr (NODE)
      assign.node(h, id, builder.value);
    else
      assign.edge(id, builder.value);
  }

  A& assign;
  ValueBlocks<P, NODE, Input> blocks{assign.prop};
  Builder<Input> builder;
  bool inRecord = false;
  bool inValue = false;
  unsigned int k = 0;
  unsigned int id = 0;
};

template <class P>
class Typed : public TypedProperty {
 public:
  explicit Typed(P* prop) { assign.prop = prop; }
  void readDefault(Handler& h, bool node, const Scalar* s, bool array) override {
    if (node) {
      readValue<typename Assign<P>::NodeInput>(h, s, array, [this, &h](auto& v) { assign.nodeDefault(h, v); });
    } else {
      P* p = assign.prop;
      readValue<typename Assign<P>::EdgeInput>(h, s, array, [p](auto& v) { p->setAllEdgeValue(v); });
    }
  }
  void openValues(Handler& h, bool node) override {
    if (node)
      h.push(std::make_unique<ValueListFrame<P, true>>(assign));
    else
      h.push(std::make_unique<ValueListFrame<P, false>>(assign));
  }

 private:
  Assign<P> assign;
};

class PropertiesFrame;

// One property: {"name", "type", "nodeDefault", "edgeDefault", "nodeValues",
// "edgeValues"}. Defaults and values wait for the name and the type, and a
// value list for its default (which would overwrite it).
class PropertyFrame : public ObjectFrame {
  enum { NAME, TYPE, NODE_DEFAULT, EDGE_DEFAULT, NODE_VALUES, EDGE_VALUES };

 public:
  PropertyFrame(vkr::Graph& g, std::string& shownName)
      : ObjectFrame({"name", "type", "nodeDefault", "edgeDefault", "nodeValues", "edgeValues"}),
        g(g),
        shownName(shownName) {
    shownName.clear();
  }

  void member(Handler& h, int m) override {
    if (m < NODE_DEFAULT) return;
    // A value list streams only after its default was read (not deferred).
    const bool ready = typed != nullptr && (m < NODE_VALUES || (has(m - 2) && offsets[m - 2] == NO_OFFSET));
    if (!ready) offsets[m] = defer(h);
  }
  void value(Handler& h, int m, const Scalar* s, bool array) override {
    if (skipping()) {
      if (s == nullptr) h.push(std::make_unique<SkipFrame>());
      return;
    }
    switch (m) {
      case NAME:
        if (s == nullptr) fail(E_STRING);
        name = stringOf(*s);
        shownName = quote(name);
        break;
      case TYPE:
        if (s == nullptr) fail(E_STRING);
        typeName = stringOf(*s);
        break;
      case NODE_DEFAULT:
      case EDGE_DEFAULT: typed->readDefault(h, m == NODE_DEFAULT, s, array); return;
      default:
        if (s != nullptr || !array) fail("expected an array of [id, value] pairs");
        typed->openValues(h, m == NODE_VALUES);
        return;
    }
    if (has(NAME) && has(TYPE) && typed == nullptr) create(h);
  }
  void finish(Handler& h) override {
    need(NAME);
    need(TYPE);
    for (int m = NODE_DEFAULT; m <= EDGE_VALUES; ++m)
      if (offsets[m] != NO_OFFSET) replay(h, m, offsets[m]);
  }

 private:
  static const std::size_t NO_OFFSET = static_cast<std::size_t>(-1);

  // The property, once its name and type are known.
  void create(Handler& h) {
    const bool known = vkr::withPropertyClass(typeName, [&](auto tag) {
      typedef typename decltype(tag)::type P;
      if (g.hasLocalProperty(name)) {
        current = NAME;
        throw Failed{h.place(h.here()) + ": a property named " + quote(name) + " is given twice"};
      }
      typed = std::make_unique<Typed<P>>(g.getLocalProperty<P>(name));
    });
    if (!known) {
      current = TYPE;
      throw Failed{h.place(h.here()) + ": unknown property type " + quote(typeName)};
    }
  }

  vkr::Graph& g;
  std::string& shownName;
  std::string name, typeName;
  std::unique_ptr<TypedProperty> typed;
  std::size_t offsets[6] = {NO_OFFSET, NO_OFFSET, NO_OFFSET, NO_OFFSET, NO_OFFSET, NO_OFFSET};
};

// A graph's "properties": its elements shown by name once that is known.
class PropertiesFrame : public ListFrame {
 public:
  explicit PropertiesFrame(vkr::Graph& g) : g(g) {}
  void scalar(Handler&, const Scalar&) override { failRecord("expected an object"); }
  void open(Handler& h, bool array) override {
    if (array) failRecord("expected an object");
    h.push(std::make_unique<PropertyFrame>(g, shownName));
  }
  void childDone(Handler&) override {
    ++index;
    shownName.clear();
  }
  void close(Handler& h) override { h.pop(); }
  void where(std::string& path) const override {
    if (shownName.empty())
      appendIndex(path, index);
    else
      path += "[" + shownName + "]";
  }

 private:
  vkr::Graph& g;
  std::string shownName;
};

// ---------------------------------------------------------------- attributes

class AttributesFrame : public ListFrame {
 public:
  AttributesFrame(vkr::DataSet& ds, unsigned int depth) : ds(ds), depth(depth) {
    if (depth > vkr::DataSet::MAX_DEPTH) fail("attribute sets nested deeper than 64");
  }
  void scalar(Handler&, const Scalar&) override { failRecord("expected an object"); }
  void open(Handler& h, bool array) override;
  void childDone(Handler&) override { ++index; }
  void close(Handler& h) override { h.pop(); }

 private:
  vkr::DataSet& ds;
  unsigned int depth;
};

// One attribute: {"name", "type", "value"}; the value waits for the others.
class AttributeFrame : public ObjectFrame {
  enum { NAME, TYPE, VALUE };

 public:
  AttributeFrame(vkr::DataSet& ds, unsigned int depth) : ObjectFrame({"name", "type", "value"}), ds(ds), depth(depth) {}

  void member(Handler& h, int m) override {
    if (m == VALUE && !(has(NAME) && has(TYPE))) valueOffset = defer(h);
  }
  void value(Handler& h, int m, const Scalar* s, bool array) override {
    if (skipping()) {
      if (s == nullptr) h.push(std::make_unique<SkipFrame>());
      return;
    }
    if (m == VALUE) return readTyped(h, s, array);
    if (s == nullptr) fail(E_STRING);
    (m == NAME ? key : type) = stringOf(*s);
    if (m == NAME && ds.exist(key)) fail("an attribute named " + quote(key) + " is given twice");
  }
  void finish(Handler& h) override {
    need(NAME);
    need(TYPE);
    need(VALUE);
    if (valueOffset != static_cast<std::size_t>(-1)) replay(h, VALUE, valueOffset);
  }

 private:
  template <typename T>
  void as(Handler& h, const Scalar* s, bool array) {
    vkr::DataSet& d = ds;
    const std::string k = key;
    readValue<T>(h, s, array, [&d, k](T& v) { d.set(k, v); });
  }
  void readTyped(Handler& h, const Scalar* s, bool array);

  vkr::DataSet& ds;
  unsigned int depth;
  std::string key, type;
  vkr::DataSet inner;
  std::size_t valueOffset = static_cast<std::size_t>(-1);
  bool innerOpen = false;

 public:
  void childDone(Handler&) override {
    if (innerOpen) ds.set(key, inner);
    innerOpen = false;
  }
};

unsigned int uintOf(const Scalar& s) {
  if (s.kind != Scalar::UINT || s.u > 0xFFFFFFFFu) fail("expected an integer from 0 to 4294967295");
  return static_cast<unsigned int>(s.u);
}
long longOf(const Scalar& s) {
  if (s.isNegativeZero()) return 0;
  if (s.kind == Scalar::INT) return static_cast<long>(s.i);
  if (s.kind == Scalar::UINT && s.u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<long>(s.u);
  fail("expected an integer from -2^63 to 2^63-1");
}

void AttributeFrame::readTyped(Handler& h, const Scalar* s, bool array) {
  auto scalarOnly = [&](auto of, const char* expected) {
    if (s == nullptr) fail(expected);
    return of(*s);
  };
  if (type == "bool") return as<bool>(h, s, array);
  if (type == "int") return as<int>(h, s, array);
  if (type == "uint") return ds.set(key, scalarOnly(uintOf, "expected an integer from 0 to 4294967295"));
  if (type == "long") return ds.set(key, scalarOnly(longOf, "expected an integer from -2^63 to 2^63-1"));
  if (type == "double") return as<double>(h, s, array);
  if (type == "float") return ds.set(key, scalarOnly(floatOf, E_DOUBLE));
  if (type == "string") return as<std::string>(h, s, array);
  if (type == "color") return as<vkr::Color>(h, s, array);
  if (type == "coord") return as<vkr::Coord>(h, s, array);
  if (type == "size") {
    vkr::DataSet& d = ds;
    const std::string k = key;
    return readValue<vkr::Coord>(h, s, array, [&d, k](vkr::Coord& v) { d.setSize(k, v); });
  }
  if (type == "DataSet") {
    if (s != nullptr || !array) fail("expected an array of attributes");
    innerOpen = true;
    return h.push(std::make_unique<AttributesFrame>(inner, depth + 1));
  }
  if (type == "vector<int>") return as<std::vector<int>>(h, s, array);
  if (type == "vector<double>") return as<std::vector<double>>(h, s, array);
  if (type == "vector<string>") return as<std::vector<std::string>>(h, s, array);
  if (type == "vector<bool>") return as<std::vector<bool>>(h, s, array);
  if (type == "vector<color>") return as<std::vector<vkr::Color>>(h, s, array);
  if (type == "vector<coord>") return as<std::vector<vkr::Coord>>(h, s, array);
  current = TYPE;
  throw Failed{h.place(h.here()) + ": unknown attribute type " + quote(type)};
}

void AttributesFrame::open(Handler& h, bool array) {
  if (array) failRecord("expected an object");
  h.push(std::make_unique<AttributeFrame>(ds, depth));
}

// ---------------------------------------------------------------- graphs

// One GRAPH object: {"id", "nodes", "edges", "attributes", "properties",
// "subgraphs"}. A subgraph is made at its id, its members are added when
// known (nodes before edges, which bring their ends), and its subgraphs are
// read against those members.
class GraphFrame : public ObjectFrame {
  enum { ID, NODES, EDGES, ATTRIBUTES, PROPERTIES, SUBGRAPHS };

 public:
  // parent null: the root graph, g.
  GraphFrame(vkr::Graph* g, vkr::Graph* parent)
      : ObjectFrame({"id", "nodes", "edges", "attributes", "properties", "subgraphs"}), g(g), parent(parent) {}

  void member(Handler& h, int m) override;
  void value(Handler& h, int m, const Scalar* s, bool array) override;
  void finish(Handler& h) override;

  // The member ids of "nodes" (node) or "edges", checked against the parent
  // (nothing is added when that fails).
  void addMember(bool node, unsigned int id) {
    if (node ? !parent->isElement(vkr::node(id)) : !parent->isElement(vkr::edge(id)))
      fail(std::string(node ? "node " : "edge ") + std::to_string(id) + " is not one of the parent graph's");
    std::vector<Run>& runs = node ? nodes : edges;
    if (!runs.empty() && runs.back().last + 1 == id && id != 0) {
      runs.back().last = id;
      return;
    }
    runs.push_back(Run{id, id});
    if (runs.size() >= CHUNK) flushMembers();
  }
  void membersDone(bool node) {
    (node ? nodesDone : edgesDone) = true;
    flushMembers();
  }

 private:
  // Members as runs of consecutive ids (a dumped subgraph lists its blocks of
  // ids in order): a run of MIN_RUN ids or more is added in one step.
  struct Run {
    unsigned int first, last;
  };
  static const std::size_t CHUNK = 1 << 16;
  static const unsigned int MIN_RUN = 8;
  void makeSubGraph(unsigned int id);
  template <class ELT, class Add>
  void addRuns(std::vector<Run>& runs, Add add) {
    for (const Run& r : runs) {
      if (r.last - r.first + 1 >= MIN_RUN) {
        vkr::RangeIterator<ELT> range(ELT(r.first), ELT(r.last));
        add(&range);
      } else {
        for (unsigned int id = r.first; id <= r.last; ++id) singles.push_back(id);
      }
    }
    runs.clear();
    vkr::IdListIterator<ELT> it(singles);
    add(&it);
    singles.clear();
  }
  void flushMembers() {
    if (g == nullptr) return;
    addRuns<vkr::node>(nodes, [this](vkr::Iterator<vkr::node>* it) { g->addNodes(it); });
    if (!nodesDone) return;  // edges wait for the nodes: an edge brings its ends
    addRuns<vkr::edge>(edges, [this](vkr::Iterator<vkr::edge>* it) { g->addEdges(it); });
  }

  vkr::Graph* g;
  vkr::Graph* parent;
  std::vector<Run> nodes, edges;
  std::vector<unsigned int> singles;
  bool nodesDone = false, edgesDone = false;
  std::size_t offsets[2] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1)};  // attributes, properties
};

// A subgraph's "nodes" or "edges": [id, ...].
class MembersFrame : public ListFrame {
 public:
  MembersFrame(GraphFrame& owner, bool node) : owner(owner), node(node) {}
  void scalar(Handler& h, const Scalar& s) override {
    try {
      owner.addMember(node, idOf(s, node ? "a node id" : "an edge id"));
    } catch (Fault& f) {
      failRecord(f.why.c_str());
    }
    ++index;
    scan(h, false, false, *this);
  }
  void begun(Handler& h) override { scan(h, true, true, *this); }

  // A plain id; take() adds it (or throws before anything is added).
  const char* read(const char* p) { return scanId(p, id); }
  void take(Handler&) { owner.addMember(node, id); }
  void open(Handler&, bool) override {
    failRecord((std::string(node ? "expected a node id" : "expected an edge id") + ID_RANGE).c_str());
  }
  void close(Handler& h) override {
    owner.membersDone(node);
    h.pop();
  }

 private:
  GraphFrame& owner;
  bool node;
  unsigned int id = 0;
};

// A graph's "subgraphs": [GRAPH, ...].
class SubGraphsFrame : public ListFrame {
 public:
  explicit SubGraphsFrame(vkr::Graph* g) : g(g) {}
  void scalar(Handler&, const Scalar&) override { failRecord("expected an object"); }
  void open(Handler& h, bool array) override {
    if (array) failRecord("expected an object");
    h.push(std::make_unique<GraphFrame>(nullptr, g));
  }
  void childDone(Handler&) override { ++index; }
  void close(Handler& h) override { h.pop(); }

 private:
  vkr::Graph* g;
};

void GraphFrame::member(Handler& h, int m) {
  if (parent == nullptr && (m == NODES || m == EDGES)) {
    current = NONE;
    fail("the root graph's elements are the document's \"nodes\" and \"edges\", not members of \"graph\"");
  }
  if (g != nullptr) {
    if ((m == NODES || m == EDGES) && has(SUBGRAPHS))
      fail(std::string("\"") + names[static_cast<std::size_t>(m)] + "\" must come before \"subgraphs\"");
    if (m == SUBGRAPHS) {
      nodesDone = edgesDone = true;  // members given after this are refused
      flushMembers();
    }
    return;
  }
  if (m == SUBGRAPHS) fail("\"id\" must come before \"subgraphs\"");
  if (m == ATTRIBUTES || m == PROPERTIES) offsets[m - ATTRIBUTES] = defer(h);
}

void GraphFrame::value(Handler& h, int m, const Scalar* s, bool array) {
  if (skipping()) {
    if (s == nullptr) h.push(std::make_unique<SkipFrame>());
    return;
  }
  if (m == ID) {
    if (s == nullptr) fail(parent == nullptr ? "expected 0, the root graph's id" : "expected a subgraph id" + std::string(U32_RANGE));
    if (parent == nullptr) {
      if (s->kind != Scalar::UINT || s->u != 0) fail("expected 0, the root graph's id");
      return;
    }
    return makeSubGraph(u32Of(*s, "a subgraph id"));
  }
  if (s != nullptr || !array) {
    static const char* const EXPECTED[] = {"", "an array of ids", "an array of ids", "an array of attributes",
                                           "an array of properties", "an array of graphs"};
    fail(std::string("expected ") + EXPECTED[m]);
  }
  switch (m) {
    case NODES:
    case EDGES: return h.push(std::make_unique<MembersFrame>(*this, m == NODES));
    case ATTRIBUTES: return h.push(std::make_unique<AttributesFrame>(g->getAttributes(), 1));
    case PROPERTIES: return h.push(std::make_unique<PropertiesFrame>(*g));
    default: return h.push(std::make_unique<SubGraphsFrame>(g));
  }
}

void GraphFrame::makeSubGraph(unsigned int id) {
  if (id == 0) fail("0 is the root graph's id");
  g = parent->addSubGraph(id, "");
  if (g == nullptr) fail("the id " + std::to_string(id) + " is already used by another graph");
  flushMembers();
}

void GraphFrame::finish(Handler& h) {
  if (g == nullptr) need(ID);
  nodesDone = edgesDone = true;
  flushMembers();
  for (int k = 0; k < 2; ++k)
    if (offsets[k] != static_cast<std::size_t>(-1)) replay(h, ATTRIBUTES + k, offsets[k]);
}

// ---------------------------------------------------------------- document

// The document: {"nodes", "edges", "graph"}; the edges wait for the node
// count, the graph for both.
class DocumentFrame : public ObjectFrame {
  enum { NODES, EDGES, GRAPH };

 public:
  DocumentFrame() : ObjectFrame({"nodes", "edges", "graph"}) {}

  void member(Handler& h, int m) override {
    if ((m == EDGES && !has(NODES)) || (m == GRAPH && !(h.b.edgesDone && has(NODES)))) offsets[m] = defer(h);
  }
  void value(Handler& h, int m, const Scalar* s, bool array) override {
    if (skipping()) {
      if (s == nullptr) h.push(std::make_unique<SkipFrame>());
      return;
    }
    if (m == NODES) return readNodes(h, s);
    if (m == EDGES) {
      if (s != nullptr || !array) fail("expected an array of [source, target] pairs");
      return h.push(std::make_unique<EdgesFrame>(h.b.nodeCount));
    }
    if (s != nullptr || array) fail("expected an object");
    h.push(std::make_unique<GraphFrame>(&h.b.root, nullptr));
  }
  void finish(Handler& h) override {
    need(NODES);
    if (offsets[EDGES] != NO_OFFSET) replay(h, EDGES, offsets[EDGES]);
    h.b.edgesDone = true;
    if (offsets[GRAPH] != NO_OFFSET) replay(h, GRAPH, offsets[GRAPH]);
  }

 private:
  static const std::size_t NO_OFFSET = static_cast<std::size_t>(-1);
  void readNodes(Handler& h, const Scalar* s) {
    if (s == nullptr || s->kind != Scalar::UINT || s->u >= 0xFFFFFFFFu)
      fail(std::string("expected a node count") + ID_RANGE);
    h.b.nodeCount = static_cast<unsigned int>(s->u);
    h.b.nodesKnown = true;
    // Without handles, in constant time: the count is read before the rest
    // of the document is known to be well formed, so a short text claiming
    // billions of nodes must not cost in proportion to its claim.
    h.b.root.createNodes(h.b.nodeCount);
  }

  std::size_t offsets[3] = {NO_OFFSET, NO_OFFSET, NO_OFFSET};
};

// Below the document: its one value must be an object.
class TopFrame : public Frame {
 public:
  void scalar(Handler&, const Scalar&) override { fail("expected an object"); }
  void open(Handler& h, bool array) override {
    if (array) fail("expected an object");
    h.push(std::make_unique<DocumentFrame>());
  }
  void close(Handler&) override {}
  void where(std::string&) const override {}
};

void resolvePending(Build& b) {
  for (const Build::PendingGraphValue& p : b.pending) {
    vkr::Graph* g = p.graph == 0 ? nullptr : b.root.findDescendantGraph(p.graph);
    if (g == nullptr && p.graph != 0) throw Failed{p.place + ": no subgraph has the id " + std::to_string(p.graph)};
    if (p.isDefault)
      p.property->setAllNodeValue(g);
    else
      p.property->setNodeValue(vkr::node(p.node), g);
  }
}

bool read(Build& b, std::string& error) {
  Stream in(b.text.data(), b.text.size(), b.bom);
  Handler h(b, in, "");
  h.push(std::make_unique<TopFrame>());
  rapidjson::Reader reader;
  const rapidjson::ParseResult r = reader.Parse<PARSE_FLAGS>(in, h);
  if (r.IsError()) {
    const std::size_t at = b.bom + r.Offset();
    if (!h.error().empty())
      error = h.error();
    else if (at < b.text.size() && b.text[at] == '\0')
      error = position(b.text, at, b.bom) + ": a NUL byte, which JSON does not allow";
    else
      error = position(b.text, at, b.bom) + ": " + GetParseError_En(r.Code());
    return false;
  }
  // The reader takes a NUL byte for the end of the input.
  if (in.at() < b.text.size()) {
    error = position(b.text, in.at(), b.bom) + ": a NUL byte, which JSON does not allow";
    return false;
  }
  try {
    resolvePending(b);
  } catch (const Failed& f) {
    error = f.message;
    return false;
  }
  return true;
}

}  // namespace
}  // namespace json

namespace {

// text.data()[text.size()] is a NUL byte, which the stream stops at.
bool readText(std::string_view text, bool mapped, vkr::Graph& root, std::string& error,
              vkr::PluginProgress* progress = nullptr) {
  const std::size_t bom = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  json::Build b{root, text, bom, mapped, false, false, 0, progress, {}};
  const bool ok = json::read(b, error);
  if (ok && progress) progress->progress(text.size(), text.size());
  return ok;
}

}  // namespace

bool readGraphJson(std::string_view text, vkr::Graph& root, std::string& error) {
  const std::string terminated(text);
  return readText(terminated, false, root, error);
}

namespace {

// The file mapped read-only with one more page of zeros after it, so that
// the text ends in a NUL byte whatever its size. MAP_FAILED when it cannot.
void* mapTerminated(int fd, std::size_t size, std::size_t& mappedBytes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  mappedBytes = (size + page - 1) / page * page + page;
  void* area = ::mmap(nullptr, mappedBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return MAP_FAILED;
  if (::mmap(area, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
    ::munmap(area, mappedBytes);
    return MAP_FAILED;
  }
  return area;
}

}  // namespace

JsonFileResult readGraphJsonFile(const std::string& path, vkr::Graph& root, vkr::PluginProgress* progress) {
  JsonFileResult result;
  const bool standardInput = path == "-";
  const int fd = standardInput ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const auto release = [&] {
    if (fd >= 0 && !standardInput) ::close(fd);
  };
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    result.error = std::strerror(fd < 0 || !S_ISDIR(st.st_mode) ? errno : EISDIR);
    release();
    return result;
  }
  void* map = MAP_FAILED;
  std::size_t mappedBytes = 0;
  // Standard input is read from where it stands, never mapped from its start.
  if (!standardInput && S_ISREG(st.st_mode) && st.st_size > 0)
    map = mapTerminated(fd, static_cast<std::size_t>(st.st_size), mappedBytes);
  std::string copy;
  if (map == MAP_FAILED) {
    // A pipe, a terminal or an empty file: read it whole.
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n == 0) break;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = std::strerror(errno);
        release();
        return result;
      }
      copy.append(buf, static_cast<std::size_t>(n));
    }
  } else {
    madvise(map, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
  }
  release();
  result.readable = true;
  if (map == MAP_FAILED) {
    result.ok = readText(copy, false, root, result.error, progress);
  } else {
    const std::string_view text(static_cast<const char*>(map), static_cast<std::size_t>(st.st_size));
    result.ok = readText(text, true, root, result.error, progress);
    ::munmap(map, mappedBytes);
  }
  return result;
}

}  // namespace vkfmt
