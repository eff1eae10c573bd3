// Linked into every test program: each test starts and ends with an empty service locator and
// engine context, so a service one test installed, or a world, sky or input it left, is never
// seen by the next.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "runtime/core/engine_context.h"

namespace {

void resetProcessState() {
  sw::Services::reset();
  sw::rt::context().reset();
}

class ServiceReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { resetProcessState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { resetProcessState(); }
};

[[maybe_unused]] const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ServiceReset);
  return true;
}();

}  // namespace
