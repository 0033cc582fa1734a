// DataSet: entries, copies and the serialized text form.
#include "vekra/DataSet.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "vekra/PropertyTypes.h"
#include "vekra/SerializableType.h"

namespace vkr {

namespace {

typedef std::char_traits<char> Traits;
const int END = Traits::eof();

// Longest TYPE token; a longer run of letters is no TYPE.
const std::size_t MAX_TYPE_LENGTH = 16;

void fail(std::istream& is) { is.setstate(std::ios_base::failbit); }

// Consumes one white-space character and any that follow; false when the next
// character is not white space.
bool spaces(std::istream& is) {
  const int c = textio::peekRaw(is);
  if (c == END || !textio::isSpace(c)) {
    fail(is);
    return false;
  }
  textio::peekNonSpace(is);
  return true;
}

bool readDoubleList(std::istream& is, std::vector<double>& v) {
  v.clear();
  return textio::readList(is, 0, [&v](std::istream& in) {
    double d;
    if (!textio::readDouble(in, d, true)) return false;
    v.push_back(d);
    return true;
  });
}

void writeDoubleList(std::ostream& os, const std::vector<double>& v) {
  textio::writeList(os, v.begin(), v.end(),
                    [](std::ostream& out, double d) { textio::writeDouble(out, d, textio::ROUND_TRIP); });
}

template <typename T>
const T& valueOf(const DataSet::Entry& e) {
  return *e.value<T>();
}

}  // namespace

// The text form of one kind: its TYPE and how its VALUE is read and written.
// The one list of the serialized kinds is Codec::table(), in Kind order.
struct DataSet::Codec {
  // What the reading of one VALUE works on: the input, the depth of the set
  // the entry stands in, and the value read, held until the entry's ")".
  struct Input {
    std::istream& is;
    unsigned int depth;
    Kind kind;
    std::unique_ptr<Value> held;

    // Reads a T with read(T&) and holds it; false, nothing held, on a fault.
    template <typename T, typename Read>
    bool take(Read read) {
      T v;
      if (!read(v)) return false;
      held.reset(new TypedValue<T>(std::move(v), kind));
      return true;
    }
  };

  Kind kind;
  const char* name;
  bool (*read)(Input& in);
  // Writes the VALUE of an entry of this kind.
  void (*write)(std::ostream& os, const Entry& e);

  // The codec of each kind but OTHER, indexed by Kind.
  static const Codec* table();
  // The number of rows of table(): every kind but OTHER.
  static const int COUNT = OTHER;
  // The TYPE token n characters long at name; false when none matches.
  static bool ofName(const char* name, std::size_t n, Kind& kind);

