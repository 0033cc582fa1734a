// The page template, made at build time from web/ (bundled renderer, styles,
// markup): defined by the generated WebTemplate.cpp, empty in a build without
// Node.js. The data goes where WEB_TEMPLATE_MARK stands.
#ifndef VKRB_DRAW_WEBTEMPLATE_H
#define VKRB_DRAW_WEBTEMPLATE_H

#include <cstddef>

namespace vkr::draw {

extern const char WEB_TEMPLATE[];
extern const std::size_t WEB_TEMPLATE_SIZE;
constexpr const char* WEB_TEMPLATE_MARK = "<!--VKRB-DATA-->";

}  // namespace vkr::draw

#endif
