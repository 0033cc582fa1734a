// The file formats a host can read and write, built from what the registered
// import and export plugins declare (ImportModule::formats(),
// ExportModule::formats()), and the lookups of a format by its short name, by
// a file name's extension and by the first bytes of a file. The table is made
// afresh at each call from the plugins registered then (a few plugins: cheap).
#ifndef VEKRA_HOST_FORMATTABLE_H
#define VEKRA_HOST_FORMATTABLE_H

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vekra/Export.h"
#include "vekra/FormatDeclaration.h"

namespace vkr {

class DataSet;

using PluginParameters = std::vector<std::pair<std::string, std::string>>;

// One format with the plugins that read and write it.
struct VEKRA_API FileFormat {
  std::string name;                     // "graphml", "csv", ...
  std::vector<std::string> extensions;  // lower case, no dot; the import's, then the export's
  std::string importPlugin;             // "" when no registered plugin reads it
  std::string exportPlugin;             // "" when none writes it
  PluginParameters importParameters;    // what selects this format in its plugin
  PluginParameters exportParameters;
  bool needsSeekableInput = false;

  // Sets each (name, value) of parameters in ds as a string parameter.
  static void addParameters(const PluginParameters& parameters, DataSet& ds);
};

// Every declared format, ascending by name. A format declared by two plugins
// of one kind takes the first by plugin name.
VEKRA_API std::vector<FileFormat> formatTable();

// The short names of formatTable(), in its order.
VEKRA_API std::vector<std::string> formatNames();
// formatNames() joined by ", ", for messages and help texts.
VEKRA_API std::string formatList();

// The format of that short name (compared without case); false, out
// untouched, for an unknown one.
VEKRA_API bool formatNamed(const std::string& name, FileFormat& out);

// The extension of path's file name, lower case, without the dot; "" when
// it has none.
VEKRA_API std::string fileExtension(const std::string& path);

// The format whose declared extensions hold path's extension; false for a
// name without one or with another.
VEKRA_API bool formatOfFile(const std::string& path, FileFormat& out);

// What the registered import plugins make of a file starting with head (its
// first RECOGNITION_HEAD_SIZE bytes): the highest score, ties to the first
// plugin by name; score 0 when none recognises it.
VEKRA_API Recognition recogniseContent(std::string_view head);

// A short description of what head looks like, for a file no plugin
// recognises: "an empty file", "binary data", "XML whose root is <svg>",
// "text starting with \"...\"".
VEKRA_API std::string describeContent(std::string_view head);

}  // namespace vkr

#endif
