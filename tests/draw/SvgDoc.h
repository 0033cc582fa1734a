// A parsed SVG document for the draw tests: libxml2 refuses anything that is
// not well-formed XML (bad characters and bad escapes included), and XPath
// queries (prefix "svg" for the SVG namespace) count and read its elements.
#ifndef VEKRA_TESTS_DRAW_SVGDOC_H
#define VEKRA_TESTS_DRAW_SVGDOC_H

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

class SvgDoc {
 public:
  explicit SvgDoc(const std::string& text) {
    xmlSetGenericErrorFunc(&errors_, &collect);
    doc_ = xmlReadMemory(text.data(), static_cast<int>(text.size()), "picture.svg", nullptr,
                         XML_PARSE_NONET);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    if (!doc_) return;
    xpath_ = xmlXPathNewContext(doc_);
    xmlXPathRegisterNs(xpath_, BAD_CAST "svg", BAD_CAST "http://www.w3.org/2000/svg");
  }
  ~SvgDoc() {
    if (xpath_) xmlXPathFreeContext(xpath_);
    if (doc_) xmlFreeDoc(doc_);
  }
  SvgDoc(const SvgDoc&) = delete;
  SvgDoc& operator=(const SvgDoc&) = delete;

  bool ok() const { return doc_ != nullptr; }
  // The parser's complaints when it refused the text.
  const std::string& errors() const { return errors_; }

  // The value of an XPath number expression such as "count(//svg:circle)"; -1 when it fails.
  double number(const std::string& expression) const {
    if (!xpath_) return -1;
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST expression.c_str(), xpath_);
    const double v = r && r->type == XPATH_NUMBER ? r->floatval : -1;
    xmlXPathFreeObject(r);
    return v;
  }
  // The text contents of the nodes (elements or attributes) an expression selects, in document
  // order.
  std::vector<std::string> strings(const std::string& expression) const {
    std::vector<std::string> out;
    if (!xpath_) return out;
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST expression.c_str(), xpath_);
    if (r && r->type == XPATH_NODESET && r->nodesetval) {
      for (int i = 0; i < r->nodesetval->nodeNr; ++i) {
        xmlChar* content = xmlNodeGetContent(r->nodesetval->nodeTab[i]);
        out.push_back(content ? reinterpret_cast<const char*>(content) : "");
        xmlFree(content);
      }
    }
    xmlXPathFreeObject(r);
    return out;
  }

 private:
  static void collect(void* sink, const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    *static_cast<std::string*>(sink) += buf;
  }

  std::string errors_;
  xmlDocPtr doc_ = nullptr;
  xmlXPathContextPtr xpath_ = nullptr;
};

#endif
