// Fields of the separated text formats (edge lists, CSV, csv-tables).
#include "CsvField.h"

#include "vekra/JsonWriter.h"

namespace vkfmt {

namespace {

// The bytes a plain field cannot hold, for each separator: a table, one load
// per byte.
struct Stops {
  bool stop[256] = {};
  constexpr explicit Stops(char sep) {
    stop[static_cast<unsigned char>('\n')] = stop[static_cast<unsigned char>('\r')] = true;
    stop[static_cast<unsigned char>(sep)] = true;
    if (sep == ' ') stop[static_cast<unsigned char>('\t')] = true;
    if (sep == ',') stop[static_cast<unsigned char>('"')] = true;
  }
};

}  // namespace

bool plainCsvField(std::string_view id, char sep) {
  static constexpr Stops COMMA(','), TAB('\t'), SPACE(' ');
  if (id.empty()) return false;
  const Stops* stops = sep == ',' ? &COMMA : sep == '\t' ? &TAB : sep == ' ' ? &SPACE : nullptr;
  if (stops) {
    for (char c : id)
      if (stops->stop[static_cast<unsigned char>(c)]) return false;
  } else {
    const Stops other(sep);
    for (char c : id)
      if (other.stop[static_cast<unsigned char>(c)]) return false;
  }
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return id[0] != '#' && id[0] != '%' && !blank(id.front()) && !blank(id.back());
}

namespace {

// The field of text through put(char) and putText(std::string_view).
template <class Put, class PutText>
void csvField(std::string_view text, char sep, Put put, PutText putText) {
  if (sep != ',' || plainCsvField(text, sep)) {
    putText(text);
    return;
  }
  put('"');
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '"') {
      putText(text.substr(from, i + 1 - from));  // the quote, then its double
      from = i;
    }
  putText(text.substr(from));
  put('"');
}

}  // namespace

void appendCsvField(std::string& out, const std::string& text, char sep) {
  csvField(text, sep, [&](char c) { out += c; }, [&](std::string_view t) { out.append(t.data(), t.size()); });
}

void putCsvField(vkr::OutputBuffer& out, std::string_view text, char sep) {
  csvField(text, sep, [&](char c) { out.Put(c); }, [&](std::string_view t) { out.write(t.data(), t.size()); });
}

}  // namespace vkfmt
