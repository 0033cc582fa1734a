// Out-of-line codecs of the host's value types (GraphType in GraphType.cpp).
#include "vekra/PropertyTypes.h"

namespace vkr {

namespace {

// Converts property values to and from text and a binary form. The toString and fromString of the
// list types run through the same write and read as streams do, so both text forms agree. Binary
// lists start with a 32-bit count, followed by the elements, which are moved in blocks or one by
// one. Readers clear the target and then append, so a failed read can leave it partly filled.
template <typename T, typename Read>
bool wholeText(T& v, const std::string& s, Read read) {
  return textio::readFromString(s, v, read, true);
}

// Reads a u32 count, then grows what readOne adds as the input delivers.
template <typename ReadSome>
bool readCounted(std::istream& is, ReadSome readSome) {
  std::uint32_t count;
  if (!binio::readU32(is, count)) return false;
  return readSome(count);
}

}  // namespace

// --- BooleanType ---

bool BooleanType::fromString(RealType& v, const std::string& s) {
  return wholeText(v, s, [](std::istream& is, bool& x) { return textio::readBool(is, x); });
}

// --- IntegerType ---

std::string IntegerType::toString(const RealType& v) {
  char buf[textio::FORMAT_BUFFER_SIZE];
  // The formatter returns the length, so the buffer needs no terminating zero.
  return std::string(buf, textio::formatInt(buf, v));
}

// --- DoubleType ---

std::string DoubleType::toString(const RealType& v) {
  char buf[textio::FORMAT_BUFFER_SIZE];
  return std::string(buf, textio::formatDouble(buf, v, textio::ROUND_TRIP));
}

bool DoubleType::fromString(RealType& v, const std::string& s) {
  return wholeText(v, s, [](std::istream& is, double& x) { return textio::readDouble(is, x, true); });
}

// --- LineType ---

void LineType::write(std::ostream& os, const RealType& v) {
  textio::writeList(os, v.begin(), v.end(), [](std::ostream& out, const Coord& c) {
    textio::writeCoord(out, c, textio::ROUND_TRIP);
  });
}

bool LineType::read(std::istream& is, RealType& v) {
  // The old points are gone from here on, even if the text turns out to be bad.
  v.clear();
  return textio::readList(is, '(', [&v](std::istream& in) {
    Coord c;
    if (!textio::readCoord(in, c, true)) return false;
    v.push_back(c);
    return true;
  });
}

bool LineType::readb(std::istream& is, RealType& v) {
  return readCounted(is, [&](std::uint32_t count) {
    // Cleared only after the count was read, so input that ends inside the count leaves v as it
    // was.
    v.clear();
    return binio::readPacked(is, v, count);
  });
}

std::string LineType::toString(const RealType& v) {
  return textio::writeToString(v, [](std::ostream& os, const RealType& x) { write(os, x); });
}

bool LineType::fromString(RealType& v, const std::string& s) {
  return wholeText(v, s, [](std::istream& is, RealType& x) { return read(is, x); });
}

// --- EdgeSetType ---

void EdgeSetType::write(std::ostream& os, const RealType& v) {
  textio::writeList(os, v.begin(), v.end(),
                    [](std::ostream& out, const edge e) { textio::writeUInt(out, e.id); });
}

bool EdgeSetType::read(std::istream& is, RealType& v) {
  v.clear();
  return textio::readList(is, 0, [&v](std::istream& in) {
    unsigned int id;
    if (!textio::readUInt(in, id)) return false;
    // The end hint makes inserting cheap when ids arrive in ascending order. Other orders give the
    // same set, only slower, and a repeated id is kept once.
    v.insert(v.end(), edge(id));
    return true;
  });
}

void EdgeSetType::writeb(std::ostream& os, const RealType& v) {
  binio::writeU32(os, static_cast<std::uint32_t>(v.size()));
  // Ids are gathered so that the stream is not called for each edge: 2500 edges go out as two
  // blocks of 1024 and a rest of 452.
  std::uint32_t ids[1024];
  std::size_t n = 0;
  for (const edge e : v) {
    ids[n++] = e.id;
    if (n == 1024) {
      // The ids go out as they lie in memory, and readb takes them back the same way, so the two
      // must change together.
      os.write(reinterpret_cast<const char*>(ids), sizeof(ids));
      n = 0;
    }
  }
  if (n > 0) os.write(reinterpret_cast<const char*>(ids), std::streamsize(n * sizeof(ids[0])));
}

bool EdgeSetType::readb(std::istream& is, RealType& v) {
  return readCounted(is, [&](std::uint32_t count) {
    v.clear();
    std::uint32_t ids[1024];
    // The set grows only by blocks that have arrived, so a count far larger than the input fails
    // at the first short block. Edges from earlier blocks stay in v.
    while (count > 0) {
      const std::uint32_t n = count < 1024 ? count : 1024;
      if (!is.read(reinterpret_cast<char*>(ids), std::streamsize(n * sizeof(ids[0])))) return false;
      for (std::uint32_t i = 0; i < n; ++i) v.insert(v.end(), edge(ids[i]));
      count -= n;
    }
    return true;
  });
}

std::string EdgeSetType::toString(const RealType& v) {
  return textio::writeToString(v, [](std::ostream& os, const RealType& x) { write(os, x); });
}

bool EdgeSetType::fromString(RealType& v, const std::string& s) {
  return wholeText(v, s, [](std::istream& is, RealType& x) { return read(is, x); });
}

// --- StringType ---

void StringType::writeb(std::ostream& os, const RealType& v) {
  binio::writeU32(os, static_cast<std::uint32_t>(v.size()));
  os.write(v.data(), static_cast<std::streamsize>(v.size()));
}

bool StringType::readb(std::istream& is, RealType& v) {
  return readCounted(is, [&](std::uint32_t length) {
    v.clear();
    std::uint64_t left = length;
    while (left > 0) {
      // The length is only a claim by the input, so the string grows in steps instead of being
      // sized to it at once.
      const std::size_t n = binio::nextChunk(is, left);
      const std::size_t old = v.size();
      // Makes room first, so that the bytes land directly in the string.
      v.resize(old + n);
      // Straight from the stream buffer (no sentry per string); what a short
      // read delivered stays, as is.read would leave it.
      std::streambuf* const buffer = is.rdbuf();
      // sgetn works below the stream and ignores its state, so a stream that has already failed
      // must be caught here. The room just added is taken back.
      if (!is.good() || buffer == nullptr) {
        v.resize(old);
        is.setstate(std::ios::failbit);
        return false;
      }
      const std::streamsize got = buffer->sgetn(&v[old], static_cast<std::streamsize>(n));
      if (got != static_cast<std::streamsize>(n)) {
        // Drops the zero bytes that were not overwritten: with old 0, n 10 and got 4, the string
        // keeps 4 bytes.
        v.resize(old + static_cast<std::size_t>(got < 0 ? 0 : got));
        // sgetn sets no flags on the stream, so the ones is.read would set are added by hand.
        is.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
      }
      left -= n;
    }
    return true;
  });
}

// --- StringVectorType ---

void StringVectorType::write(std::ostream& os, const RealType& v) {
  textio::writeList(os, v.begin(), v.end(),
                    [](std::ostream& out, const std::string& s) { textio::writeQuoted(out, s); });
}

bool StringVectorType::read(std::istream& is, RealType& v) {
  v.clear();
  return textio::readList(is, '"', [&v](std::istream& in) {
    // The entry is added empty and parsed in place, which saves a copy; if parsing fails, that
    // last entry remains in v.
    v.emplace_back();
    return textio::readQuoted(in, v.back());
  });
}

void StringVectorType::writeb(std::ostream& os, const RealType& v) {
  binio::writeU32(os, static_cast<std::uint32_t>(v.size()));
  // Each string brings its own length, so its bytes may hold anything, zeros included. {"ab", ""}
  // takes 4 + (4 + 2) + (4 + 0) = 14 bytes.
  for (const std::string& s : v) StringType::writeb(os, s);
}

bool StringVectorType::readb(std::istream& is, RealType& v) {
  return readCounted(is, [&](std::uint32_t count) {
    v.clear();
    // Reserving count itself would let four bytes of input ask for room for up to 4294967295
    // strings.
    v.reserve(binio::provableCount(is, count, 4));  // a string is at least its length
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string s;
      // Strings read before the failing one stay in v; the failing one is dropped with the local.
      if (!StringType::readb(is, s)) return false;
      v.push_back(std::move(s));
    }
    return true;
  });
}

