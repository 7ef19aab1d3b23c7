/*
 * Wraps a payload in a header and a closing check sum, and unwraps it only when kind, size and
 * check sum all agree. The text helpers read and write strings inside such a payload.
 */
#include "format/checkedrecord.h"

#include <algorithm>
#include <string>

#include "common/zlibx.h"

std::vector<uint8_t> frameRecord(std::string_view magic, uint16_t version, std::span<const uint8_t> payload) {
  ByteWriter w;
  w.bytes(magic.data(), 4);
  w.u16(version);
  w.u32(static_cast<uint32_t>(payload.size()));
  w.bytes(payload);
  // Covers everything written so far, header included, so it has to come last.
  w.u32(zCrc32(0, w.data().data(), w.size()));
  return w.data();
}

bool unframeRecord(std::span<const uint8_t> bytes, std::string_view magic, uint16_t& version,
                   std::span<const uint8_t>& payload, std::string& error) {
  // The magic is tested before the size, so a short foreign file is reported as another kind, not
  // as cut short.
  if (bytes.size() < 4 || !std::equal(magic.begin(), magic.begin() + 4, bytes.begin())) {
    error = "not a file of this kind";
    return false;
  }
  if (bytes.size() < kRecordFrameBytes) {
    error = "the file is cut short";
    return false;
  }
  const uint64_t length = loadU32(bytes.data() + 6);
  // The size test above keeps this subtraction from wrapping. A file of 114 bytes must state a
  // length of 100.
  if (length != bytes.size() - kRecordFrameBytes) {
    error = length > bytes.size() - kRecordFrameBytes ? "the file is cut short" : "the file is longer than its contents";
    return false;
  }
  const size_t body = bytes.size() - 4;
  if (zCrc32(0, bytes.data(), body) != loadU32(bytes.data() + body)) {
    error = "the file is damaged (its check sum does not match)";
    return false;
  }
  // The outputs are set only after every check; on failure they keep their old values.
  version = loadU16(bytes.data() + 4);
  payload = bytes.subspan(10, static_cast<size_t>(length));
  return true;
}

bool unframeRecordOf(std::span<const uint8_t> bytes, std::string_view magic, uint16_t knownVersion,
                     std::span<const uint8_t>& payload, std::string& error) {
  uint16_t version = 0;
  if (!unframeRecord(bytes, magic, version, payload, error)) return false;
  if (version != knownVersion) {
    error = "version " + std::to_string(version) + " is not known";
    return false;
  }
  return true;
}

bool writeRecordText(ByteWriter& out, std::string_view text) {
  if (text.size() > 254 || text.find('\0') != std::string_view::npos) return false;
  out.u8(static_cast<uint8_t>(text.size()));
  out.bytes(text.data(), text.size());
  return true;
}

std::string readRecordText(InStream& in) {
  const size_t n = in.u8();
  // Holds the largest length a u8 can give, 255.
  char buf[256];
  if (!in.ok() || !in.read(buf, n)) return {};
  if (std::find(buf, buf + n, '\0') != buf + n) {
    // An empty result can also be a valid empty text, so callers tell failure by the stream's
    // state.
    in.fail();
    return {};
  }
  return std::string(buf, n);
}
