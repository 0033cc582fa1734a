// Fuzz entry: DataSet::read, the host's attribute-set reader.
#include <string>

#include "FuzzEntries.h"
#include "vekra/DataSet.h"
#include "vekra/SerializableType.h"

namespace vkrfuzz {

namespace {

// Reads the bytes as an attribute set and checks that its written form is stable. A set that was
// read is written to text, that text is read into a second set, and writing the second must give
// the same text. Refused input counts as a pass as long as the stream was left failed.
std::string serialized(const vkr::DataSet& ds) {
  std::string text;
  vkr::textio::StringOStream os(text);
  vkr::DataSet::write(os, ds);
  return text;
}

}  // namespace

std::string readDataSet(const std::uint8_t* data, std::size_t size) {
  const char* first = reinterpret_cast<const char*>(data);
  vkr::textio::SpanIStream in(first, first + size);
  vkr::DataSet ds;
  if (!vkr::DataSet::read(in, ds)) return in.fail() ? std::string() : "read failed without failing its stream";
  // sgetc peeks without consuming, and bytes after the ')' are accepted here.
  if (in.rdbuf()->sgetc() != ')') return "read succeeded but does not stand in front of ')'";

  // What write gives reads back whole, closing ')' last, and writes the same.
  const std::string text = serialized(ds);
  vkr::textio::SpanIStream again(text);
  vkr::DataSet copy;
  if (!vkr::DataSet::read(again, copy)) return "the written set does not read back: " + text;
  // The order matters: sbumpc consumes the ')' so that sgetc can then look for the end.
  if (again.rdbuf()->sbumpc() != ')' || again.rdbuf()->sgetc() != std::char_traits<char>::eof())
    return "the written set does not end with its closing ')': " + text;
  if (serialized(copy) != text) return "write, read and write again changed the text: " + text;
  return std::string();
}

}  // namespace vkrfuzz
