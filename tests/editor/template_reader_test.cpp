// Tokens and numbers of style templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/compilers/templatereader.h"

namespace {

// Reads until the token eof, which stands for the end of the input and for a literal word alike.
// The overlong flag is read last because it tells whether the reader stopped early on a word that
// was too long.
std::vector<std::string> tokens(const std::string& text, bool* overlong = nullptr) {
  TemplateReader in(text);
  std::vector<std::string> out;
  // The limit keeps a reader that never reports eof from looping forever; a text for this helper
  // must stay below 50 tokens.
  for (int i = 0; i < 50; ++i) {
    std::string t = readToken(in);
    out.push_back(t);
    if (t == "eof") break;
  }
  if (overlong) *overlong = in.overlong();
  return out;
}

using Tokens = std::vector<std::string>;

}  // namespace

TEST(TemplateReader, Tokens) {
  const std::string w199(199, 'w');
  struct Case {
    const char* name;
    std::string text;
    Tokens want;
  };
  // A word counts only once white space follows it, so a last word without a line break is lost,
  // as is a quoted text that is never closed. Within the first quoted word a quote closes the text
  // only at the word's end: in "ab"cd x" the text runs on to the quote after x.
  std::vector<Case> cases = {
      {"words and white space", "a  b\tc\v\fd\r\ne\n", {"a", "b", "c", "d", "e", "eof"}},
      {"quoted text with spaces", "\"Frugon Mimblet Level Editor\" x\n", {"Frugon Mimblet Level Editor", "x", "eof"}},
      {"quoted single word", "\"one\" two\n", {"one", "two", "eof"}},
      {"CR dropped inside quotes", "\"a b\r\nc\" d\n", {"a b\nc", "d", "eof"}},
      {"empty quotes", "\"\" z\n", {"", "z", "eof"}},
      {"a lone quote opens a text", "\" lead\" z\n", {" lead", "z", "eof"}},
      {"text after the closing quote stays", "\"ab cd\"ef gh\n", {"ab cd", "ef", "gh", "eof"}},
      {"quote inside a word", "\"ab\"cd x\" y\n", {"ab\"cd x", "y", "eof"}},
      {"plain word with quotes", "ab\"c d\n", {"ab\"c", "d", "eof"}},
      {"last word without a line break", "a TheEnd", {"a", "eof"}},
      {"quoted text open at the end", "a \"open text\n", {"a", "eof"}},
      {"the literal word eof", "eof more\n", {"eof"}},
      {"upper-case EOF is a word", "EOF\n", {"EOF", "eof"}},
      {"NUL and high bytes belong to words", std::string("a\0b \xE9t\xE9\n", 8), {std::string("a\0b", 3), "\xE9t\xE9", "eof"}},
      {"199 characters", w199 + "\n", {w199, "eof"}},
      {"empty input", "", {"eof"}},
      {"only white space", " \r\n\t", {"eof"}},
  };
  for (const Case& c : cases) {
    // Starts with the opposite of the expected value, so a flag that is never written is noticed.
    bool overlong = true;
    EXPECT_EQ(tokens(c.text, &overlong), c.want) << c.name;
    EXPECT_FALSE(overlong) << c.name;
  }
}

// The limit is 199 characters. One more ends the input: the reader gives eof instead of a
// shortened word, and the b behind it is never delivered.
TEST(TemplateReader, OverlongWordsAreRefused) {
  const std::string w200(200, 'w');
  struct Case {
    const char* name;
    std::string text;
    Tokens want;
  };
  std::vector<Case> cases = {
      {"a word of 200 characters", "a " + w200 + " b\n", {"a", "eof"}},
      {"a quoted text running on for 200 characters", "\"x " + w200 + "\" b\n", {"eof"}},
  };
  for (const Case& c : cases) {
    bool overlong = false;
    EXPECT_EQ(tokens(c.text, &overlong), c.want) << c.name;
    EXPECT_TRUE(overlong) << c.name;
  }
  // A quoted text may hold 199 characters after its first word.
  bool overlong = true;
  // The text consists of x, a space and 197 characters, 199 in all.
  EXPECT_EQ(tokens("\"x " + std::string(197, 'w') + "\" b\n", &overlong),
            (Tokens{"x " + std::string(197, 'w'), "b", "eof"}));
  EXPECT_FALSE(overlong);
}

TEST(TemplateReader, CrLfGivesTheSameTokensAsLf) {
  const std::string lf =
      "Header: \"Frugon Mimblet Level Editor\"\nStyle: \"Two\nLines\"\n"
      "Objects: sheet.bmp\n\tActivate: Frame: 1 thru 3 Type: Exit Done\nEND\nTheEnd\n";
  std::string crlf;
  for (char c : lf) {
    // The line break inside the quoted style name gets its carriage return too, so the quoted path
    // is compared as well.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(tokens(crlf), tokens(lf));
}

TEST(TemplateReader, Numbers) {
  struct Case {
    const char* text;
    int64_t low, high;
    bool ok;
    int64_t value;
    // Shows where reading stopped: after 12abc the letters must still be there. It is null for
    // refused numbers, which are not followed by another read.
    const char* next;  // the token after the number
  };
  const int64_t s32lo = -2147483648LL, s32hi = 2147483647LL;
  // 4294967297 is 2^32 + 1 and would become 1 if it were cut to 32 bits, so the range has to be
  // checked on the wider value. The longest number does not even fit 64 bits.
  std::vector<Case> cases = {
      {" 12 x\n", 0, 65535, true, 12, "x"},
      {"\r\n\t-5 x\n", -32768, 32767, true, -5, "x"},
      {"+7 x\n", 0, 65535, true, 7, "x"},
      {"12abc x\n", 0, 65535, true, 12, "abc"},
      {"65535 x\n", 0, 65535, true, 65535, "x"},
      {"65536 x\n", 0, 65535, false, 0, nullptr},
      {"-1 x\n", 0, 65535, false, 0, nullptr},
      {"-32769 x\n", -32768, 32767, false, 0, nullptr},
      {"4294967297 x\n", s32lo, s32hi, false, 0, nullptr},
      {"99999999999999999999999 x\n", s32lo, s32hi, false, 0, nullptr},
      {"abc\n", 0, 65535, false, 0, nullptr},
      {"- 3\n", -10, 10, false, 0, nullptr},
      {"12", 0, 65535, false, 0, nullptr},  // the input ends at the number
      {"", 0, 65535, false, 0, nullptr},
  };
  for (const Case& c : cases) {
    TemplateReader in(c.text);
    int64_t v = -777;
    EXPECT_EQ(readNumber(in, c.low, c.high, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(readToken(in), c.next) << c.text;
    } else {
      // A refused number must leave the caller's variable as it was.
      EXPECT_EQ(v, -777) << c.text;
    }
  }
}
