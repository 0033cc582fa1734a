// DataSet: a set of typed values under string keys (graph attributes, plugin
// parameters). Each key holds one value of any copyable C++ type; the set
// owns deep copies of its values. Entries are kept and walked in ascending
// order of their keys' bytes (compared unsigned). Lookups cost O(log n).
//
// Seventeen value types have a serialized text form (see Kind); read/write
// convert a whole set from and to it:
//   dataset := "(" entry* ")"
//   entry   := "(" ws* TYPE ws+ KEY ws+ VALUE ws* ")"
// KEY is a quoted string (StringType::write), VALUE the type's text form, a
// nested set being a whole dataset. Nothing stands between two entries, nor
// between the last entry and the closing ")".
#ifndef VEKRA_DATASET_H
#define VEKRA_DATASET_H

#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vekra/Color.h"
#include "vekra/Export.h"
#include "vekra/Vector.h"

namespace vkr {

class VEKRA_API DataSet {
 public:
  // An entry's serialized TYPE, fixed by its C++ value type: bool, int,
  // unsigned int (uint), long (64-bit), double, float, std::string, Color,
  // Coord (coord, or size when set with setSize), DataSet, and std::vector of
  // int, double, std::string, bool, Color, Coord. OTHER: any other type,
  // which has no text form.
  enum Kind {
    BOOL,
    INT,
    UINT,
    LONG,
    DOUBLE,
    FLOAT,
    STRING,
    COLOR,
    COORD,
    SIZE,
    DATASET,
    INT_VECTOR,
    DOUBLE_VECTOR,
    STRING_VECTOR,
    BOOL_VECTOR,
    COLOR_VECTOR,
    COORD_VECTOR,
    OTHER
  };

  // Deepest nesting of sets that read accepts (the outermost set counts 1).
  static const unsigned int MAX_DEPTH = 64;

  // The type-erased value of one entry.
  class VEKRA_API Value {
   public:
    explicit Value(Kind kind) : kind_(kind) {}
    virtual ~Value();
    // A deep copy, owned by the caller.
    virtual Value* clone() const = 0;
    virtual const std::type_info& type() const = 0;
    Kind kind() const { return kind_; }

   private:
    Kind kind_;
  };

  template <typename T>
  class TypedValue;

  // One entry seen while walking the set: valid until the entry is replaced
  // or removed, or the set is destroyed.
  class VEKRA_API Entry {
   public:
    Entry() : key_(nullptr), value_(nullptr) {}
    const std::string& key() const { return *key_; }
    Kind kind() const { return value_->kind(); }
    // The serialized TYPE ("int", "vector<coord>", ...); empty for OTHER.
    const std::string& typeName() const { return DataSet::typeName(kind()); }
    // Whether the entry holds a T (a size entry holds a Coord).
    template <typename T>
    bool holds() const;
    // The held value when it is a T, else null; owned by the set.
    template <typename T>
    const T* value() const;
    // Copies the held value when it is a T; false and value untouched else.
    template <typename T>
    bool get(T& value) const;

   private:
    friend class DataSet;
    Entry(const std::string* key, const Value* value) : key_(key), value_(value) {}
    const std::string* key_;
    const Value* value_;
  };

 private:
  typedef std::map<std::string, std::unique_ptr<Value>> Map;

 public:
  // Forward iterator over the entries in ascending key order; invalidated
  // like the entry it stands on. Dereferencing yields an Entry by value.
  class VEKRA_API const_iterator {
   public:
    typedef std::forward_iterator_tag iterator_category;
    typedef Entry value_type;
    typedef std::ptrdiff_t difference_type;
    typedef const Entry* pointer;
    typedef Entry reference;

    // What operator-> returns: the entry, kept alive for the expression.
    struct Arrow {
      Entry entry;
      const Entry* operator->() const { return &entry; }
    };

    const_iterator() {}
    Entry operator*() const { return Entry(&it_->first, it_->second.get()); }
    Arrow operator->() const { return Arrow{**this}; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old(*this);
      ++it_;
      return old;
    }
    bool operator==(const const_iterator& o) const { return it_ == o.it_; }
    bool operator!=(const const_iterator& o) const { return it_ != o.it_; }

