/*
 * Checks that a Result carries either a value or an error message, with two small functions
 * producing the int and void forms.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

engine::Result<int> Half(int n) {
    if (n % 2 != 0) {
        return engine::Error(std::to_string(n) + " is odd");
    }
    return n / 2;
}

engine::Result<void> CheckEven(int n) {
    if (auto half = Half(n); !half) {
        // The two Result types differ, so the failure is passed on by wrapping its text in a new
        // Error: CheckEven(3) ends up with Half's "3 is odd".
        return engine::Error(half.Error());
    }
    return {};
}

TEST(Result, HoldsEitherTheValueOrTheErrorMessage) {
    const engine::Result<int> good = Half(8);
    ASSERT_TRUE(good.Ok());
    EXPECT_TRUE(static_cast<bool>(good));
    EXPECT_EQ(good.Value(), 4);

    const engine::Result<int> bad = Half(7);
    ASSERT_FALSE(bad.Ok());
    EXPECT_FALSE(static_cast<bool>(bad));
    EXPECT_EQ(bad.Error(), "7 is odd");

    EXPECT_TRUE(CheckEven(2).Ok());
    EXPECT_EQ(CheckEven(3).Error(), "3 is odd");
}

TEST(Result, AStringValueIsNotTakenForAnError) {
    // Value and message are both text here; only the Error wrapper marks a failure, so a bare
    // string counts as success.
    const engine::Result<std::string> text = std::string("a value");
    ASSERT_TRUE(text.Ok());
    EXPECT_EQ(text.Value(), "a value");
    const engine::Result<std::string> failed = engine::Error("an error");
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error(), "an error");
}

TEST(Result, AMoveOnlyValueIsMovedOut) {
    engine::Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
    ASSERT_TRUE(made);
    // A unique_ptr cannot be copied, so Value() has to be called on an rvalue to hand it over.
    std::unique_ptr<int> taken = std::move(made).Value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);
}

#if KORAVELLE_ASSERTS_ON
TEST(ResultDeathTest, ReadingTheWrongSideIsStopped) {
    // This style runs the test binary afresh for each death check, which is more dependable than a
    // plain fork when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)Half(3).Value(), "Value\\(\\) read from a failed Result");
    EXPECT_DEATH((void)Half(4).Error(), "Error\\(\\) read from a Result that succeeded");
    EXPECT_DEATH((void)CheckEven(4).Error(), "Error\\(\\) read from a Result that succeeded");
}
#endif

}  // namespace
