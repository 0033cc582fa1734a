// The DOT plugins.
#include "DotFormat.h"
#include "FormatRecognition.h"

#include <cctype>

#include "FormatPlugin.h"

namespace vkfmt {

// Both the reader and the writer decide by this test, on a lowercased copy compared whole:
// "ISO-8859-1" matches, " latin1" with a blank or an empty value does not.
bool isLatin1Charset(const std::string& charset) {
  std::string c;
  // tolower is undefined for a negative char, hence the cast first.
  for (char ch : charset) c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return c == "latin1" || c == "latin-1" || c == "l1" || c == "iso-8859-1" || c == "iso_8859-1" ||
         c == "iso8859-1" || c == "iso-ir-100";
}

namespace {
const char* const EXTENSIONS[] = {"dot", "gv", nullptr};
const FormatName FORMATS[] = {{"dot", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

// A namespace-scope const is internal to its file unless declared extern.
extern const ImportFormat DOT_IMPORT = {"DOT Import", "Reads a graph in the DOT language", FORMATS, "", "",
                                        readDot, recogniseDot};
extern const ExportFormat DOT_EXPORT = {"DOT Export", "Writes a graph in the DOT language", FORMATS, "", "",
                                        writeDot};

namespace {
ImportFactory<DOT_IMPORT> importFactory;
ExportFactory<DOT_EXPORT> exportFactory;
}  // namespace

}  // namespace vkfmt
