// Checks the draw tests make on parsed SVG pictures: colours read back,
// numbers of attributes, and labels readable and inside the canvas.
#ifndef VEKRA_TESTS_DRAW_PICTURECHECKS_H
#define VEKRA_TESTS_DRAW_PICTURECHECKS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Colors.h"
#include "SvgDoc.h"
#include "vekra/Color.h"

inline vkr::Color rgb(const std::string& text) {
  int r = 0, g = 0, b = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "rgb(%d,%d,%d)", &r, &g, &b), 3) << text;
  return vkr::Color(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
}

inline std::vector<double> numbers(const SvgDoc& doc, const std::string& expression) {
  std::vector<double> v;
  for (const std::string& s : doc.strings(expression)) v.push_back(std::stod(s));
  return v;
}

// Every label reads against what is behind it: its halo, or the node it sits in.
inline void expectReadableInside(const SvgDoc& doc, const std::string& what) {
  const std::vector<std::string> fills = doc.strings("//svg:g[@id='labels']/svg:text/@fill");
  const std::vector<std::string> halos = doc.strings("//svg:g[@id='labels']/svg:text/@stroke");
  ASSERT_EQ(fills.size(), halos.size()) << what;
  for (std::size_t i = 0; i < fills.size(); ++i)
    EXPECT_GE(vkr::draw::contrastRatio(rgb(fills[i]), rgb(halos[i])), 4.5) << what << " label " << i;
  const double width = std::stod(doc.strings("/svg:svg/@width")[0]);
  const double height = std::stod(doc.strings("/svg:svg/@height")[0]);
  const std::vector<double> x = numbers(doc, "//svg:g[@id='labels']/svg:text/@x");
  const std::vector<double> y = numbers(doc, "//svg:g[@id='labels']/svg:text/@y");
  const std::vector<std::string> texts = doc.strings("//svg:g[@id='labels']/svg:text");
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double half = 0.5 * 0.6 * 12 * texts[i].size();  // a sans-serif average of 0.6 em per byte
    EXPECT_GE(x[i] - half, 0) << what << ": " << texts[i];
    EXPECT_LE(x[i] + half, width) << what << ": " << texts[i];
    EXPECT_GE(y[i] - 12, 0) << what << ": " << texts[i];
    EXPECT_LE(y[i] + 4, height) << what << ": " << texts[i];
  }
}

#endif
