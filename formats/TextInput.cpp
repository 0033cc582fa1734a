// Block-wise line reading for the text formats.
#include "TextInput.h"

#include <cerrno>
#include <cstring>

namespace vkfmt {
namespace {

const std::size_t BLOCK_SIZE = 1u << 20;

}  // namespace

const unsigned char CHAR_CLASS[256] = {
#define B(n) (((n) == ' ' || (n) == '\t' || (n) == '\r' || (n) == '\f' || (n) == '\v') ? C_SPACE : \
  (n) == '\n' ? C_NEWLINE : (n) == '"' ? C_QUOTE : (n) == '[' ? C_OPEN : (n) == ']' ? C_CLOSE : \
  (n) == '#' ? C_COMMENT : C_OTHER)
#define R4(n) B(n), B(n + 1), B(n + 2), B(n + 3)
#define R16(n) R4(n), R4(n + 4), R4(n + 8), R4(n + 12)
#define R64(n) R16(n), R16(n + 16), R16(n + 32), R16(n + 48)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R16
#undef R4
#undef B
};

TextInput::TextInput() {}

TextInput::~TextInput() {
  if (file && ownsFile) std::fclose(file);
}

bool TextInput::open(const std::string& path, std::string& why, ReadProgress* told) {
  name = path;
  if (path == "-") {
    file = stdin;
    ownsFile = false;
  } else {
    file = std::fopen(path.c_str(), "rb");
    ownsFile = true;
  }
  if (!file) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  block.resize(BLOCK_SIZE);
  progress = told;
  if (progress) progress->start(file);
  return true;
}

bool TextInput::refill() {
  if (atEnd) return false;
  // A reader past its budget stops within a block.
  if (budget && budget->exceeded()) {
    readError = true;
    return false;
  }
  // Keep the unread part at the front; grow when it fills the block.
  if (begin > 0) {
    std::memmove(block.data(), block.data() + begin, end - begin);
    end -= begin;
    begin = 0;
  }
  if (end == block.size()) {
    // While it grows, the old block and the new one (twice its size) are held.
    if (budget && !budget->charge(2 * block.size())) {
      readError = true;
      return false;
    }
    block.resize(block.size() * 2);
    if (budget) budget->release(block.size() / 2);
  }
  const std::size_t got = std::fread(block.data() + end, 1, block.size() - end, file);
  if (got == 0) {
    atEnd = true;
    if (std::ferror(file)) readError = true;
    return false;
  }
  end += got;
  if (progress) progress->add(got);
  return true;
}

bool TextInput::nextLine(std::string_view& out) {
  std::size_t scanned = 0;  // bytes after begin known to hold no end of line
  for (;;) {
    const char* start = block.data() + begin;
    const void* nl = std::memchr(start + scanned, '\n', end - begin - scanned);
    std::size_t length = 0;
    if (nl) {
      length = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
      begin += length + 1;
    } else {
      scanned = end - begin;
      if (refill()) continue;
      if (readError || begin == end) return false;
      // The last line has no end of line.
      start = block.data() + begin;
      length = end - begin;
      begin = end;
    }
    crlf = nl && length > 0 && start[length - 1] == '\r';
    if (crlf) --length;
    out = std::string_view(start, length);
    if (line == 0 && out.substr(0, 3) == "\xEF\xBB\xBF") out.remove_prefix(3);
    ++line;
    return true;
  }
}

std::string TextInput::where(std::size_t column) const {
  return name + ":" + std::to_string(line) + ":" + std::to_string(column + 1) + ": ";
}

}  // namespace vkfmt
