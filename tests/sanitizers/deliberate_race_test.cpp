// A data race on purpose: two threads write one counter with nothing
// ordering them. Built only with QE_DELIBERATE_RACE_TEST, to show that the
// thread sanitizer's leg reports a race and fails.
#include <gtest/gtest.h>

#include <thread>

namespace {

int counter = 0;

void Count() {
    for (int i = 0; i < 1000; ++i) counter = counter + 1;
}

}  // namespace

TEST(DeliberateRace, TwoThreadsWriteOneCounterWithoutALock) {
    std::thread first(Count);
    std::thread second(Count);
    first.join();
    second.join();
    EXPECT_GT(counter, 0);
}
