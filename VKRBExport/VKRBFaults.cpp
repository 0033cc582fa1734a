// Pieces of the worded faults of a VKRB file.
#include "VKRBFaults.h"

namespace vkrb {

namespace {
constexpr std::size_t QUOTED_NAME_BYTES = 80;
}

std::string atByte(std::istream& in, std::streamoff back) {
  if (!in) return std::string();
  const std::streamoff here = in.tellg();
  // A stream that cannot tell its position gives -1, which is caught here too; position 104 with
  // back 4 gives " at byte 100".
  if (here < back) return std::string();
  return " at byte " + std::to_string(here - back);
}

std::string quoted(const std::string& name) {
  static const char HEX[] = "0123456789abcdef";
  std::string text = "\"";
  // The limit counts bytes before escaping, so 80 control bytes still grow to 320 characters.
  const std::size_t shown = name.size() > QUOTED_NAME_BYTES ? QUOTED_NAME_BYTES : name.size();
  for (std::size_t i = 0; i < shown; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      // A newline, 0x0A, becomes \x0a.
      text += "\\x";
      text += HEX[c >> 4];
      text += HEX[c & 0xF];
    } else {
      text += static_cast<char>(c);
    }
  }
  if (shown < name.size()) text += "...";
  return text + "\"";
}

}  // namespace vkrb