std::string StringVectorType::toString(const RealType& v) {
  return textio::writeToString(v, [](std::ostream& os, const RealType& x) { write(os, x); });
}

bool StringVectorType::fromString(RealType& v, const std::string& s) {
  return wholeText(v, s, [](std::istream& is, RealType& x) { return read(is, x); });
}

// --- BooleanVectorType ---

void BooleanVectorType::write(std::ostream& os, const RealType& v) {
  textio::writeList(os, v.begin(), v.end(),
                    [](std::ostream& out, bool b) { textio::writeBool(out, b); });
}

bool BooleanVectorType::read(std::istream& is, RealType& v) {
  v.clear();
  return textio::readList(is, 0, [&v](std::istream& in) {
    bool b;
    if (!textio::readBool(in, b)) return false;
    v.push_back(b);
    return true;
  });
}

void BooleanVectorType::writeb(std::ostream& os, const RealType& v) {
  binio::writeU32(os, static_cast<std::uint32_t>(v.size()));
  char bytes[4096];
  std::size_t n = 0;
  for (const bool b : v) {
    // A flag takes a whole byte, so 5000 flags go out as 4096 and then 904 bytes.
    bytes[n++] = b ? 1 : 0;
    if (n == sizeof(bytes)) {
      os.write(bytes, sizeof(bytes));
      n = 0;
    }
  }
  if (n > 0) os.write(bytes, static_cast<std::streamsize>(n));
}

bool BooleanVectorType::readb(std::istream& is, RealType& v) {
  return readCounted(is, [&](std::uint32_t count) {
    v.clear();
    char bytes[4096];
    while (count > 0) {
      const std::uint32_t n = count < sizeof(bytes) ? count : std::uint32_t(sizeof(bytes));
      // A short block adds none of its flags, though those of earlier blocks are already in v.
      if (!is.read(bytes, n)) return false;
      // Any byte other than zero reads as true, although writeb produces only 0 and 1.
      for (std::uint32_t i = 0; i < n; ++i) v.push_back(bytes[i] != 0);
      count -= n;
    }
    return true;
  });
}

std::string BooleanVectorType::toString(const RealType& v) {
  return textio::writeToString(v, [](std::ostream& os, const RealType& x) { write(os, x); });
}

bool BooleanVectorType::fromString(RealType& v, const std::string& s) {
  return wholeText(v, s, [](std::istream& is, RealType& x) { return read(is, x); });
}

// --- ColorType ---

std::string ColorType::toString(const RealType& v) {
  return textio::writeToString(v, [](std::ostream& os, const Color& c) { os << c; });
}

bool ColorType::fromString(RealType& v, const std::string& s) {
  // The stream's conversion to bool is explicit, so the return needs the cast; it is false once
  // the extraction has failed.
  return wholeText(v, s, [](std::istream& is, Color& c) { return bool(is >> c); });
}

}  // namespace vkr
