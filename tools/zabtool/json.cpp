/*
 * Builds JSON text in one string as calls arrive. Before a key, value or opening bracket,
 * separate() adds the comma, line break and indentation, guided by a stack of open containers and
 * a flag set by key(). The caller must give a key before each object value and close what it
 * opens.
 */
#include "tools/zabtool/json.h"

#include <cstdio>

namespace zabtool {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8Length(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so 3 bytes. A continuation byte
  // such as 0x82 matches no case and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string JsonWriter::quote(std::string_view s) {
  std::string r = "\"";
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      r += '\\';
      r += static_cast<char>(c);
      ++i;
    } else if (c == '\n') {
      r += "\\n", ++i;
    } else if (c == '\r') {
      r += "\\r", ++i;
    } else if (c == '\t') {
      r += "\\t", ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      r += buf;
      ++i;
    } else if (size_t n = utf8Length(s, i)) {
      r.append(s.substr(i, n));
      i += n;
    } else {
      // Only one byte is skipped, so a sequence cut short after two bytes yields two replacements.
      r += "\\ufffd";
      ++i;
    }
  }
  return r + "\"";
}

void JsonWriter::separate() {
  // key() has already placed the comma and indentation, so its value follows on the same line.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (stack_.empty()) return;
  Level& l = stack_.back();
  if (!l.empty) out_ += ',';
  l.empty = false;
  out_ += '\n';
  out_.append(2 * stack_.size(), ' ');
}

JsonWriter& JsonWriter::beginObject() {
  separate();
  out_ += '{';
  stack_.push_back({false, true});
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  separate();
  out_ += '[';
  stack_.push_back({true, true});
  return *this;
}

// The bracket comes from the stack, so either end call closes the innermost container.
JsonWriter& JsonWriter::endObject() { return endArray(); }

JsonWriter& JsonWriter::endArray() {
  if (stack_.empty()) return *this;
  bool array = stack_.back().array, empty = stack_.back().empty;
  stack_.pop_back();
  // An empty container stays on one line, as [] or {}.
  if (!empty) {
    out_ += '\n';
    out_.append(2 * stack_.size(), ' ');
  }
  out_ += array ? ']' : '}';
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
  separate();
  out_ += quote(k);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
  separate();
  out_ += quote(s);
  return *this;
}

JsonWriter& JsonWriter::value(int64_t n) {
  separate();
  out_ += std::to_string(n);
  return *this;
}

JsonWriter& JsonWriter::value(bool b) {
  separate();
  out_ += b ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

}  // namespace zabtool
