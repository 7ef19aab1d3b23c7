// A small JSON writer for the --json outputs: objects, arrays, strings,
// numbers, booleans and null, with commas and indentation handled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zabtool {

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The key of the next value inside an object.
  JsonWriter& key(std::string_view k);
  // Texts must be UTF-8; invalid bytes are written as U+FFFD.
  JsonWriter& value(std::string_view s);
  JsonWriter& value(const char* s) { return value(std::string_view(s)); }
  JsonWriter& value(int64_t n);
  JsonWriter& value(int n) { return value(static_cast<int64_t>(n)); }
  JsonWriter& value(uint32_t n) { return value(static_cast<int64_t>(n)); }
  JsonWriter& value(uint64_t n) { return value(static_cast<int64_t>(n)); }
  JsonWriter& value(bool b);
  JsonWriter& null();
  // The text so far, with a final line break once the outermost value is closed.
  std::string str() const { return out_ + (stack_.empty() && !out_.empty() ? "\n" : ""); }

  static std::string quote(std::string_view s);

 private:
  void separate();
  std::string out_;
  struct Level {
    bool array;
    bool empty;
  };
  std::vector<Level> stack_;
  bool afterKey_ = false;
};

}  // namespace zabtool
