// Play options file bytes, as they stand and as a payload in an intact frame:
// the reader never reads outside the input and what it accepts is written
// back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/checkedrecord.h"
#include "format/playoptions.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::vector<uint8_t> input(data, data + size);
  for (const std::vector<uint8_t>& bytes : {input, frameRecord(kPlayOptionsMagic, kPlayOptionsVersion, input)}) {
    PlayOptionsFile file;
    std::string error;
    if (!parsePlayOptionsFile(bytes, file, error)) continue;
    CHECK(file.lastLevel >= 0 && file.lastLevel <= 0xFFFF);
    CHECK(file.lastFile.find('\0') == std::string::npos);
    std::vector<uint8_t> again;
    CHECK(buildPlayOptionsFile(file, again));
    CHECK(again == bytes);
  }
  return 0;
}
