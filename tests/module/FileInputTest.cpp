// FileInput: the import's file stream buffer. Read plans that cross its
// buffer in every way give the bytes, counts, positions and states a file
// stream gives on the same file; ensure() makes bytes contiguous in place;
// a pipe reads the same, and says it cannot seek to its end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FileInput.h"
#include "TempFolder.h"

namespace {

using vkrb::FileInput;
// Plan sizes are mostly given relative to this constant, so the reads go on crossing the buffer's
// edge if its size changes. The fixed sizes further down need a buffer of at least 5010 bytes.
constexpr std::size_t BUFFER = FileInput::BUFFER_BYTES;

// Bytes that tell their offsets apart.
std::string patternBytes(std::size_t n) {
  std::string s(n, '\0');
  // The term i / 251 keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
  // is 1 and byte 4096 is 16. A block delivered from a wrong power-of-two offset therefore differs
  // from the expected one.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return s;
}

// n is a byte count for READ and ENSURE_THEN_READ and an absolute offset for SEEK_TO; GET and
// SEEK_END_AND_BACK ignore it.
struct Op {
  enum Kind { READ, GET, SEEK_END_AND_BACK, SEEK_TO, ENSURE_THEN_READ } kind;
  std::size_t n;
};

// One step on any stream; what it delivered, and its state after.
std::string apply(std::istream& in, FileInput* file, const Op& op) {
  std::string out;
  switch (op.kind) {
    case Op::READ:
    case Op::ENSURE_THEN_READ: {
      // The reference stream passes a null file, so this step is a plain read there. Equal results
      // then show that ensure() changed nothing the reader can see.
      if (op.kind == Op::ENSURE_THEN_READ && file != nullptr) {
        const std::streamoff here = in.tellg();
        const bool whole = file->ensure(op.n);
        EXPECT_EQ(in.tellg(), here) << "ensure moves no position";
        // A refused ensure() is no failure here: the read that follows must still deliver what is
        // left, as in the plan that asks for 20 bytes with 10 remaining.
        if (whole) {
          EXPECT_GE(file->available(), op.n);
        }
      }
      out.assign(op.n, '\0');
      in.read(&out[0], static_cast<std::streamsize>(op.n));
      // Cutting to gcount() keeps a short read's padding zeros out of the comparison.
      out.resize(static_cast<std::size_t>(in.gcount()));
      break;
    }
    case Op::GET: {
      const int c = in.get();
      // The end is spelled as a word of three letters, so it cannot be taken for a delivered byte,
      // not even 0xFF.
      out = c == std::char_traits<char>::eof() ? std::string("EOF") : std::string(1, char(c));
      break;
    }
    case Op::SEEK_END_AND_BACK: {
      const std::streampos here = in.tellg();
      in.seekg(0, std::ios::end);
      out = std::to_string(std::streamoff(in.tellg()));
      in.seekg(here);
      break;
    }
    case Op::SEEK_TO:
      in.seekg(std::streamoff(op.n));
      break;
  }
  // A failed stream gives -1 as its position, so after a read past the end both streams must show
  // pos=-1 along with the same two flags.
  return out + " pos=" + std::to_string(std::streamoff(in.tellg())) + " fail=" + std::to_string(in.fail()) +
         " eof=" + std::to_string(in.eof());
}

TEST(FileInput, ReadPlansGiveWhatAFileStreamGives) {
  // Three whole buffers and a part of one leave room for several refills, the last of them short.
  const std::size_t size = 3 * BUFFER + 1234;
  const std::string path = testFolder().write("file-input-plans.bin", patternBytes(size));
  const Op R1{Op::READ, 1}, R4{Op::READ, 4}, G{Op::GET, 0}, END{Op::SEEK_END_AND_BACK, 0};
  // In the first plan the 4-byte read starts at offset BUFFER - 3, so it takes three bytes before
  // the buffer's first boundary and one after it.
  struct Plan {
    const char* name;
    std::vector<Op> ops;
  } plans[] = {
      {"small reads across a refill", {{Op::READ, BUFFER - 3}, R4, R1, G, R4}},
      {"a read larger than the buffer", {R1, {Op::READ, 2 * BUFFER + 5}, R4, G}},
      {"ensure across the buffer's end",
       {{Op::READ, BUFFER - 100}, {Op::ENSURE_THEN_READ, 16000}, {Op::ENSURE_THEN_READ, BUFFER}, R4}},
      {"seeks to the end and back, inside and outside the buffer", {R4, END, {Op::READ, BUFFER + 7}, END, R4}},
      {"a seek back before the buffer", {{Op::READ, 2 * BUFFER + 10}, {Op::SEEK_TO, 5}, R4, {Op::SEEK_TO, 2 * BUFFER}, R4}},
      {"reads past the end", {{Op::READ, size - 2}, R4, G, R1}},
      {"ensure past the end", {{Op::READ, size - 10}, {Op::ENSURE_THEN_READ, 20}, G}},
  };
  for (const Plan& plan : plans) {
    SCOPED_TRACE(plan.name);
    std::ifstream expected(path, std::ios::binary);
    FileInput file;
    ASSERT_EQ(file.open(path), 0);
    std::istream in(&file);
    for (std::size_t k = 0; k < plan.ops.size(); ++k) {
      const std::string want = apply(expected, nullptr, plan.ops[k]);
      // ASSERT stops at the first step that differs, since the steps after it would start from
      // different positions.
      ASSERT_EQ(apply(in, &file, plan.ops[k]), want) << "step " << k;
    }
  }
}

TEST(FileInput, EnsureMakesTheNextBytesContiguousInPlace) {
  const std::string bytes = patternBytes(BUFFER + 5000);
  const std::string path = testFolder().write("file-input-ensure.bin", bytes);
  FileInput file;
  ASSERT_EQ(file.open(path), 0);
  std::istream in(&file);
  // Leaves the position 10 bytes before the offset BUFFER, so the next 4000 bytes lie on both
  // sides of that boundary and have to be brought together.
  std::string skipped(BUFFER - 10, '\0');
  ASSERT_TRUE(in.read(&skipped[0], static_cast<std::streamsize>(skipped.size())));
  ASSERT_TRUE(file.ensure(4000));
  ASSERT_GE(file.available(), 4000u);
  EXPECT_EQ(std::string(file.position(), 4000), bytes.substr(BUFFER - 10, 4000));
  EXPECT_FALSE(file.ensure(BUFFER + 1)) << "more than the buffer holds";
  // The file has BUFFER + 5000 bytes and BUFFER - 10 are read, so 5010 are left and 5011 is the
  // smallest count it cannot meet.
  EXPECT_FALSE(file.ensure(5011)) << "more than the file holds";
  EXPECT_EQ(file.available(), 5010u) << "what the file held stays available";
  EXPECT_EQ(std::string(file.position(), 5010), bytes.substr(BUFFER - 10));
}

TEST(FileInput, APipeReadsTheSameAndCannotSeekToItsEnd) {
  const std::string bytes = patternBytes(2 * BUFFER + 77);
  const std::string fifo = testFolder().path("file-input.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  // Opening a fifo waits for the other end, and a full pipe blocks its writer, so writing needs a
  // thread of its own.
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
  FileInput file;
  ASSERT_EQ(file.open(fifo), 0);
  std::istream in(&file);
  // One byte more than the pipe delivers makes the last read run into the end.
  std::string got(bytes.size() + 1, '\0');
  in.read(&got[0], 10);
  EXPECT_EQ(in.tellg(), 10);
  in.seekg(0, std::ios::end);
  EXPECT_TRUE(in.fail()) << "a pipe has no end to seek to";
  // The refused seek sets the fail state, and a read on a failed stream would deliver nothing.
  in.clear();
  in.read(&got[10], static_cast<std::streamsize>(got.size() - 10));
  // Joining before the read could wait forever, as the writer ends only once its bytes are taken.
  writer.join();
  EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(bytes.size() - 10));
  got.resize(bytes.size());
  EXPECT_EQ(got, bytes);
}

TEST(FileInput, OpenGivesTheErrorNumber) {
  FileInput file;
  // open() returns 0 on success and the errno value on failure, so callers must not read it as a
  // boolean success.
  EXPECT_EQ(file.open(testFolder().path("no such file")), ENOENT);
  std::istream in(&file);
  EXPECT_EQ(in.get(), std::char_traits<char>::eof()) << "an unopened input is at its end";
}

}  // namespace
