/*
 * Lays typed arrays end to end in one byte buffer and writes that buffer out as compressed base64
 * text. The typed methods hand their element width to one shared routine, which records a section
 * and scatters the bytes into planes; texts take the same path as two arrays. Writing only reads
 * the buffer, so it comes after the last array is added.
 */
#include "PageData.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace vkr::draw {

void PageData::add(const std::string& name, const char* type, const void* data, std::uint64_t count,
                   unsigned width) {
  while (bytes_.size() % 8) bytes_.push_back(0);
  // Recorded after the padding and before the resize, so the size is this array's start: with 5
  // bytes already held, the offset is 8.
  sections_.push_back({name, type, count, bytes_.size()});
  const std::size_t start = bytes_.size();
  bytes_.resize(start + count * width);
  const auto* in = static_cast<const std::uint8_t*>(data);
  // Taken after the resize, which may move the buffer. The u32 values 1 and 258 become 1 2, 0 1, 0
  // 0, 0 0 on a little-endian machine.
  std::uint8_t* out = bytes_.data() + start;
  // Plane k holds byte k of every element (the page reads little-endian order back).
  for (unsigned k = 0; k < width; ++k)
    for (std::uint64_t i = 0; i < count; ++i) out[k * count + i] = in[i * width + k];
}

void PageData::addU8(const std::string& name, const std::vector<std::uint8_t>& values) {
  add(name, "u8", values.data(), values.size(), 1);
}
void PageData::addU32(const std::string& name, const std::vector<std::uint32_t>& values) {
  add(name, "u32", values.data(), values.size(), 4);
}
void PageData::addF32(const std::string& name, const std::vector<float>& values) {
  add(name, "f32", values.data(), values.size(), 4);
}
void PageData::addF64(const std::string& name, const std::vector<double>& values) {
  add(name, "f64", values.data(), values.size(), 8);
}

// An empty text repeats the end before it: "ab", "", "c" give the ends 2, 2, 3.
void PageData::addTexts(const std::string& name, const std::vector<std::string>& texts) {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint32_t> ends;
  ends.reserve(texts.size());
  for (const std::string& t : texts) {
    bytes.insert(bytes.end(), t.begin(), t.end());
    ends.push_back(static_cast<std::uint32_t>(bytes.size()));
  }
  addU8(name + ".bytes", bytes);
  addU32(name + ".ends", ends);
}

std::string base64(const std::uint8_t* data, std::size_t size) {
  static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
    out += ALPHABET[v >> 18], out += ALPHABET[(v >> 12) & 63], out += ALPHABET[(v >> 6) & 63], out += ALPHABET[v & 63];
  }
  // One byte left over gives two characters and "==", two give three and "=": the single byte 77
  // becomes "TQ==".
  if (i < size) {
    const std::uint32_t v = (std::uint32_t(data[i]) << 16) | (i + 1 < size ? std::uint32_t(data[i + 1]) << 8 : 0);
    out += ALPHABET[v >> 18], out += ALPHABET[(v >> 12) & 63];
    out += i + 1 < size ? ALPHABET[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool PageData::writeBase64(std::ostream& out, std::string& error) const {
  uLongf packed = compressBound(bytes_.size());
  std::vector<std::uint8_t> z(packed);
  // Replaces packed, until here the capacity of z, with the compressed size; the rest of z is
  // unused.
  if (compress2(z.data(), &packed, bytes_.data(), bytes_.size(), 6) != Z_OK) {
    error = "cannot compress the page's data";
    return false;
  }
  // In slices, so that the text form never needs the whole payload at once.
  constexpr std::size_t SLICE = 3 << 20;
  // A slice is a multiple of 3 bytes, so padding can appear only at the very end and the joined
  // pieces read as one base64 text.
  for (std::size_t at = 0; at < packed && out; at += SLICE)
    out << base64(z.data() + at, std::min<std::size_t>(SLICE, packed - at));
  if (!out) error = "cannot write the page";
  return bool(out);
}

}  // namespace vkr::draw
