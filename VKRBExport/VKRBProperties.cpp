// Property section: every property of every graph of the hierarchy, each with
// its owning graph, its class (from the stored type name), its two defaults
// and the node and edge values that differ from them.
#include <algorithm>
#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <type_traits>

#include "BlockStreamBuf.h"
#include "FileInput.h"
#include "VKRBExportImport.h"
#include "VKRBFaults.h"
#include "VKRBReadMeter.h"
#include "VKRBSections.h"
#include "vekra/BitmapDir.h"
#include "vekra/Graph.h"
#include "vekra/Properties.h"
#include "vekra/PropertyClasses.h"
#include "vekra/PropertyTypes.h"

namespace vkrb {

namespace {

// Names are read in pieces of at most this many bytes: a length field can
// never buy more memory than the file actually holds, plus one piece.
constexpr std::size_t NAME_CHUNK_BYTES = 64 * 1024;

// Reads a length-prefixed byte string (u32 length, then the bytes) into text,
// growing it as the bytes arrive. False when the file ends first.
bool readName(std::istream& in, std::string& text) {
  unsigned int length = 0;
  if (!readU32(in, length)) return false;
  text.clear();
  std::size_t left = length;
  while (left != 0) {
    const std::size_t n = std::min(left, NAME_CHUNK_BYTES);
    const std::size_t old = text.size();
    text.resize(old + n);
    in.read(&text[old], static_cast<std::streamsize>(n));
    if (in.fail()) return false;
    left -= n;
  }
  return true;
}

// ------------------------------------------------------------ type names

// The length of the longest type name of the property classes: a type name
// field that claims more can match none, and is refused without reading it.
std::size_t longestTypeName() {
  static const std::size_t longest = [] {
    std::size_t n = 0;
    vkr::forEachPropertyClass(
        [&n](auto tag) { n = std::max(n, decltype(tag)::type::propertyTypename.size()); });
    return n;
  }();
  return longest;
}

// Reads the type name field of the property called name into typeName;
// false when the field cannot be read, FileFault when it is longer than any
// class's type name.
bool readTypeName(std::istream& in, const std::string& name, std::string& typeName) {
  unsigned int length = 0;
  if (!readU32(in, length)) return false;
  if (length > longestTypeName())
    throw FileFault("property " + quoted(name) + ": unknown type name of " + std::to_string(length) + " bytes" +
                    atByte(in, 4));
  typeName.assign(length, '\0');
  in.read(&typeName[0], static_cast<std::streamsize>(length));
  return !in.fail();
}

// ------------------------------------------------------------ bitmap paths

// Strings of these two properties may hold the marker (vekra/BitmapDir.h) in
// place of the framework's bitmap directory.
bool isBitmapPathName(const std::string& name) { return name == "viewFont" || name == "viewTexture"; }

// Reads one string and puts the bitmap directory in place of the marker's
// first occurrence. False when the string could not be read whole: the
// stream is then failed, which the record's next read reports, and the
// partial string must not reach the property.
bool readBitmapPath(std::istream& in, std::string& path) {
  path.clear();
  if (!vkr::StringType::readb(in, path)) return false;
  const std::size_t at = path.find(vkr::BITMAP_DIR_MARKER, 0, vkr::BITMAP_DIR_MARKER_LENGTH);
  if (at != std::string::npos) path.replace(at, vkr::BITMAP_DIR_MARKER_LENGTH, vkr::VekraBitmapDir);
  return true;
}

// ------------------------------------------------------------ value lists

// The operations of one kind of element, so that node and edge lists share
// one reader.
struct NodeSide {
  static constexpr bool EDGES = false;
  static unsigned int valueSize(const vkr::PropertyInterface* p) { return p->nodeValueSize(); }
  static void readValue(vkr::PropertyInterface* p, std::istream& in, unsigned int id) {
    p->readNodeValue(in, vkr::node(id));
  }
  static bool readValues(vkr::PropertyInterface* p, std::istream& in, unsigned int count) {
    return p->readNodeValues(in, count);
  }
  static void setString(vkr::StringProperty* p, unsigned int id, const std::string& v) {
    p->setNodeValue(vkr::node(id), v);
  }
};

struct EdgeSide {
  static constexpr bool EDGES = true;
  static unsigned int valueSize(const vkr::PropertyInterface* p) { return p->edgeValueSize(); }
  static void readValue(vkr::PropertyInterface* p, std::istream& in, unsigned int id) {
    p->readEdgeValue(in, vkr::edge(id));
  }
  static bool readValues(vkr::PropertyInterface* p, std::istream& in, unsigned int count) {
    return p->readEdgeValues(in, count);
  }
  static void setString(vkr::StringProperty* p, unsigned int id, const std::string& v) {
    p->setEdgeValue(vkr::edge(id), v);
  }
};

// count records of 4 + size bytes, by blocks of at most VKRB_BLOCK_RECORDS
// records, each parsed in place: in the file's own buffer when in reads a
// FileInput, else in one buffer allocated for the list and filled by one
// read per block. A value its type rejects fails the list, also in the
// block's last record.
template <class Side>
bool readFixedSizeValues(std::istream& in, vkr::PropertyInterface* prop, unsigned int count,
                         unsigned int size, ReadMeter* meter) {
  if (count == 0) return true;
  const std::size_t recordBytes = 4 + static_cast<std::size_t>(size);
  FileInput* const file = dynamic_cast<FileInput*>(in.rdbuf());
  if (file != nullptr && recordBytes * VKRB_BLOCK_RECORDS <= FileInput::BUFFER_BYTES) {
    for (unsigned int remaining = count; remaining != 0;) {
      const unsigned int n = std::min(remaining, VKRB_BLOCK_RECORDS);
      if (!in.good() || !file->ensure(recordBytes * n)) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
      }
      if (!Side::readValues(prop, in, n)) return false;
      remaining -= n;
      if (meter != nullptr && remaining != 0) meter->at(in);
    }
    return true;
  }
  std::unique_ptr<char[]> block(new char[recordBytes * std::min(count, VKRB_BLOCK_RECORDS)]);
  unsigned int remaining = count;
  while (remaining != 0) {
    const unsigned int n = std::min(remaining, VKRB_BLOCK_RECORDS);
    const std::size_t bytes = recordBytes * n;
    in.read(block.get(), static_cast<std::streamsize>(bytes));
    if (in.fail()) return false;
    BlockStreamBuf buffer(block.get(), bytes);
    std::istream records(&buffer);
    // One call for the block: the property parses the n records from the
    // stream over the block (in place) and fails at a value its type rejects.
    if (!Side::readValues(prop, records, n)) return false;
    remaining -= n;
    if (meter != nullptr && remaining != 0) meter->at(in);
  }
  return true;
}

// One value list: its count, then the records. Variable-length values are
// read record by record from the file; a value that cannot be read shows at
// the next read from the file (the next id or count, or the attribute
// section after the last list). bitmap, when given, is prop as a bitmap-path
// property, whose strings go through its notifying setters. sink, when
// given, may take any other list.
template <class Side>
bool readValues(std::istream& in, vkr::PropertyInterface* prop, vkr::StringProperty* bitmap, ReadMeter* meter,
                ValueListSink* sink) {
  unsigned int count = 0;
  if (!readU32(in, count)) return false;
  if (sink != nullptr) sink->listStarts(prop, Side::EDGES, count);
  if (sink != nullptr && bitmap == nullptr && sink->take(in, prop, Side::EDGES, count)) return true;
  const unsigned int size = Side::valueSize(prop);
  if (size != 0) return readFixedSizeValues<Side>(in, prop, count, size, meter);
  std::string path;
  // The ids straight from the file's buffer while the stream is good (a
  // failed value fails the next id, as the stream's own read would).
  FileInput* const file = dynamic_cast<FileInput*>(in.rdbuf());
  for (unsigned int i = 0; i < count; ++i) {
    unsigned int id = 0;
    if (!(file != nullptr && in.good() && file->takeU32(id)) && !readU32(in, id)) return false;
    if (bitmap != nullptr) {
      if (readBitmapPath(in, path)) Side::setString(bitmap, id, path);
    } else {
      Side::readValue(prop, in, id);
    }
  }
  return true;
}

// ------------------------------------------------------------ records

// Why the property name of owner (graph graphId), whose type name field was
// just read, got no property: the type name is none of a class (known
// false), or owner's own property of that name is of another class.
FileFault typeFault(std::istream& in, const vkr::Graph* owner, unsigned int graphId, const std::string& name,
                    const std::string& typeName, bool known) {
  const std::string at = atByte(in, 4 + std::streamoff(typeName.size()));
  if (!known) return FileFault("property " + quoted(name) + ": unknown type name " + quoted(typeName) + at);
  const vkr::PropertyInterface* own = owner->findProperty(name);
  return FileFault("property " + quoted(name) + ": type " + quoted(typeName) + at + ", but graph " +
                   std::to_string(graphId) + " already has a property of that name of type " +
                   quoted(own != nullptr ? own->getTypename() : std::string("?")));
}

bool readPropertyRecord(std::istream& in, vkr::Graph* root, ReadMeter* meter, ValueListSink* sink) {
  std::string name;
  if (!readName(in, name)) return false;

  unsigned int graphId = 0;
  if (!readU32(in, graphId)) return false;
  vkr::Graph* owner = resolveGraph(root, graphId);
  if (owner == nullptr)
    throw FileFault("property " + quoted(name) + ": its graph id " + std::to_string(graphId) + atByte(in, 4) +
                    " names no graph");

  // The owner's own property of the named class, created when absent; a
  // bitmap-path name on a class other than the string class is an ordinary
  // property: its values are not strings.
  std::string typeName;
  if (!readTypeName(in, name, typeName)) return false;
  vkr::PropertyInterface* prop = nullptr;
  vkr::StringProperty* bitmap = nullptr;
  const bool known = vkr::withPropertyClass(typeName, [&](auto tag) {
    typedef typename decltype(tag)::type P;
    P* local = owner->getLocalProperty<P>(name);
    prop = local;
    if constexpr (std::is_same<P, vkr::StringProperty>::value)
      if (isBitmapPathName(name)) bitmap = local;
  });
  if (prop == nullptr) throw typeFault(in, owner, graphId, name, typeName, known);
  if (sink != nullptr) sink->beforeRecord(prop);

  if (bitmap != nullptr) {
    // A failed read shows at the node value count; what was cut short is
    // not set.
    std::string path;
    if (readBitmapPath(in, path)) bitmap->setAllNodeValue(path);
    if (readBitmapPath(in, path)) bitmap->setAllEdgeValue(path);
  } else {
    if (!prop->readNodeDefaultValue(in)) return false;
    if (!prop->readEdgeDefaultValue(in)) return false;
  }

  return readValues<NodeSide>(in, prop, bitmap, meter, sink) && readValues<EdgeSide>(in, prop, bitmap, meter, sink);
}

}  // namespace

bool readPropertySection(std::istream& in, vkr::Graph* root, ReadMeter* meter, ValueListSink* sink) {
  unsigned int count = 0;
  if (!readU32(in, count)) return false;
  for (unsigned int i = 0; i < count; ++i) {
    if (!readPropertyRecord(in, root, meter, sink)) return false;
    if (meter != nullptr) meter->at(in);
  }
  return true;
}

}  // namespace vkrb
