// The machine-readable figures of one bench program: named numbers and
// texts, written as one flat JSON object (--json=FILE) for bench/goals.py.
// Keys are the programs' own (see each program's comment); a figure that was
// not measured is left out, so the reader tells "missing" from "zero".
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace vbench {

class Figures {
 public:
  // A number; NaN and infinities are not figures and are left out.
  void set(const std::string& key, double value) {
    if (std::isfinite(value)) numbers_[key] = value;
  }
  void text(const std::string& key, const std::string& value) { texts_[key] = value; }

  // Writes the object to path; false (and a line on stderr) when it cannot.
  bool write(const std::string& path) const {
    std::ofstream out(path);
    out << "{";
    const char* sep = "\n  ";
    for (const auto& kv : numbers_) {
      char number[64];
      std::snprintf(number, sizeof number, "%.9g", kv.second);
      out << sep << quoted(kv.first) << ": " << number;
      sep = ",\n  ";
    }
    for (const auto& kv : texts_) {
      out << sep << quoted(kv.first) << ": " << quoted(kv.second);
      sep = ",\n  ";
    }
    out << "\n}\n";
    if (!out) std::fprintf(stderr, "bench: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
  }

 private:
  static std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (unsigned char c : s) {
      if (c == '"' || c == '\\') {
        q += '\\';
        q += static_cast<char>(c);
      } else if (c < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        q += escape;
      } else {
        q += static_cast<char>(c);
      }
    }
    return q + "\"";
  }

  std::map<std::string, double> numbers_;
  std::map<std::string, std::string> texts_;
};

}  // namespace vbench
