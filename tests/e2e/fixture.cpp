/*
 * Registers the Xvfb display environment with GoogleTest, so it is set up before any test runs.
 */
#include "tests/e2e/fixture.h"

namespace {

const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new e2e::DisplayEnvironment);

}  // namespace
