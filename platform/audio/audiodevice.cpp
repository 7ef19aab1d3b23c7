#include "platform/audio/audiodevice.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <mutex>

namespace zaudio {

namespace {

void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// libasound prints every failed probe (no card, no "default" device) to
// standard error. Failures reach us through SDL's results, so its printer is
// replaced, in the one copy of the library the process uses.
void silenceAlsa() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "snd_lib_error_set_handler"))) set(quietAlsaError);
    // The library stays loaded so that the handler stays in place.
  });
}

}  // namespace

void AudioDevice::callback(void* self, uint8_t* stream, int len) {
  auto* d = static_cast<AudioDevice*>(self);
  int frames = len / 4;
  auto* out = reinterpret_cast<int16_t*>(stream);
  if (d->mix_)
    d->mix_(d->user_, out, frames);
  else
    SDL_memset(stream, 0, static_cast<size_t>(len));
}

bool AudioDevice::tryOpen(const char* forcedDriver, int rate) {
  if (forcedDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
  // SDL must not take over SIGINT and SIGTERM: the program ends on them as usual.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (forcedDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (rc != 0) return false;

  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  id_ = id;
  rate_ = have.freq;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  return true;
}

bool AudioDevice::open(MixFunction mix, void* user, int rate, bool silentOnly) {
  close();
  if (rate != 44100) rate = 48000;
  mix_ = mix;
  user_ = user;
  fallback_ = false;
  silenceAlsa();
  if (silentOnly || !tryOpen(nullptr, rate)) {
    if (!tryOpen("dummy", rate)) {
      mix_ = nullptr;
      user_ = nullptr;
      return false;
    }
    fallback_ = true;
  }
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

void AudioDevice::close() {
  if (id_ == 0) return;
  SDL_CloseAudioDevice(id_);
  id_ = 0;
  rate_ = 0;
  driver_.clear();
  mix_ = nullptr;
  user_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::lock() {
  if (id_) SDL_LockAudioDevice(id_);
}

void AudioDevice::unlock() {
  if (id_) SDL_UnlockAudioDevice(id_);
}

}  // namespace zaudio
