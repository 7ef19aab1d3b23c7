/*
 * Cuts template text into tokens and range-checked numbers. Both functions skip leading white
 * space and move the one position kept in the reader, so the order of calls decides what each
 * sees. Once a word was too long, both refuse to read on.
 */
#include "editor/compilers/templatereader.h"

bool isTemplateSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string readToken(TemplateReader& in) {
  static const std::string kEof = "eof";
  if (in.overlong_) return kEof;
  const std::string& t = in.text_;
  size_t& p = in.pos_;
  while (p < t.size() && isTemplateSpace(t[p])) ++p;
  if (p >= t.size()) return kEof;

  const size_t start = p;
  while (p < t.size() && !isTemplateSpace(t[p])) {
    // True at the 200th character of a word, so 199 still pass.
    if (p - start >= kMaxWord) {
      in.overlong_ = true;
      in.overlongAt_ = start;
      return kEof;
    }
    ++p;
  }
  // A word not followed by white space ends the input.
  if (p >= t.size()) return kEof;
  std::string word = t.substr(start, p - start);
  if (word[0] != '"') return word;

  word.erase(0, 1);
  // "abc" ends here as abc; a lone quote leaves the word empty and goes on to the loop below.
  if (!word.empty() && word.back() == '"') {
    word.pop_back();
    return word;
  }
  size_t taken = 0;
  for (;;) {
    if (p >= t.size()) return kEof;
    char c = t[p++];
    if (c == '"') return word;
    if (c == '\r') continue;
    // Counts just the part after the first word, without CR, so the whole text may be longer than
    // kMaxWord.
    if (++taken > kMaxWord) {
      in.overlong_ = true;
      in.overlongAt_ = start;
      return kEof;
    }
    word.push_back(c);
  }
}

bool readNumber(TemplateReader& in, int64_t low, int64_t high, int64_t& value) {
  if (in.overlong_) return false;
  const std::string& t = in.text_;
  size_t& p = in.pos_;
  while (p < t.size() && isTemplateSpace(t[p])) ++p;
  bool negative = false;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) negative = t[p++] == '-';
  if (p >= t.size() || t[p] < '0' || t[p] > '9') return false;
  // Accumulate saturated, so any overflow stays out of every range.
  constexpr int64_t kCap = int64_t{1} << 40;
  int64_t v = 0;
  while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
    if (v < kCap) v = v * 10 + (t[p] - '0');
    ++p;
  }
  // Digits that touch the end are refused, as a word there is; value stays unset, but the position
  // has moved.
  if (p >= t.size()) return false;
  if (negative) v = -v;
  if (v < low || v > high) return false;
  value = v;
  return true;
}
