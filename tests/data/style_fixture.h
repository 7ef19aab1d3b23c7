// Test scaffolding: a temporary program folder with a Styles folder, and the
// global settings, graphic and sound objects the style loader uses.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/atomicfile.h"
#include "game/app/systemvars.h"
#include "game/core/world.h"
#include "game/media/graphics.h"
#include "game/media/sound.h"
#include "tests/data/style_builder.h"

// The global settings, graphic and sound objects the style loader uses, over a
// program folder, registered in G while they run.
class StyleSystems {
 protected:
  void startSystems(const std::string& folder) {
    sys = std::make_unique<SystemVars>(folder);
    sys->writeOnExit = false;
    G.sys = sys.get();
    gfx = std::make_unique<GraphicSystem>();
    ASSERT_TRUE(gfx->init(30));
    ASSERT_TRUE(gfx->setDisplayMode(640, 480, 16));
    ASSERT_TRUE(gfx->createPrimary(2));
    gfx->setActive(true);
    G.gfx = gfx.get();
    sound = std::make_unique<SoundSystem>();
    sound->init(64);
    G.sound = sound.get();
  }

  void stopSystems() {
    G.sound = nullptr;
    sound.reset();
    G.gfx = nullptr;
    gfx.reset();
    G.sys = nullptr;
    sys.reset();
  }

  std::unique_ptr<SystemVars> sys;
  std::unique_ptr<GraphicSystem> gfx;
  std::unique_ptr<SoundSystem> sound;
};

class StyleEnv : public ::testing::Test, public StyleSystems {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zab_style_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    folder = std::string(tmpl) + "/";
    std::filesystem::create_directory(folder + "Styles");
    startSystems(folder);
  }

  void TearDown() override {
    // Objects holding pages or effects go before the systems they use.
    cleanup();
    stopSystems();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // Tests release their styles and sets here when they keep them in members.
  virtual void cleanup() {}

  std::string styles() const { return folder + "Styles/"; }

  void write(const std::string& name, const stytest::Bytes& bytes) {
    std::filesystem::path p = styles() + name;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(writeFileAtomic(p.string(), bytes));
  }

  // Pixel of a page in the graphic system.
  uint16_t pixel(int page, int x, int y) const { return gfx->page(page)->at(x, y); }
  int usedPages() const {
    int n = 0;
    for (int i = 3; i < gfx->pageCount(); ++i) n += gfx->valid(i) ? 1 : 0;
    return n;
  }

  std::string folder;
};
