/*
 * Builds complete BMP and WAVE files as byte vectors in memory and moves bytes and text to and
 * from disk. The encoders append fields in file order through put16 and put32, so the order of the
 * calls is the format. writeBmp and writeText end in writeBytes, which skips identical content and
 * otherwise goes through a temporary file. Failures come back as a plain false.
 */
#include "files.h"

#include <cstdio>
#include <fstream>
#include <sstream>

void put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Leave an identical file untouched so rebuilds do not cascade.
  {
    // The enclosing scope closes this stream before the rename further down.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return true;
    }
  }
  // A failed or partial write spoils just the temporary file, so the old content at path survives.
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed even after a short write; an error while
  // flushing also counts as failure.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool writeText(const std::string& path, const std::string& text) {
  return writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool readText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::vector<uint8_t> encodeBmp(const Image& img) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked to 16, so one zero
  // byte ends each row.
  const uint32_t stride = (static_cast<uint32_t>(img.w) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * static_cast<uint32_t>(img.h);
  std::vector<uint8_t> v;
  v.reserve(54 + dataSize);
  v.push_back('B');
  v.push_back('M');
  put32(v, 54 + dataSize);
  put32(v, 0);
  put32(v, 54);
  put32(v, 40);
  put32(v, static_cast<uint32_t>(img.w));
  put32(v, static_cast<uint32_t>(img.h));
  put16(v, 1);
  put16(v, 24);
  put32(v, 0);  // BI_RGB
  put32(v, dataSize);
  put32(v, 2835);
  put32(v, 2835);
  put32(v, 0);
  put32(v, 0);
  // A positive height in the header means the bottom row is stored first.
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) {
      Rgb c = img.at(x, y);
      v.push_back(c.b);
      v.push_back(c.g);
      v.push_back(c.r);
    }
    for (uint32_t p = static_cast<uint32_t>(img.w) * 3; p < stride; ++p) v.push_back(0);
  }
  return v;
}

bool writeBmp(const std::string& path, const Image& img) { return writeBytes(path, encodeBmp(img)); }

namespace {
// A chunk or form tag: its four characters.
void putTag(std::vector<uint8_t>& v, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& s, int rate) {
  std::vector<uint8_t> v;
  const uint32_t data = static_cast<uint32_t>(s.size() * 2);
  v.reserve(44 + data);
  putTag(v, "RIFF");
  // The RIFF size leaves out the first 8 bytes: 100 samples give data = 200, 236 here and a file
  // of 244 bytes.
  put32(v, 36 + data);
  putTag(v, "WAVE");
  putTag(v, "fmt ");
  put32(v, 16);
  put16(v, 1);  // PCM
  put16(v, 1);  // mono
  put32(v, static_cast<uint32_t>(rate));
  put32(v, static_cast<uint32_t>(rate) * 2);
  put16(v, 2);
  put16(v, 16);
  putTag(v, "data");
  put32(v, data);
  for (int16_t x : s) put16(v, static_cast<uint16_t>(x));
  return v;
}
