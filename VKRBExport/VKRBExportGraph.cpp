// exportGraph: the VKRB writer. Walks a root graph once per section and
// streams the sections in file order through one output buffer; nothing is
// built per value, and memory stays constant except for a sorted copy of the
// ids of a sparse property whose store does not hand them out in order.
// Graph order, for subgraph records, properties and attributes alike: the
// root, then its subgraphs depth first, each graph's in creation order, so
// that every parent precedes its children and a rewrite keeps the order.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <locale>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "VKRBExportModule.h"
#include "vekra/BitmapDir.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/PluginProgress.h"
#include "vekra/PropertyClasses.h"
#include "vekra/PropertyInterface.h"
#include "vekra/StringProperty.h"

namespace {

// An output stream buffer that collects bytes in a block of its own and hands
// full blocks to the target stream buffer (not owned) in one call each. A
// target that takes fewer bytes than offered makes it fail for good: later
// output is dropped. The writer uses raw() and u32() directly, and an ostream
// on this buffer for the property and attribute writers, which keeps the two
// in order.
class BufferedOutput : public std::streambuf {
 public:
  static const std::size_t CAPACITY = 1 << 18;

  explicit BufferedOutput(std::streambuf* target) : target(target), block(new char[CAPACITY]), failed(false) {
    setp(block.get(), block.get() + CAPACITY);
  }

  void raw(const void* data, std::size_t n) {
    if (static_cast<std::size_t>(epptr() - pptr()) >= n) {
      std::memcpy(pptr(), data, n);
      pbump(static_cast<int>(n));
    } else {
      putLarge(static_cast<const char*>(data), n);
    }
  }
  void u32(std::uint32_t v) { raw(&v, sizeof(v)); }

  // Hands everything collected to the target; true when every byte written
  // so far reached it.
  bool finish() {
    drain();
    return !failed;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (failed) return 0;
    raw(s, static_cast<std::size_t>(n));
    return failed ? 0 : n;
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  BufferedOutput(const BufferedOutput&);
  BufferedOutput& operator=(const BufferedOutput&);

  bool drain() {
    const std::streamsize used = pptr() - pbase();
    if (used != 0 && !failed && target->sputn(pbase(), used) != used) failed = true;
    setp(block.get(), block.get() + CAPACITY);
    return !failed;
  }
  // What does not fit the free room: fill the block, drain it, then either
  // collect the rest or, when it would fill a whole block anyway, hand it on
  // directly.
  void putLarge(const char* data, std::size_t n) {
    const std::size_t room = static_cast<std::size_t>(epptr() - pptr());
    std::memcpy(pptr(), data, room);
    pbump(static_cast<int>(room));
    data += room;
    n -= room;
    if (!drain()) return;
    if (n >= CAPACITY) {
      if (target->sputn(data, static_cast<std::streamsize>(n)) != static_cast<std::streamsize>(n)) failed = true;
      return;
    }
    std::memcpy(pptr(), data, n);
    pbump(static_cast<int>(n));
  }

  std::streambuf* target;
  std::unique_ptr<char[]> block;
  bool failed;
};

// Everything one export writes to, and the reason of its failure.
struct Writer {
  explicit Writer(std::streambuf* target) : buffer(target), stream(&buffer) {
    stream.imbue(std::locale::classic());
  }

  // A u32 length and the bytes; false (with why set) when s is too long.
  bool counted(const char* data, std::size_t size) {
    if (size > UINT32_MAX) return fail("a name or string is longer than 4 GiB");
    buffer.u32(static_cast<std::uint32_t>(size));
    buffer.raw(data, size);
    return true;
  }
  bool fail(const char* reason) {
    why = reason;
    return false;
  }

