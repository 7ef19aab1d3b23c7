// Draws the programs' icons and the file types' icons into the hicolor icon
// layout:
//   zabicon DIR SIZE...
// writes DIR/<SIZE>x<SIZE>/<place>.png for each size and icon, and
// DIR/scalable/<place>.svg (places: apps/zabrun2, apps/zabedit2 and
// mimetypes/<type> for the six file types).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "common/atomicfile.h"
#include "resources/icons/iconart.h"

namespace {

// Renders each icon at each requested size, encodes it as PNG in memory, and passes the bytes to
// one writer that creates the folders and reports failures; the SVG text goes the same way. All
// sizes are checked before the first picture is drawn, so a bad argument leaves nothing written.
// The exit code is 2 for bad arguments and 1 at the first picture that cannot be encoded or
// written, with the files written before it left in place.
bool writeInto(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec || !writeFileAtomic(path.string(), bytes)) {
    std::fprintf(stderr, "zabicon: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// The PNG encoder may hand over its output in pieces, so this appends; context is the vector that
// main passes along.
void appendBytes(void* context, void* data, int n) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zabicon DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    // "48px" is refused because strtol stops at the p, and an empty argument gives 0, which is
    // below 8. The range check also makes the cast to int lossless.
    if (*end != '\0' || size < 8 || size > 1024) {
      std::fprintf(stderr, "zabicon: a size is a number of pixels from 8 to 1024, not %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(static_cast<int>(size));
  }
  for (const icon::NamedIcon& named : icon::allIcons()) {
    for (int s : sizes) {
      const std::vector<uint8_t> rgba = icon::drawIcon(named.shapes, s);
      std::vector<uint8_t> png;
      // Rows are packed at four bytes a pixel: 48 pixels give a stride of 192.
      if (!stbi_write_png_to_func(appendBytes, &png, s, s, 4, rgba.data(), s * 4)) {
        std::fprintf(stderr, "zabicon: cannot encode the %d pixel picture\n", s);
        return 1;
      }
      const std::string name = std::to_string(s) + "x" + std::to_string(s);
      if (!writeInto(dir / name / (named.path + ".png"), png)) return 1;
    }
    const std::string svg = icon::iconSvg(named.shapes);
    if (!writeInto(dir / "scalable" / (named.path + ".svg"), std::vector<uint8_t>(svg.begin(), svg.end()))) return 1;
  }
  return 0;
}
