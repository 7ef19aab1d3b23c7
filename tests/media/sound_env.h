// Test fixture: a program folder with its settings, and a sound system on
// SDL's dummy driver, installed as G.sys and G.sound.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/app/systemvars.h"
#include "game/core/world.h"
#include "game/media/sound.h"
#include "sound_fixtures.h"

namespace sndtest {

class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("zab-sound-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    sys = std::make_unique<SystemVars>(folder.string());
    sys->writeOnExit = false;
    G.sys = sys.get();
    ASSERT_TRUE(sound.init(41));
    G.sound = &sound;
  }
  void TearDown() override {
    G.sound = nullptr;
    sound.shutdown();
    G.sys = nullptr;
    sys.reset();
    std::filesystem::remove_all(folder);
  }

  // A style-like file: some bytes, then the record at the returned offset.
  uint64_t writeStyle(const std::string& name, const Bytes& record) {
    const std::string lead(37, '\xAB');
    std::ofstream out(folder / name, std::ios::binary);
    out << lead;
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    return lead.size();
  }

  std::filesystem::path folder;
  std::unique_ptr<SystemVars> sys;
  SoundSystem sound;
};

}  // namespace sndtest
