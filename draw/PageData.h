// The binary payload of an interactive page: named typed arrays laid end to
// end, each 8-byte aligned, the bytes of each multi-byte array stored plane by
// plane (all first bytes, then all second bytes, ...) so that deflate finds
// the runs in small integers and in float exponents; the whole compressed
// with zlib and written as base64. The page inflates it once and reads each
// array back by the offset its header names. Owns copies of what it is given.
#ifndef VKRB_DRAW_PAGEDATA_H
#define VKRB_DRAW_PAGEDATA_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vkr::draw {

class PageData {
 public:
  // One array: its name, element type ("u8", "u32", "f32", "f64"), element
  // count and byte offset in the inflated payload.
  struct Section {
    std::string name, type;
    std::uint64_t count = 0, offset = 0;
  };

  void addU8(const std::string& name, const std::vector<std::uint8_t>& values);
  void addU32(const std::string& name, const std::vector<std::uint32_t>& values);
  void addF32(const std::string& name, const std::vector<float>& values);
  void addF64(const std::string& name, const std::vector<double>& values);
  // A list of texts as two arrays: NAME.bytes (UTF-8, end to end, u8) and
  // NAME.ends (u32, the end offset of each text).
  void addTexts(const std::string& name, const std::vector<std::string>& texts);

  const std::vector<Section>& sections() const { return sections_; }
  std::uint64_t size() const { return bytes_.size(); }

  // Compresses the payload and writes it as base64 (no line breaks) to out.
  // False with error set when compression fails or out cannot be written.
  bool writeBase64(std::ostream& out, std::string& error) const;

 private:
  void add(const std::string& name, const char* type, const void* data, std::uint64_t count, unsigned width);

  std::vector<Section> sections_;
  std::vector<std::uint8_t> bytes_;
};

// base64 of data (RFC 4648, with padding, no line breaks).
std::string base64(const std::uint8_t* data, std::size_t size);

}  // namespace vkr::draw

#endif
