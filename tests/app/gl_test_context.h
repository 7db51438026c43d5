#pragma once

#include <gtest/gtest.h>

#include "app/platform/window.h"

namespace app::testing {

// A hidden window with a GL 3.3 core context on SDL's off-screen driver, shared by the
// render tests of one process and closed when the tests end (before the leak checker runs,
// so the driver's threads are gone by then).
class GlTestContext : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static Window& window();
};

}  // namespace app::testing