 private:
  // A kind whose VALUE is the text form of the value type Text (read and
  // write over Text::RealType, the entry's C++ type).
  template <class Text>
  static constexpr Codec via(Kind kind, const char* name) {
    typedef typename Text::RealType T;
    return {kind, name, [](Input& in) { return in.take<T>([&](T& v) { return Text::read(in.is, v); }); },
            [](std::ostream& os, const Entry& e) { Text::write(os, valueOf<T>(e)); }};
  }
  // Numbers are written so that they read back to the same value.
  template <typename T, bool (*READ)(std::istream&, T&)>
  static bool readNumber(Input& in) {
    return in.take<T>([&](T& v) { return READ(in.is, v); });
  }
  static bool readFloat(std::istream& is, float& v) { return textio::readFloat(is, v, true); }
  // Coord and size entries share the VALUE form of a point.
  static bool readCoord(Input& in) {
    return in.take<Coord>([&](Coord& v) { return textio::readCoord(in.is, v, true); });
  }
  static void writeCoord(std::ostream& os, const Entry& e) {
    textio::writeCoord(os, valueOf<Coord>(e), textio::ROUND_TRIP);
  }
  // A nested set, one level deeper, closing ")" included.
  static bool readNested(Input& in) {
    return in.take<DataSet>([&](DataSet& v) {
      if (textio::peekNonSpace(in.is) != '(' || !readSet(in.is, v, in.depth + 1) ||
          textio::peekRaw(in.is) != ')')
        return false;
      in.is.rdbuf()->sbumpc();
      return true;
    });
  }
  // Points of a list are held as a plain vector of Coord.
  static bool readCoords(Input& in) {
    return in.take<std::vector<Coord>>([&](std::vector<Coord>& v) {
      Bends b;
      if (!LineType::read(in.is, b)) return false;
      v = std::move(b);
      return true;
    });
  }
  static constexpr bool inKindOrder(const Codec* rows) {
    for (int k = 0; k < COUNT; ++k)
      if (rows[k].kind != k) return false;
    return true;
  }
};

const DataSet::Codec* DataSet::Codec::table() {
  typedef std::ostream& Out;
  static constexpr Codec rows[] = {
      via<BooleanType>(BOOL, "bool"),
      {INT, "int", readNumber<int, textio::readInt>,
       [](Out os, const Entry& e) { textio::writeInt(os, valueOf<int>(e)); }},
      {UINT, "uint", readNumber<unsigned int, textio::readUInt>,
       [](Out os, const Entry& e) { textio::writeUInt(os, valueOf<unsigned int>(e)); }},
      {LONG, "long", readNumber<long, textio::readLong>,
       [](Out os, const Entry& e) { textio::writeInt(os, valueOf<long>(e)); }},
      {DOUBLE, "double", readNumber<double, DoubleType::read>,
       [](Out os, const Entry& e) { textio::writeDouble(os, valueOf<double>(e), textio::ROUND_TRIP); }},
      {FLOAT, "float", readNumber<float, readFloat>,
       [](Out os, const Entry& e) { textio::writeFloat(os, valueOf<float>(e), textio::ROUND_TRIP); }},
      via<StringType>(STRING, "string"),
      via<ColorType>(COLOR, "color"),
      {COORD, "coord", readCoord, writeCoord},
      {SIZE, "size", readCoord, writeCoord},
      {DATASET, "DataSet", readNested,
       [](Out os, const Entry& e) { DataSet::write(os, valueOf<DataSet>(e)); }},
      via<SerializableVectorType<int, 0>>(INT_VECTOR, "vector<int>"),
      {DOUBLE_VECTOR, "vector<double>",
       [](Input& in) {
         return in.take<std::vector<double>>(
             [&](std::vector<double>& v) { return readDoubleList(in.is, v); });
       },
       [](Out os, const Entry& e) { writeDoubleList(os, valueOf<std::vector<double>>(e)); }},
      via<StringVectorType>(STRING_VECTOR, "vector<string>"),
      via<BooleanVectorType>(BOOL_VECTOR, "vector<bool>"),
      via<SerializableVectorType<Color, 1>>(COLOR_VECTOR, "vector<color>"),
      {COORD_VECTOR, "vector<coord>", readCoords,
       [](Out os, const Entry& e) { LineType::write(os, valueOf<std::vector<Coord>>(e)); }},
  };
  static_assert(sizeof(rows) / sizeof(rows[0]) == COUNT, "one codec per kind but OTHER");
  static_assert(inKindOrder(rows), "the codecs stand in Kind order");
  return rows;
}

bool DataSet::Codec::ofName(const char* name, std::size_t n, Kind& kind) {
  for (int k = 0; k < COUNT; ++k) {
    const char* t = table()[k].name;
    if (std::strlen(t) == n && std::memcmp(t, name, n) == 0) {
      kind = Kind(k);
      return true;
    }
  }
  return false;
}
DataSet::Value::~Value() {}

DataSet::DataSet() {}

DataSet::DataSet(const DataSet& other) {
  for (const auto& kv : other.data_)
    data_.emplace_hint(data_.end(), kv.first, std::unique_ptr<Value>(kv.second->clone()));
}

DataSet::DataSet(DataSet&& other) noexcept : data_(std::move(other.data_)) {}

DataSet& DataSet::operator=(const DataSet& other) {
  if (this != &other) {
    DataSet copy(other);
    data_.swap(copy.data_);
  }
  return *this;
}

DataSet& DataSet::operator=(DataSet&& other) noexcept {
  data_.swap(other.data_);
  return *this;
}

DataSet::~DataSet() {}

bool DataSet::exist(const std::string& key) const { return data_.find(key) != data_.end(); }

void DataSet::set(const std::string& key, const char* value) { put(key, std::string(value), STRING); }

void DataSet::setSize(const std::string& key, const Coord& value) { put(key, Coord(value), SIZE); }

bool DataSet::remove(const std::string& key) { return data_.erase(key) != 0; }

void DataSet::clear() { data_.clear(); }

const std::string& DataSet::typeName(Kind kind) {
  // Built on first use, so that static initialisers elsewhere may already ask.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int k = 0; k < Codec::COUNT; ++k) v.emplace_back(Codec::table()[k].name);
    v.emplace_back();  // OTHER
    return v;
  }();
  return names[kind >= BOOL && kind <= OTHER ? kind : OTHER];
}

// --- reading ---

bool DataSet::read(std::istream& is, DataSet& ds) { return readSet(is, ds, 1); }

bool DataSet::readSet(std::istream& is, DataSet& ds, unsigned int depth) {
  if (depth > MAX_DEPTH || textio::peekRaw(is) != '(') {
    fail(is);
    return false;
  }
  is.rdbuf()->sbumpc();
  for (;;) {
    const int c = textio::peekRaw(is);
    if (c == ')') return true;  // left for the caller
    if (c != '(' || !readEntry(is, ds, depth)) {
      fail(is);
      return false;
    }
  }
}

bool DataSet::readEntry(std::istream& is, DataSet& ds, unsigned int depth) {
  std::streambuf* sb = is.rdbuf();
  sb->sbumpc();  // the entry's "("

  // TYPE: the characters up to the next white space.
  char name[MAX_TYPE_LENGTH];
  std::size_t n = 0;
  int c = textio::peekNonSpace(is);
  while (c != END && !textio::isSpace(c) && c != '(' && c != ')' && c != '"') {
    if (n == MAX_TYPE_LENGTH) return false;
    name[n++] = Traits::to_char_type(c);
    c = sb->snextc();
  }
  Kind kind;
  if (!Codec::ofName(name, n, kind) || !spaces(is)) return false;

  std::string key;
  if (!textio::readQuoted(is, key) || !spaces(is)) return false;

  // The value is held aside until the entry's ")" has been seen.
  Codec::Input in{is, depth, kind, nullptr};
  if (!Codec::table()[kind].read(in) || !textio::expectChar(is, ')')) return false;
  ds.data_.insert_or_assign(std::move(key), std::move(in.held));
  return true;
}

// --- writing ---

void DataSet::write(std::ostream& os, const DataSet& ds) {
  os.put('(');
  for (const Entry& e : ds) {
    const Kind kind = e.kind();
    if (kind == OTHER) continue;
    os.put('(');
    const std::string& type = typeName(kind);
    os.write(type.data(), std::streamsize(type.size()));
    os.put(' ');
    textio::writeQuoted(os, e.key());
    os.put(' ');
    Codec::table()[kind].write(os, e);
    os.put(')');
  }
  os.put(')');
}

}  // namespace vkr
