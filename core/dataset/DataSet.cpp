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

// The TYPE of each kind, OTHER's empty; built on first use, so that static
// initialisers elsewhere may already ask for them.
const std::string* typeNames() {
  static const std::string names[] = {
      "bool",          "int",           "uint",           "long",           "double",
      "float",         "string",        "color",          "coord",          "size",
      "DataSet",       "vector<int>",   "vector<double>", "vector<string>", "vector<bool>",
      "vector<color>", "vector<coord>", ""};
  static_assert(sizeof(names) / sizeof(names[0]) == DataSet::OTHER + 1, "one type name per kind");
  return names;
}

// Longest TYPE token; a longer run of letters is no TYPE.
const std::size_t MAX_TYPE_LENGTH = 16;

bool kindOfName(const char* name, std::size_t n, DataSet::Kind& kind) {
  for (int k = 0; k < DataSet::OTHER; ++k) {
    const std::string& t = typeNames()[k];
    if (t.size() == n && std::memcmp(t.data(), name, n) == 0) {
      kind = DataSet::Kind(k);
      return true;
    }
  }
  return false;
}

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
std::unique_ptr<DataSet::Value> hold(T&& v, DataSet::Kind kind) {
  return std::unique_ptr<DataSet::Value>(new DataSet::TypedValue<T>(std::move(v), kind));
}

template <typename T>
const T& valueOf(const DataSet::Entry& e) {
  return *e.value<T>();
}

}  // namespace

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
  return typeNames()[kind >= BOOL && kind <= OTHER ? kind : OTHER];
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
  if (!kindOfName(name, n, kind) || !spaces(is)) return false;

  std::string key;
  if (!textio::readQuoted(is, key) || !spaces(is)) return false;

  // The value is held aside until the entry's ")" has been seen.
  std::unique_ptr<Value> held;
  switch (kind) {
    case BOOL: {
      bool v;
      if (textio::readBool(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case INT: {
      int v;
      if (textio::readInt(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case UINT: {
      unsigned int v;
      if (textio::readUInt(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case LONG: {
      long v;
      if (textio::readLong(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case DOUBLE: {
      double v;
      if (DoubleType::read(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case FLOAT: {
      float v;
      if (textio::readFloat(is, v, true)) held = hold(std::move(v), kind);
      break;
    }
    case STRING: {
      std::string v;
      if (textio::readQuoted(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case COLOR: {
      Color v;
      if (ColorType::read(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case COORD:
    case SIZE: {
      Coord v;
      if (textio::readCoord(is, v, true)) held = hold(std::move(v), kind);
      break;
    }
    case DATASET: {
      DataSet v;
      if (textio::peekNonSpace(is) == '(' && readSet(is, v, depth + 1) && textio::peekRaw(is) == ')') {
        sb->sbumpc();
        held = hold(std::move(v), kind);
      }
      break;
    }
    case INT_VECTOR: {
      std::vector<int> v;
      if (SerializableVectorType<int, 0>::read(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case DOUBLE_VECTOR: {
      std::vector<double> v;
      if (readDoubleList(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case STRING_VECTOR: {
      std::vector<std::string> v;
      if (StringVectorType::read(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case BOOL_VECTOR: {
      std::vector<bool> v;
      if (BooleanVectorType::read(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case COLOR_VECTOR: {
      std::vector<Color> v;
      if (SerializableVectorType<Color, 1>::read(is, v)) held = hold(std::move(v), kind);
      break;
    }
    case COORD_VECTOR: {
      Bends v;
      if (LineType::read(is, v)) held = hold(std::vector<Coord>(std::move(v)), kind);
      break;
    }
    case OTHER:
      break;
  }
  if (held == nullptr || !textio::expectChar(is, ')')) return false;
  ds.data_.insert_or_assign(std::move(key), std::move(held));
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
    switch (kind) {
      case BOOL:
        textio::writeBool(os, valueOf<bool>(e));
        break;
      case INT:
        textio::writeInt(os, valueOf<int>(e));
        break;
      case UINT:
        textio::writeUInt(os, valueOf<unsigned int>(e));
        break;
      case LONG:
        textio::writeInt(os, valueOf<long>(e));
        break;
      case DOUBLE:
        textio::writeDouble(os, valueOf<double>(e), textio::ROUND_TRIP);
        break;
      case FLOAT:
        textio::writeFloat(os, valueOf<float>(e), textio::ROUND_TRIP);
        break;
      case STRING:
        textio::writeQuoted(os, valueOf<std::string>(e));
        break;
      case COLOR:
        os << valueOf<Color>(e);
        break;
      case COORD:
      case SIZE:
        textio::writeCoord(os, valueOf<Coord>(e), textio::ROUND_TRIP);
        break;
      case DATASET:
        write(os, valueOf<DataSet>(e));
        break;
      case INT_VECTOR:
        SerializableVectorType<int, 0>::write(os, valueOf<std::vector<int>>(e));
        break;
      case DOUBLE_VECTOR:
        writeDoubleList(os, valueOf<std::vector<double>>(e));
        break;
      case STRING_VECTOR:
        StringVectorType::write(os, valueOf<std::vector<std::string>>(e));
        break;
      case BOOL_VECTOR:
        BooleanVectorType::write(os, valueOf<std::vector<bool>>(e));
        break;
      case COLOR_VECTOR:
        SerializableVectorType<Color, 1>::write(os, valueOf<std::vector<Color>>(e));
        break;
      case COORD_VECTOR:
        LineType::write(os, valueOf<std::vector<Coord>>(e));
        break;
      case OTHER:
        break;
    }
    os.put(')');
  }
  os.put(')');
}

}  // namespace vkr
