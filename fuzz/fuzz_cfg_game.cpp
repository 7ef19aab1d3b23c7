// Settings file bytes of the game: the parser never reads outside the input,
// every value the game then uses is in range, and what the writer makes of
// them reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/app/systemvars.h"

namespace {

// A folder with no settings file, so construction reads nothing.
constexpr const char* kNoFolder = "/nonexistent-zabrun2-fuzz";

void require(bool ok) {
  if (!ok) std::abort();
}

bool flag(int v) { return v == 0 || v == 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  SystemVars s(kNoFolder);
  s.writeOnExit = false;
  s.parseSettings(std::vector<uint8_t>(data, data + size));

  require(s.frameDivisor == 1 || s.frameDivisor == 2);
  require(60 / s.frameDivisor >= 30);
  require(s.bufferMode >= 2 && s.bufferMode <= 7);
  require(s.scrollSpeed == 2 || s.scrollSpeed == 3);
  require(flag(s.musicOn) && flag(s.soundOn) && flag(s.waitVSync) && flag(s.fasterFade) &&
          flag(s.fadeEffects));
  require(s.userName.size() <= SystemVars::kMaxUserName || s.userName == "Anonymous");
  require(s.userName.find('\0') == std::string::npos);

  SystemVars back(kNoFolder);
  back.writeOnExit = false;
  require(back.parseSettings(s.settingsBytes()));
  require(back.frameDivisor == s.frameDivisor && back.bufferMode == s.bufferMode &&
          back.musicOn == s.musicOn && back.soundOn == s.soundOn && back.waitVSync == s.waitVSync &&
          back.scrollSpeed == s.scrollSpeed && back.fasterFade == s.fasterFade &&
          back.fadeEffects == s.fadeEffects && back.userName == s.userName);
  return 0;
}
