// What an import or export plugin says about the file formats it handles, so
// that a host builds its table of formats from the plugins themselves: each
// format's short name, its file name extensions, the plugin parameters that
// select it, and (imports only) how sure the plugin is that some bytes are a
// file of that format.
#ifndef VEKRA_FORMATDECLARATION_H
#define VEKRA_FORMATDECLARATION_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vkr {

// One format a plugin reads or writes.
struct FormatDeclaration {
  // Short name, lower case ASCII: "graphml", "csv". Unique over all plugins
  // of one kind (import or export).
  std::string name;
  // File name extensions, lower case, without the dot; an export writes the
  // first. May be empty (a format chosen by name or content only).
  std::vector<std::string> extensions;
  // Plugin parameters (name, value) a host sets to select this format when
  // the plugin handles several (the edge-list separator).
  std::vector<std::pair<std::string, std::string>> parameters;
  // (imports) The reader seeks in its file, so a host hands it a seekable
  // copy of a stream (standard input, a pipe) instead of the stream itself.
  bool needsSeekableInput = false;
};

// The answer of an import plugin that looked at the first bytes of a file.
struct Recognition {
  // 0: not a file this plugin reads. 1-49: plausible (text that could be
  // this format). 50-99: likely (a characteristic opening). 100: certain (a
  // signature). A host takes the highest score; ties go to the first plugin
  // by name.
  int score = 0;
  // The declared format name that matched; "" with score 0.
  std::string format;
};

// The number of leading bytes a host hands to recognise() (fewer when the
// file is shorter): enough for an XML prolog and comments before the root.
constexpr std::size_t RECOGNITION_HEAD_SIZE = 4096;

}  // namespace vkr

#endif