  BufferedOutput buffer;
  std::ostream stream;
  std::string why;
};

// The subgraphs of root, each after its parent: depth first, each graph's
// subgraphs in creation order. An explicit stack, so depth costs no recursion.
std::vector<const vkr::Graph*> subGraphsInFileOrder(const vkr::Graph& root) {
  std::vector<const vkr::Graph*> order;
  std::vector<std::pair<const vkr::Graph*, std::size_t>> open(1, std::make_pair(&root, std::size_t(0)));
  while (!open.empty()) {
    const vkr::Graph* g = open.back().first;
    const std::size_t next = open.back().second;
    const std::vector<vkr::Graph*>& children = g->subGraphs();
    if (next == children.size()) {
      open.pop_back();
      continue;
    }
    ++open.back().second;
    order.push_back(children[next]);
    open.emplace_back(children[next], 0);
  }
  return order;
}

// One range list: the count of runs of consecutive ids, then each run as its
// first and last id. Two walks over the ascending elements, so the count can
// come first without holding the runs.
template <typename Element>
void writeRanges(Writer& w, vkr::Iterator<Element>* (vkr::Graph::*elements)() const, const vkr::Graph& g) {
  std::uint32_t runs = 0;
  {
    std::unique_ptr<vkr::Iterator<Element>> it((g.*elements)());
    std::uint64_t last = 0;
    bool first = true;
    while (it->hasNext()) {
      const unsigned int id = it->next().id;
      if (first || id != last + 1) ++runs;
      last = id;
      first = false;
    }
  }
  w.buffer.u32(runs);
  std::unique_ptr<vkr::Iterator<Element>> it((g.*elements)());
  if (!it->hasNext()) return;
  unsigned int runFirst = it->next().id;
  unsigned int runLast = runFirst;
  while (it->hasNext()) {
    const unsigned int id = it->next().id;
    if (id != runLast + 1) {
      w.buffer.u32(runFirst);
      w.buffer.u32(runLast);
      runFirst = id;
    }
    runLast = id;
  }
  w.buffer.u32(runFirst);
  w.buffer.u32(runLast);
}

// A value list: the count, then each id holding an own value with that value,
// ascending. The property's enumeration is walked once to count and to see
// whether it is ascending (it is for a dense store); an enumeration in
// another order (a sparse store) is collected and sorted first.
// newIterator() gives a new enumeration owned by the caller; writeValue(id)
// writes one value.
template <typename Element, typename NewIterator, typename WriteValue>
void writeValueList(Writer& w, NewIterator newIterator, WriteValue writeValue) {
  std::uint32_t count = 0;
  bool ascending = true;
  {
    std::unique_ptr<vkr::Iterator<Element>> it(newIterator());
    unsigned int previous = 0;
    while (it->hasNext()) {
      const unsigned int id = it->next().id;
      if (count != 0 && id <= previous) ascending = false;
      previous = id;
      ++count;
    }
  }
  w.buffer.u32(count);
  std::unique_ptr<vkr::Iterator<Element>> it(newIterator());
  if (ascending) {
    while (it->hasNext()) {
      const Element e = it->next();
      w.buffer.u32(e.id);
      writeValue(e);
    }
    return;
  }
  std::vector<unsigned int> ids;
  ids.reserve(count);
  while (it->hasNext()) ids.push_back(it->next().id);
  it.reset();
  std::sort(ids.begin(), ids.end());
  for (unsigned int id : ids) {
    w.buffer.u32(id);
    writeValue(Element(id));
  }
}

// A string of a bitmap-path property. The import puts the bitmap directory
// back at the first marker it meets, so a leading directory is written as the
// marker, and so is the first directory of a string that holds the marker
// after it (the form such a string was read from); any other string is
// written as it is (one holding the marker with no directory before it reads
// back otherwise).
bool writeBitmapPath(Writer& w, const std::string& value) {
  const std::string& dir = vkr::VekraBitmapDir;
  std::size_t at = std::string::npos;  // where the directory becomes the marker
  if (!dir.empty() && value.compare(0, dir.size(), dir) == 0) {
    at = 0;
  } else if (!dir.empty()) {
    const std::size_t marker = value.find(vkr::BITMAP_DIR_MARKER, 0, vkr::BITMAP_DIR_MARKER_LENGTH);
    const std::size_t first = marker == std::string::npos ? marker : value.find(dir);
    if (first < marker) at = first;
  }
  if (at == std::string::npos) return w.counted(value.data(), value.size());
  const std::size_t rest = value.size() - dir.size();
  if (rest > UINT32_MAX - vkr::BITMAP_DIR_MARKER_LENGTH) return w.fail("a name or string is longer than 4 GiB");
  w.buffer.u32(static_cast<std::uint32_t>(vkr::BITMAP_DIR_MARKER_LENGTH + rest));
  w.buffer.raw(value.data(), at);
  w.buffer.raw(vkr::BITMAP_DIR_MARKER, vkr::BITMAP_DIR_MARKER_LENGTH);
  w.buffer.raw(value.data() + at + dir.size(), rest - at);
  return true;
}

// Whether the import treats the property as a bitmap-path property: the name
// byte for byte, and the string class (any other class is read as an
// ordinary property, so it is written as one).
vkr::StringProperty* bitmapPathProperty(const std::string& name, vkr::PropertyInterface* prop) {
  if (name != "viewFont" && name != "viewTexture") return nullptr;
  return dynamic_cast<vkr::StringProperty*>(prop);
}

// The value types of the node and of the edge values of a property class.
template <class Tn, class Te, class Tp>
Tn nodeValueType(const vkr::AbstractProperty<Tn, Te, Tp>*);
template <class Tn, class Te, class Tp>
Te edgeValueType(const vkr::AbstractProperty<Tn, Te, Tp>*);

// Whether the binary form of value type VT is the value's own bytes (what
// the block reader decodes with fromBytes).
template <class VT>
bool bytesAreTheForm() {
  if constexpr (vkr::propertyio::DecodesFromBytes<VT>::value)
    return VT::valueSize() == sizeof(typename VT::RealType);
  else
    return false;
}

// The value lists of a property that is exactly one of the framework's own
// classes and whose values' binary form is their bytes (booleans, numbers,
// colours, points): each record's value copied straight into the buffer,
// read by the class's own getter, instead of a virtual writer and a stream
// write per value. False, writing nothing, for any other property.
bool writeFixedValueLists(Writer& w, vkr::PropertyInterface* prop) {
  if (!vkr::isFrameworkPropertyClass(typeid(*prop))) return false;
  bool written = false;
  vkr::withPropertyOf(*prop, [&](auto& q) {
    typedef std::remove_reference_t<decltype(q)> P;
    typedef decltype(nodeValueType(&q)) NT;
    typedef decltype(edgeValueType(&q)) ET;
    if constexpr (vkr::propertyio::DecodesFromBytes<NT>::value && vkr::propertyio::DecodesFromBytes<ET>::value) {
      if (!bytesAreTheForm<NT>() || !bytesAreTheForm<ET>()) return;
      writeValueList<vkr::node>(
          w, [&q] { return q.getNonDefaultValuatedNodes(); },
          [&](vkr::node n) {
            const typename NT::RealType v = q.P::getNodeValue(n);
            w.buffer.raw(&v, sizeof(v));
          });
      writeValueList<vkr::edge>(
          w, [&q] { return q.getNonDefaultValuatedEdges(); },
          [&](vkr::edge e) {
            const typename ET::RealType v = q.P::getEdgeValue(e);
            w.buffer.raw(&v, sizeof(v));
          });
      written = true;
    }
  });
  return written;
}

bool writeProperty(Writer& w, const vkr::Graph& g, const std::string& name, vkr::PropertyInterface* prop) {
  if (!w.counted(name.data(), name.size())) return false;
  w.buffer.u32(g.getId());
  const std::string type = prop->getTypename();
  if (!w.counted(type.data(), type.size())) return false;

  if (vkr::StringProperty* paths = bitmapPathProperty(name, prop)) {
    bool ok = writeBitmapPath(w, paths->getNodeDefaultValue()) && writeBitmapPath(w, paths->getEdgeDefaultValue());
    writeValueList<vkr::node>(
        w, [paths] { return paths->getNonDefaultValuatedNodes(); },
        [&](vkr::node n) { ok = writeBitmapPath(w, paths->getNodeValue(n)) && ok; });
    writeValueList<vkr::edge>(
        w, [paths] { return paths->getNonDefaultValuatedEdges(); },
        [&](vkr::edge e) { ok = writeBitmapPath(w, paths->getEdgeValue(e)) && ok; });
    return ok;
  }

  std::ostream& os = w.stream;
  prop->writeNodeDefaultValue(os);
  prop->writeEdgeDefaultValue(os);
  if (writeFixedValueLists(w, prop)) return true;
  writeValueList<vkr::node>(
      w, [prop] { return prop->getNonDefaultValuatedNodes(); }, [prop, &os](vkr::node n) { prop->writeNodeValue(os, n); });
  writeValueList<vkr::edge>(
      w, [prop] { return prop->getNonDefaultValuatedEdges(); }, [prop, &os](vkr::edge e) { prop->writeEdgeValue(os, e); });
  return true;
}

bool writeFile(Writer& w, const vkr::Graph& root) {
  const unsigned int numNodes = root.numberOfNodes();
  const unsigned int numEdges = root.numberOfEdges();
  const VKRBHeader header(numNodes, numEdges);
  w.buffer.raw(&header, sizeof(header));

  // Edge ends are two node handles of one u32 each: the record's own layout.
  static_assert(sizeof(std::pair<vkr::node, vkr::node>) == 8, "an edge record is two u32");
  for (unsigned int e = 0; e < numEdges; ++e) w.buffer.raw(&root.ends(vkr::edge(e)), 8);

  const std::vector<const vkr::Graph*> subGraphs = subGraphsInFileOrder(root);
  if (subGraphs.size() >= UINT32_MAX) return w.fail("too many subgraphs");
  w.buffer.u32(static_cast<std::uint32_t>(subGraphs.size()));
  for (const vkr::Graph* sub : subGraphs) {
    w.buffer.u32(sub->getId());
    w.buffer.u32(sub->getSuperGraph()->getId());
    writeRanges<vkr::node>(w, &vkr::Graph::getNodes, *sub);
    writeRanges<vkr::edge>(w, &vkr::Graph::getEdges, *sub);
  }

  std::vector<const vkr::Graph*> graphs(1, &root);
  graphs.insert(graphs.end(), subGraphs.begin(), subGraphs.end());
  std::vector<std::vector<std::string>> names;
  names.reserve(graphs.size());
  std::uint64_t propertyCount = 0;
  for (const vkr::Graph* g : graphs) {
    names.push_back(g->getLocalPropertyNames());
    propertyCount += names.back().size();
  }
  if (propertyCount > UINT32_MAX) return w.fail("too many properties");
  w.buffer.u32(static_cast<std::uint32_t>(propertyCount));
  for (std::size_t i = 0; i < graphs.size(); ++i)
    for (const std::string& name : names[i]) {
      vkr::PropertyInterface* prop = graphs[i]->findProperty(name);
      if (prop == nullptr) return w.fail("a property vanished while the graph was written");
      if (!writeProperty(w, *graphs[i], name, prop)) return false;
    }

  for (const vkr::Graph* g : graphs) {
    w.buffer.u32(g->getId());
    vkr::DataSet::write(w.stream, g->attributes());
  }
  return true;
}

}  // namespace

bool writeVkrbGraph(const vkr::Graph& root, std::ostream& os, std::string& why) {
  if (root.getSuperGraph() != nullptr) {
    why = "only a root graph can be written: its ids are the file's";
    return false;
  }
  if (!os.good() || os.rdbuf() == nullptr) {
    why = "the output stream is not writable";
    os.setstate(std::ios::badbit);
    return false;
  }
  Writer w(os.rdbuf());
  const bool complete = writeFile(w, root);
  const bool delivered = w.stream.flush().good() && w.buffer.finish();
  if (!delivered) {
    os.setstate(std::ios::badbit);
    why = "the output could not be written completely";
    return false;
  }
  return complete;
}

bool VKRBExport::exportGraph(std::ostream& os) {
  std::string why;
  const bool ok = graph != nullptr ? writeVkrbGraph(*graph, os, why) : (why = "no graph to export", false);
  if (!ok && pluginProgress != nullptr) pluginProgress->setError(why);
  return ok;
}
