/*
 * Pins down the exact text produced by form escaping and by the query builder that uses it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/HttpUrl.h"

namespace {

TEST(FormEscape, KeepsUnreservedCharactersAndEscapesTheRest) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // Escaping works byte by byte: the two UTF-8 bytes of the accented letter give two escapes.
    // The explicit length 7 keeps the embedded NUL and what follows it.
    const std::vector<Case> cases = {
        {"Level1 Activity Start", "Level1+Activity+Start"},
        {"Fruits & Veg", "Fruits+%26+Veg"},
        {"a=b+c", "a%3Db%2Bc"},
        {"100% /path?q#f", "100%25+%2Fpath%3Fq%23f"},
        {"-._~AZaz09", "-._~AZaz09"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {std::string("nul\0end", 7), "nul%00end"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FormEscape(c.text), c.escaped) << c.text;
    }
}

TEST(HttpQuery, JoinsPartsInOrderEscapingOnlyWhatItIsAskedTo) {
    engine::HttpQuery query;
    query.AddRaw("v", "1").Add("cd", "Main Menu").AddRaw("av", "1.0 beta").Add("ea", "");
    EXPECT_EQ(query.Text(), "v=1&cd=Main+Menu&av=1.0 beta&ea=");
}

}  // namespace
