// Linked into every test program: each test starts and ends with an empty service locator, so a
// service one test installed is never seen by the next.
#include <gtest/gtest.h>

#include "platform/services.h"

namespace {

class ServiceReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { sw::Services::reset(); }
  void OnTestEnd(const ::testing::TestInfo&) override { sw::Services::reset(); }
};

[[maybe_unused]] const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ServiceReset);
  return true;
}();

}  // namespace
