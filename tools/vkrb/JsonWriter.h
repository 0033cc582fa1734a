// The streaming JSON writer of the vkrb command: RapidJSON's Writer over a
// buffered FILE*, printing ", " and ": " between tokens on one line. Memory
// stays constant however many values are written (no document tree); only
// the nesting depth costs a few bytes per open array or object.
#ifndef VKRB_JSONWRITER_H
#define VKRB_JSONWRITER_H

#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "Text.h"

namespace vkrb {

// A RapidJSON output stream that collects bytes in a 64 KiB buffer and hands
// full buffers to fwrite. A failed write is sticky: later output is dropped
// and good() stays false. The FILE stays the caller's.
class FileOutputStream {
 public:
  typedef char Ch;

  explicit FileOutputStream(std::FILE* file) : file(file), used(0), failed(false) {}
  FileOutputStream(const FileOutputStream&) = delete;
  FileOutputStream& operator=(const FileOutputStream&) = delete;

  void Put(char c) {
    if (used == sizeof(buffer)) drain();
    buffer[used++] = c;
  }
  // Writes what is buffered and flushes the FILE.
  void Flush() {
    drain();
    if (!failed && std::fflush(file) != 0) failed = true;
  }
  bool good() const { return !failed; }

 private:
  void drain() {
    if (used != 0 && !failed && std::fwrite(buffer, 1, used, file) != used) failed = true;
    used = 0;
  }

  std::FILE* file;
  std::size_t used;
  bool failed;
  char buffer[1 << 16];
};

// Strings are checked as UTF-8 by RapidJSON (kWriteValidateEncodingFlag): a
// string that is not valid makes the call return false. Text() repairs
// such bytes before they reach it; String()/Key() take text known to be valid.
typedef rapidjson::Writer<FileOutputStream, rapidjson::UTF8<>, rapidjson::UTF8<>,
                          rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>
    JsonWriterBase;

// Every call returns false when the value could not be written (invalid
// string, text too long); the document is then unusable. Doubles never reach
// RapidJSON's own formatting: finite ones are written in their shortest
// round-trip form, the others as the strings "nan", "inf" and "-inf".
class JsonWriter : private JsonWriterBase {
 public:
  explicit JsonWriter(FileOutputStream& os) : JsonWriterBase(os) {}

  bool Null() { prefix(rapidjson::kNullType); return EndValue(WriteNull()); }
  bool Bool(bool b) { prefix(b ? rapidjson::kTrueType : rapidjson::kFalseType); return EndValue(WriteBool(b)); }
  bool Int(int i) { prefix(rapidjson::kNumberType); return EndValue(WriteInt(i)); }
  bool Uint(unsigned u) { prefix(rapidjson::kNumberType); return EndValue(WriteUint(u)); }
  bool Int64(std::int64_t i) { prefix(rapidjson::kNumberType); return EndValue(WriteInt64(i)); }
  bool Uint64(std::uint64_t u) { prefix(rapidjson::kNumberType); return EndValue(WriteUint64(u)); }
  bool Double(double d) {
    char buf[DOUBLE_TEXT_SIZE];
    const std::size_t n = formatDouble(d, buf);
    if (!std::isfinite(d)) return String(buf, n);
    prefix(rapidjson::kNumberType);
    return EndValue(WriteRawValue(buf, n));
  }
  // Text that is valid UTF-8 (names of the format, numbers' texts).
  bool String(const char* s, std::size_t n) {
    if (n > UINT32_MAX) return false;
    prefix(rapidjson::kStringType);
    return EndValue(WriteString(s, static_cast<rapidjson::SizeType>(n)));
  }
  bool String(const char* s) { return String(s, std::char_traits<char>::length(s)); }
  bool Key(const char* s) { return String(s); }
  // Arbitrary bytes: each byte that is not valid UTF-8 becomes U+FFFD.
  bool Text(std::string_view bytes) {
    if (isValidUtf8(bytes)) return String(bytes.data(), bytes.size());
    std::string repaired;
    appendSanitizedUtf8(repaired, bytes);
    return String(repaired.data(), repaired.size());
  }

  bool StartObject() {
    prefix(rapidjson::kObjectType);
    new (level_stack_.template Push<Level>()) Level(false);
    return WriteStartObject();
  }
  bool EndObject() {
    level_stack_.template Pop<Level>(1);
    return EndValue(WriteEndObject());
  }
  bool StartArray() {
    prefix(rapidjson::kArrayType);
    new (level_stack_.template Push<Level>()) Level(true);
    return WriteStartArray();
  }
  bool EndArray() {
    level_stack_.template Pop<Level>(1);
    return EndValue(WriteEndArray());
  }

  // True once one whole root value has been written.
  using JsonWriterBase::IsComplete;

 private:
  // RapidJSON's own prefix with a space after each ',' and ':'.
  void prefix(rapidjson::Type type) {
    (void)type;
    if (level_stack_.GetSize() != 0) {
      Level* level = level_stack_.template Top<Level>();
      if (level->valueCount > 0) {
        os_->Put((level->inArray || level->valueCount % 2 == 0) ? ',' : ':');
        os_->Put(' ');
      }
      RAPIDJSON_ASSERT(level->inArray || level->valueCount % 2 != 0 || type == rapidjson::kStringType);
      level->valueCount++;
    } else {
      RAPIDJSON_ASSERT(!hasRoot_);
      hasRoot_ = true;
    }
  }
};

}  // namespace vkrb

#endif
