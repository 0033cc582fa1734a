// Out-of-line bodies of Array.
namespace vkr {

template <typename Obj, unsigned int SIZE>
std::ostream& operator<<(std::ostream& os, const Array<Obj, SIZE>& a) {
  os << '(';
  for (unsigned int i = 0; i < SIZE; ++i) {
    if (i > 0) os << ',';
    os << a.array[i];
  }
  return os << ')';
}

}  // namespace vkr
