#include "common/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, ConvertsBothWays) {
  struct Case {
    std::string cp1252, utf8;
  } cases[] = {
      {"plain", "plain"},
      {"\x80", "\xE2\x82\xAC"},           // euro sign
      {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},  // Latin-1 range
      {"\xFF", "\xC3\xBF"},
      {"\x9F", "\xC5\xB8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252);
  }
  // Bytes Windows-1252 leaves undefined still show as something.
  EXPECT_EQ(cp1252ToUtf8("\x81"), "\xC2\x81");
}

TEST(Cp1252, UnencodableAndInvalidBecomeQuestionMarks) {
  struct Case {
    std::string utf8, cp1252;
  } cases[] = {
      {"\xE6\x97\xA5", "?"},            // a CJK character
      {"\xF0\x9F\x98\x80x", "?x"},      // outside the BMP
      {"\xC3", "?"},                     // cut short
      {"\xC3x", "?x"},                   // bad continuation
      {"\x80", "?"},                     // stray continuation byte
      {"\xC0\xAF", "??"},                // overlong "/"
      {"\xE0\x80\xAE", "???"},           // overlong "."
      {"\xF0\x80\x80\xAF", "????"},
      {"\xED\xA0\x80", "?"},             // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(CrLf, ConvertsLineEnds) {
  EXPECT_EQ(toCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(toCrLf("\n"), "\r\n");
  EXPECT_EQ(fromCrLf("a\r\nb\rc\r\n"), "a\nb\rc\n");
  EXPECT_EQ(fromCrLf(toCrLf("x\ny\n\nz")), "x\ny\n\nz");
}

}  // namespace
