// TextInput: a file read in large blocks for the hand-written text readers,
// with the line and column of every position for error messages, and the
// character-class table their tokenizers are driven by.
#ifndef VEKRA_FORMATS_TEXTINPUT_H
#define VEKRA_FORMATS_TEXTINPUT_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ReadBudget.h"
#include "ReadProgress.h"

namespace vkr {
class DecompressingBuf;
}

namespace vkfmt {

// Character classes of the text formats' tokenizers.
enum CharClass : unsigned char {
  C_OTHER = 0,   // part of a word
  C_SPACE = 1,   // blank: space, tab, form feed, vertical tab
  C_NEWLINE = 2, // \n (a \r before it is blank)
  C_QUOTE = 3,   // "
  C_OPEN = 4,    // [
  C_CLOSE = 5,   // ]
  C_COMMENT = 6  // #
};
extern const unsigned char CHAR_CLASS[256];

// Reads a file by lines, decompressing it on the way when its first bytes
// are those of a gzip, bzip2, xz or zstd stream (whatever its name). Lines are views into an internal block that stay
// valid until the next call; a line longer than the block grows it (so memory
// is bounded by the longest line, not the file), charged to the budget when
// one is set: past it, the input ends as on a read error.
class TextInput {
 public:
  TextInput();
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Opens path ("-" is standard input); false with the system's reason in why.
  // progress, when given, is told each block read.
  bool open(const std::string& path, std::string& why, ReadProgress* progress = nullptr);
  // Where the block's memory is charged (not owned; null: nowhere).
  void setBudget(ReadBudget* b) { budget = b; }
  // The next line without its end of line (and without a trailing \r), the
  // first one without a UTF-8 byte order mark; false at the end of the input
  // or on a read error (then failed()).
  bool nextLine(std::string_view& line);
  // For readers of bytes (XML): up to size bytes (decompressed) into buffer,
  // starting after what nextLine() returned; 0 at the end or on a read
  // error (then failed()); a read of at least a block's size goes straight
  // into buffer. Not to be mixed with nextLine() afterwards.
  std::size_t read(char* buffer, std::size_t size);
  bool failed() const { return readError; }
  // The size of a plain regular file (its text); 0 for a pipe, standard
  // input or compressed data, whose size is not known ahead.
  std::uint64_t plainSize() const { return decompressing ? 0 : fileSize; }
  // After failed(): "path: " and why (the budget passed, a read error,
  // corrupt or truncated compressed data, a decompression bomb).
  std::string failure() const;
  // Whether the line last returned ended with "\r\n" (the \r left out).
  bool endedWithCarriageReturn() const { return crlf; }
  // Number of the line last returned, from 1.
  unsigned long lineNumber() const { return line; }
  const std::string& path() const { return name; }
  // "path:line:column: " for a position in the line last returned.
  std::string where(std::size_t column) const;

 private:
  bool refill();
  std::size_t readRaw(char* into, std::size_t size);
  class FileSource;
  std::FILE* file = nullptr;
  std::unique_ptr<FileSource> source;
  std::unique_ptr<vkr::DecompressingBuf> decompressing;
  ReadProgress* progress = nullptr;
  ReadBudget* budget = nullptr;
  bool ownsFile = false;
  bool atEnd = false;
  bool readError = false;
  bool crlf = false;
  std::string name;
  std::vector<char> block;
  std::size_t begin = 0, end = 0;
  unsigned long line = 0;
  std::uint64_t fileSize = 0;
};

}  // namespace vkfmt

#endif
