// XML 1.0 text escaping, shared by every writer of XML (GraphML, SVG).
#ifndef VEKRA_XMLTEXT_H
#define VEKRA_XMLTEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "vekra/Export.h"

namespace vkr {

// Appends text to out so that it reads back unchanged as XML character data
// or as a quoted attribute value: & < > " ' as entities; tab, line feed and
// carriage return as character references (an XML reader would otherwise
// turn them into spaces in attributes and "\r\n" into "\n" everywhere).
// What XML 1.0 cannot hold at all (the other C0 controls, DEL, U+FFFE,
// U+FFFF, bytes that are not well-formed UTF-8) becomes U+FFFD, never raw.
// Returns how many characters were replaced so, for the caller's warning.
// Cost: one pass; runs of plain text are copied whole.
VEKRA_API std::size_t appendXmlEscaped(std::string& out, std::string_view text);

}  // namespace vkr

#endif
