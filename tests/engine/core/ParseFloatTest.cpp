/*
 * Runs one table of texts through both float readers and expects the same verdict and the same
 * value from each.
 */
#include "engine/core/ParseFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The desktop reads through from_chars, the browser build through strtof: both give the same
// answers for every text here.
TEST(ParseFloat, ReadsWholeDecimalNumbersOnlyInBothForms) {
    struct Case {
        const char* text;
        bool read;
        float value;
    };
    // Used alone, strtof skips leading blanks, takes a plus sign and hexadecimal, and stops
    // quietly at trailing text, where from_chars stops too. The refused rows hold both readers to
    // the stricter rule.
    const std::vector<Case> cases{
        {"1.5", true, 1.5f},    {"-2e3", true, -2000.0f}, {".5", true, 0.5f},
        {"5.", true, 5.0f},     {"0", true, 0.0f},        {"-0.25", true, -0.25f},
        {"", false, 0.0f},      {"-", false, 0.0f},       {" 1", false, 0.0f},
        {"1 ", false, 0.0f},    {"+1", false, 0.0f},      {"1x", false, 0.0f},
        {"0x10", false, 0.0f},  {"-0x1p3", false, 0.0f},  {"--1", false, 0.0f},
        {"1e999", false, 0.0f}, {"\t2", false, 0.0f},     {"1.5.2", false, 0.0f},
    };
    using Reader = bool (*)(std::string_view, float&);
    for (const Reader read : {Reader(&engine::ParseFloat), Reader(&engine::ParseFloatWithStrtof)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\"" +
                         (read == &engine::ParseFloat ? " (ParseFloat)" : " (strtof)"));
            // No row holds 42, so a reader that writes to its output before refusing a text is
            // caught.
            float value = 42.0f;
            EXPECT_EQ(read(c.text, value), c.read);
            EXPECT_EQ(value, c.read ? c.value : 42.0f);  // untouched when refused
        }
        // The words for infinity and NaN are accepted, while the overflowing 1e999 is refused. A
        // caller that needs a finite number has to check for it.
        float infinite = 0.0f;
        EXPECT_TRUE(read("inf", infinite));
        EXPECT_TRUE(std::isinf(infinite));
        float notANumber = 0.0f;
        EXPECT_TRUE(read("nan", notANumber));
        EXPECT_TRUE(std::isnan(notANumber));
    }
}

}  // namespace
