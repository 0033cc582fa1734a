// Fields of the separated text formats (edge lists, CSV, csv-tables).
#include "CsvField.h"

namespace vkfmt {

bool plainCsvField(const std::string& id, char sep) {
  if (id.empty()) return false;
  for (char c : id)
    if (c == '\n' || c == '\r' || c == sep || (sep == ' ' && c == '\t') || (sep == ',' && c == '"'))
      return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return id[0] != '#' && id[0] != '%' && !blank(id.front()) && !blank(id.back());
}

void appendCsvField(std::string& out, const std::string& text, char sep) {
  if (sep != ',' || plainCsvField(text, sep)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace vkfmt
