// Out-of-line bodies of the codec templates of SerializableType.h.
#include <type_traits>

namespace vkr {

namespace textio {

// Reads "(a, b, c)", calling readOne once per element. The two flags hold what came last: firstVal
// until an element has been read, sepFound between a comma and the next element. An opener other
// than 0 is the character each element must start with.
template <typename ReadOne>
bool readList(std::istream& is, char opener, ReadOne&& readOne) {
  if (!expectChar(is, '(')) return false;
  std::streambuf* sb = is.rdbuf();
  bool firstVal = true;
  bool sepFound = false;
  for (;;) {
    const int c = peekNonSpace(is);
    if (c == std::char_traits<char>::eof()) {
      is.setstate(std::ios_base::failbit);
      return false;
    }
    if (c == ')') {
      // The peeked character is still in the buffer, so it is consumed here; "()" ends at once as
      // a valid empty list, while "(1,)" fails.
      sb->sbumpc();
      if (!sepFound) return true;  // a separator right before ")" is an error
      is.setstate(std::ios_base::failbit);
      return false;
    }
    if (c == ',') {
      sb->sbumpc();
      // Rejects "(,1)" and "(1,,2)".
      if (firstVal || sepFound) {  // before the first element, or doubled
        is.setstate(std::ios_base::failbit);
        return false;
      }
      sepFound = true;
      continue;
    }
    // c begins an element; it stays unread for the element's reader.
    if ((!firstVal && !sepFound) || (opener != 0 && c != opener)) {
      // Reached by "(1 2)", where the second element has no comma before it, or by an element with
      // the wrong first character.
      is.setstate(std::ios_base::failbit);
      return false;
    }
    if (!readOne(is)) {
      // Set here too, so the stream shows the failure even when the reader only returned false.
      is.setstate(std::ios_base::failbit);
      return false;
    }
    firstVal = false;
    sepFound = false;
  }
}

template <typename Iterator, typename WriteOne>
void writeList(std::ostream& os, Iterator first, Iterator last, WriteOne&& writeOne) {
  os.put('(');
  for (Iterator it = first; it != last; ++it) {
    if (it != first) os.write(", ", 2);
    writeOne(os, *it);
  }
  os.put(')');
}

// With wholeText, anything but space after the value is a failure, though v has already been
// written by then.
template <typename T, typename Read>
bool readFromString(const std::string& s, T& v, Read&& read, bool wholeText) {
  BorrowedIStream lease(s);
  std::istream& is = lease.stream();
  if (!read(is, v)) return false;
  return !wholeText || atEndAfterSpace(is);
}

template <typename T, typename Write>
std::string writeToString(const T& v, Write&& write) {
  std::string out;
  {
    // The inner block ends the lease before the return; otherwise it would be destroyed only after
    // the result had been formed from out.
    BorrowedOStream lease(out);
    write(lease.stream(), v);
  }
  return out;
}

}  // namespace textio

namespace binio {

// Appends to v. Memory grows chunk by chunk as data arrives, so a huge count in a short stream
// does not allocate its full size up front.
template <typename T>
bool readPacked(std::istream& is, std::vector<T>& v, std::uint32_t count) {
  static_assert(std::is_trivially_copyable<T>::value, "packed elements are raw images");
  v.reserve(v.size() + provableCount(is, count, sizeof(T)));
  // Computed in 64 bits, since a 32-bit count times the element size can pass 32 bits.
  std::uint64_t left = std::uint64_t(count) * sizeof(T);
  while (left > 0) {
    std::size_t bytes = nextChunk(is, left);
    // Rounds the chunk to whole elements, at least one: with 12-byte elements, 100 bytes become 8
    // elements (96 bytes) and 5 bytes become one element.
    const std::size_t n = bytes < sizeof(T) ? 1 : bytes / sizeof(T);
    bytes = n * sizeof(T);
    const std::size_t old = v.size();
    v.resize(old + n);
    if (!is.read(reinterpret_cast<char*>(v.data() + old), static_cast<std::streamsize>(bytes))) {
      // Keeps the elements that arrived whole: 30 bytes of 12-byte elements leave 2, and the
      // partial third is dropped.
      v.resize(old + static_cast<std::size_t>(is.gcount()) / sizeof(T));
      return false;
    }
    left -= bytes;
  }
  return true;
}

// Elements follow the count as their memory image, so a reader needs the same element size and
// byte order.
template <typename T>
void writePacked(std::ostream& os, const std::vector<T>& v) {
  writeU32(os, static_cast<std::uint32_t>(v.size()));
  if (!v.empty())
    os.write(reinterpret_cast<const char*>(v.data()),
             static_cast<std::streamsize>(v.size() * sizeof(T)));
}

}  // namespace binio

template <typename T>
std::string SerializableType<T>::toString(const RealType& v) {
  return textio::writeToString(v, [](std::ostream& os, const RealType& x) { write(os, x); });
}

template <typename T>
bool SerializableType<T>::fromString(RealType& v, const std::string& s) {
  return textio::readFromString(
      s, v, [](std::istream& is, RealType& x) { return read(is, x); }, true);
}

template <typename VT, int openParen>
bool SerializableVectorType<VT, openParen>::readVector(std::istream& is, RealType& v) {
  // Old contents go first; after a failure v holds the elements read before it.
  v.clear();
  return textio::readList(is, openParen ? '(' : 0, [&v](std::istream& in) {
    VT elt;
    if (!textio::VectorElementText<VT>::read(in, elt)) return false;
    v.push_back(elt);
    return true;
  });
}

template <typename VT, int openParen>
void SerializableVectorType<VT, openParen>::writeVector(std::ostream& os, const RealType& v) {
  textio::writeList(os, v.begin(), v.end(),
                    [](std::ostream& out, const VT& elt) { textio::VectorElementText<VT>::write(out, elt); });
}

template <typename VT, int openParen>
bool SerializableVectorType<VT, openParen>::readb(std::istream& is, RealType& v) {
  std::uint32_t count;
  // The count is read before the clear, so a failure here leaves v as it was.
  if (!binio::readU32(is, count)) return false;
  v.clear();
  return binio::readPacked(is, v, count);
}

template <typename VT, int openParen>
bool SerializableVectorType<VT, openParen>::fromString(RealType& v, const std::string& s) {
  // Unlike the scalar version, text after the closing parenthesis is accepted: "(1, 2) x" yields
  // two elements.
  return textio::readFromString(
      s, v, [](std::istream& is, RealType& x) { return readVector(is, x); }, false);
}

template <typename VT, int openParen>
std::string SerializableVectorType<VT, openParen>::toString(const RealType& v) {
  return textio::writeToString(v, [](std::ostream& os, const RealType& x) { writeVector(os, x); });
}

}  // namespace vkr
