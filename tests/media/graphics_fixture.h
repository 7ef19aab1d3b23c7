// A ready graphic system for tests: 30 pages, the 640x480 display, buffer
// mode 2, active, and G.gfx pointing at it.
#pragma once

#include <gtest/gtest.h>

#include "game/core/world.h"
#include "game/media/graphics.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gfx.init(30));
    ASSERT_TRUE(gfx.setDisplayMode(640, 480, 16));
    ASSERT_TRUE(gfx.createPrimary(2));
    gfx.setActive(true);
    G.gfx = &gfx;
  }
  void TearDown() override { G.gfx = nullptr; }

  Page& page(int index) { return *gfx.page(index); }
  int freeWorkPages() const {
    int n = 0;
    for (int i = 3; i < gfx.pageCount(); ++i) n += !gfx.valid(i);
    return n;
  }

  GraphicSystem gfx;
};
