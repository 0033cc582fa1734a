// Out-of-line template bodies of DataSet.
#include <type_traits>

namespace vkr {

// The value of one entry, a T held by copy.
template <typename T>
class DataSet::TypedValue : public DataSet::Value {
 public:
  TypedValue(const T& v, Kind kind) : Value(kind), value(v) {}
  TypedValue(T&& v, Kind kind) : Value(kind), value(std::move(v)) {}
  // Copies through the implicit copy constructor, so the kind held by the base travels with the
  // value; the caller owns the result.
  Value* clone() const override { return new TypedValue(*this); }
  const std::type_info& type() const override { return typeid(T); }

  T value;
};

template <typename T>
bool DataSet::Entry::holds() const {
  // The match is exact, without conversion: a value stored as int is not found when asked for as
  // long.
  return value_->type() == typeid(T);
}

template <typename T>
const T* DataSet::Entry::value() const {
  if (!holds<T>()) return nullptr;
  // The cast is valid only because holds() has just compared the types. The pointer leads into the
  // stored value, not to a copy.
  return &static_cast<const TypedValue<T>*>(value_)->value;
}

template <typename T>
bool DataSet::Entry::get(T& v) const {
  const T* p = value<T>();
  if (p == nullptr) return false;
  v = *p;
  return true;
}

template <typename T>
bool DataSet::get(const std::string& key, T& value) const {
  const Map::const_iterator it = data_.find(key);
  if (it == data_.end()) return false;
  // A missing key and a value of another type both give false, and value is then left untouched.
  return Entry(&it->first, it->second.get()).get(value);
}

template <typename T>
void DataSet::set(const std::string& key, const T& value) {
  // A literal such as "abc" deduces T as char[4], which is stopped here.
  static_assert(!std::is_array<T>::value, "store arrays as std::vector or std::string");
  put(key, T(value), DataSetKind<T>::kind);
}

template <typename T>
void DataSet::put(const std::string& key, T&& value, Kind kind) {
  typedef typename std::decay<T>::type V;
  std::unique_ptr<Value> held(new TypedValue<V>(std::forward<T>(value), kind));
  // The holder is complete before the map is touched, so a copy that throws leaves the old value
  // in place.
  data_.insert_or_assign(key, std::move(held));
}

}  // namespace vkr