   private:
    friend class DataSet;
    explicit const_iterator(Map::const_iterator it) : it_(it) {}
    Map::const_iterator it_;
  };

  DataSet();
  DataSet(const DataSet& other);
  DataSet(DataSet&& other) noexcept;
  DataSet& operator=(const DataSet& other);
  DataSet& operator=(DataSet&& other) noexcept;
  ~DataSet();

  bool exist(const std::string& key) const;
  // Copies the value under key when the entry holds a T; false and value
  // untouched when there is no such entry or it holds another type.
  template <typename T>
  bool get(const std::string& key, T& value) const;
  // Stores a copy of value under key; an entry already there gets the new
  // value and type.
  template <typename T>
  void set(const std::string& key, const T& value);
  // A string entry; keeps literals from becoming arrays.
  void set(const std::string& key, const char* value);
  // A Coord entry of TYPE "size" (set<Coord> makes "coord" entries).
  void setSize(const std::string& key, const Coord& value);
  // Removes the entry; false when there was none.
  bool remove(const std::string& key);
  void clear();

  std::size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }

  const_iterator begin() const { return const_iterator(data_.begin()); }
  const_iterator end() const { return const_iterator(data_.end()); }
  // The entry of that key, or end().
  const_iterator find(const std::string& key) const { return const_iterator(data_.find(key)); }

  // The serialized TYPE of a kind; empty for OTHER.
  static const std::string& typeName(Kind kind);

  // Reads one serialized set from is into ds: consumes the opening "(" (which
  // must be the next character) and the entries, and stops in front of the
  // closing ")", which it leaves unread. Each entry read replaces an entry of
  // the same key. False on an unknown TYPE, a malformed entry, anything but
  // "(" or ")" where an entry may begin, the end of the input, or nesting
  // deeper than MAX_DEPTH; the entries read before the fault stay in ds.
  // Memory grows only with the bytes actually read.
  static bool read(std::istream& is, DataSet& ds);
  // Writes the whole serialized form of ds, closing ")" included, one space
  // between TYPE, KEY and VALUE; numbers read back to the same values.
  // Entries of kind OTHER are left out.
  static void write(std::ostream& os, const DataSet& ds);

 private:
  template <typename T>
  void put(const std::string& key, T&& value, Kind kind);
  // The text form of each kind (DataSet.cpp).
  struct Codec;
  static bool readSet(std::istream& is, DataSet& ds, unsigned int depth);
  static bool readEntry(std::istream& is, DataSet& ds, unsigned int depth);

  Map data_;
};

// The Kind of a C++ value type; OTHER unless specialised below.
template <typename T>
struct DataSetKind {
  static const DataSet::Kind kind = DataSet::OTHER;
};

#define VEKRA_DATASET_KIND(TYPE, KIND) \
  template <>                          \
  struct DataSetKind<TYPE> {           \
    static const DataSet::Kind kind = DataSet::KIND; \
  };
VEKRA_DATASET_KIND(bool, BOOL)
VEKRA_DATASET_KIND(int, INT)
VEKRA_DATASET_KIND(unsigned int, UINT)
VEKRA_DATASET_KIND(long, LONG)
VEKRA_DATASET_KIND(double, DOUBLE)
VEKRA_DATASET_KIND(float, FLOAT)
VEKRA_DATASET_KIND(std::string, STRING)
VEKRA_DATASET_KIND(Color, COLOR)
VEKRA_DATASET_KIND(Coord, COORD)
VEKRA_DATASET_KIND(DataSet, DATASET)
VEKRA_DATASET_KIND(std::vector<int>, INT_VECTOR)
VEKRA_DATASET_KIND(std::vector<double>, DOUBLE_VECTOR)
VEKRA_DATASET_KIND(std::vector<std::string>, STRING_VECTOR)
VEKRA_DATASET_KIND(std::vector<bool>, BOOL_VECTOR)
VEKRA_DATASET_KIND(std::vector<Color>, COLOR_VECTOR)
VEKRA_DATASET_KIND(std::vector<Coord>, COORD_VECTOR)
#undef VEKRA_DATASET_KIND

}  // namespace vkr

#include "vekra/cxx/DataSet-inl.h"

#endif
