// XML text escaping for the GraphML writer.
#ifndef VEKRA_FORMATS_XMLTEXT_H
#define VEKRA_FORMATS_XMLTEXT_H

#include <string>
#include <string_view>

namespace vkfmt {

// Appends text escaped for XML character data and attribute values (&, <, >,
// " as entities). What XML 1.0 cannot hold (control characters other than
// tab, line feed and carriage return; bytes that are not UTF-8) becomes
// U+FFFD and counts in replaced.
void appendXmlEscaped(std::string& out, std::string_view text, unsigned int& replaced);

}  // namespace vkfmt

#endif
