// Runs a fuzz target without libFuzzer: every file of the given corpus folders
// (or files), then ZAB_FUZZ_MUTATIONS seeded mutations of them.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/rng.h"

// Replays inputs through the fuzz target in one process. The paths on the command line are read
// into memory first, folders recursively. Each input then runs once unchanged, and after that
// edited copies of randomly picked inputs run. A failing check aborts inside the target, so the
// closing line is printed only when every run returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void collect(const std::string& path, std::vector<std::vector<uint8_t>>& inputs) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    DIR* d = ::opendir(path.c_str());
    if (!d) return;
    std::vector<std::string> names;
    // Skipping names that start with a dot also skips "." and "..", which would otherwise make the
    // recursion endless. The names are gathered first so that the folder is closed before
    // descending.
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.push_back(path + "/" + e->d_name);
    ::closedir(d);
    for (const auto& n : names) collect(n, inputs);
  } else {
    std::vector<uint8_t> bytes;
    if (readWholeFile(path, bytes, 64u << 20)) inputs.push_back(std::move(bytes));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> inputs;
  for (int i = 1; i < argc; ++i) collect(argv[i], inputs);
  // With nothing read, one empty input still runs, and the modulo by inputs.size() below never
  // divides by zero.
  if (inputs.empty()) inputs.push_back({});
  for (const auto& in : inputs) LLVMFuzzerTestOneInput(in.data(), in.size());

  long mutations = 0;
  if (const char* m = std::getenv("ZAB_FUZZ_MUTATIONS")) mutations = std::strtol(m, nullptr, 10);
  Rng15 rng;
  // The seed is fixed, so the same inputs in the same order give the same mutations again.
  rng.seed(12345);
  for (long k = 0; k < mutations; ++k) {
    std::vector<uint8_t> v = inputs[static_cast<size_t>(rng.next()) % inputs.size()];
    int edits = 1 + rng.next() % 8;
    for (int e = 0; e < edits; ++e) {
      int op = rng.next() % 4;
      // An empty vector always takes the insert branch, because the other edits need a byte to
      // work on or take the size as a divisor.
      if (v.empty() || op == 0) {
        v.insert(v.begin() + static_cast<long>(v.empty() ? 0 : static_cast<size_t>(rng.next()) % v.size()),
                 static_cast<uint8_t>(rng.next()));
      } else if (op == 1) {
        v[static_cast<size_t>(rng.next()) % v.size()] = static_cast<uint8_t>(rng.next());
      } else if (op == 2) {
        // The new length lies between 0 and the current size, so this only cuts: 3 bytes become 0
        // to 3.
        v.resize(static_cast<size_t>(rng.next()) % (v.size() + 1));
      } else {
        size_t at = static_cast<size_t>(rng.next()) % v.size();
        v[at] ^= static_cast<uint8_t>(1 << (rng.next() % 8));
      }
    }
    LLVMFuzzerTestOneInput(v.data(), v.size());
  }
  std::printf("%zu inputs, %ld mutations: no failure\n", inputs.size(), mutations);
  return 0;
}
