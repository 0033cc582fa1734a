// Block-wise line reading for the text formats.
#include "TextInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "vekra/Compression.h"

namespace vkfmt {
namespace {

// Reads a file in blocks of 1 MiB and hands out its lines as views into the buffer. After open
// succeeds, nextLine searches the unread range from begin to end and calls refill when no newline
// is left in it. refill moves or reallocates the buffer, which is why a line is good only until
// the next call.
const std::size_t BLOCK_SIZE = 1u << 20;

}  // namespace

// Index it with an unsigned char, since a plain char may be negative.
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

// The raw bytes of the file, for the decompressor; each block read is told to
// the progress object, so that progress counts the compressed file.
class TextInput::FileSource : public vkr::ByteSource {
 public:
  explicit FileSource(TextInput& in) : in(in) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    const std::size_t got = in.readRaw(buffer, size);
    return got == 0 && std::ferror(in.file) ? -1 : static_cast<std::ptrdiff_t>(got);
  }

 private:
  TextInput& in;
};

TextInput::TextInput() {}

TextInput::~TextInput() {
  // Standard input is left open.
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
  struct stat st;
  fileSize = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  block.resize(BLOCK_SIZE);
  progress = told;
  if (progress) progress->start(file);
  // The head decides: a compressed stream is decoded from its first byte.
  end = readRaw(block.data(), block.size());
  const vkr::Compression kind = vkr::compressionOfHead(std::string_view(block.data(), end));
  if (kind != vkr::Compression::NONE) {
    source = std::make_unique<FileSource>(*this);
    decompressing = std::make_unique<vkr::DecompressingBuf>(kind, *source, std::string_view(block.data(), end));
    end = 0;
  } else if (end == 0) {
    atEnd = true;
    readError = std::ferror(file) != 0;
  }
  return true;
}

std::size_t TextInput::readRaw(char* into, std::size_t size) {
  const std::size_t got = std::fread(into, 1, size, file);
  if (progress && got > 0) progress->add(got);
  return got;
}

std::string TextInput::failure() const {
  if (budget && budget->exceeded()) return budget->reason(name);
  if (decompressing && decompressing->failed()) return name + ": " + decompressing->error();
  return name + ": read error";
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
  const std::size_t room = block.size() - end;
  const std::size_t got =
      decompressing ? static_cast<std::size_t>(decompressing->sgetn(block.data() + end, static_cast<std::streamsize>(room)))
                    : readRaw(block.data() + end, room);
  if (got == 0) {
    atEnd = true;
    if (std::ferror(file) || (decompressing && decompressing->failed())) readError = true;
    return false;
  }
  end += got;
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

std::size_t TextInput::read(char* buffer, std::size_t size) {
  // A large read of plain bytes skips the block (and its copy).
  if (begin == end && size >= block.size() && !atEnd) {
    if (budget && budget->exceeded()) {
      readError = true;
      return 0;
    }
    const std::size_t got =
        decompressing ? static_cast<std::size_t>(decompressing->sgetn(buffer, static_cast<std::streamsize>(size)))
                      : readRaw(buffer, size);
    if (got == 0) {
      atEnd = true;
      if (std::ferror(file) || (decompressing && decompressing->failed())) readError = true;
    }
    return got;
  }
  if (begin == end && !refill()) return 0;
  const std::size_t n = std::min(size, end - begin);
  std::memcpy(buffer, block.data() + begin, n);
  begin += n;
  return n;
}

std::string TextInput::where(std::size_t column) const {
  return name + ":" + std::to_string(line) + ":" + std::to_string(column + 1) + ": ";
}

}  // namespace vkfmt
