#pragma once

#include <gtest/gtest.h>

#include "app/platform/window.h"

namespace app::testing {

// A hidden window with a GL 3.3 core context on SDL's off-screen driver, shared by the
// render tests of one process. It stays open until the process exits: Mesa frees part of a
// context's memory only then, and closing it earlier reads as a leak to the sanitizer.
class GlTestContext : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static Window& window();
};

}  // namespace app::testing
