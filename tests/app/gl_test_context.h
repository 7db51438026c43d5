#pragma once

#include <gtest/gtest.h>

#include "app/platform/window.h"

namespace app::testing {

// A hidden window with a GL 3.3 core context on SDL's off-screen driver, shared by the
// render tests of one process and closed when the tests end; the leak check runs right after
// (checkLeaksNow), before the process exits.
class GlTestContext : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static Window& window();
};

}  // namespace app::testing
