// Tokens and numbers of style template text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Longest word of a template, and longest continuation of a quoted text.
inline constexpr size_t kMaxWord = 199;

// The template's bytes and the reading position.
class TemplateReader {
 public:
  explicit TemplateReader(std::string text) : text_(std::move(text)) {}

  // True once a word of more than kMaxWord characters, or a quoted text
  // continuing for more than kMaxWord characters, was met. The reader then
  // returns "eof" for good.
  bool overlong() const { return overlong_; }
  size_t position() const { return pos_; }
  // The first characters of the over-long word, for messages.
  std::string overlongStart() const { return text_.substr(overlongAt_, 24); }

 private:
  friend std::string readToken(TemplateReader& in);
  friend bool readNumber(TemplateReader& in, int64_t low, int64_t high, int64_t& value);

  std::string text_;
  size_t pos_ = 0;
  bool overlong_ = false;
  size_t overlongAt_ = 0;
};

// White space of templates: space, tab, CR, LF, vertical tab, form feed.
bool isTemplateSpace(char c);

// The next token: a word up to the next white space; a word that opens with a
// double quote is a quoted text (the quotes are dropped, and without a closing
// quote on the word the text runs on to the next quote, white space included,
// CR dropped). The end of the input, a word that runs into the end, and a
// quoted text left open at the end all read as "eof".
std::string readToken(TemplateReader& in);

// A decimal integer read from the current position as scanf would (white
// space, optional sign, digits; what follows the digits stays unread). False
// when no digits follow, when the input ends right after them, or when the
// value lies outside low..high.
bool readNumber(TemplateReader& in, int64_t low, int64_t high, int64_t& value);
