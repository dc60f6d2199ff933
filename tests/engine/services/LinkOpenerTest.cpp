/*
 * Checks which addresses the link opener accepts and what command it would run, without starting a
 * browser. Open is judged by its result and by the log line it leaves, and Command by the argument
 * list it builds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/LinkOpener.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::LinkOpener;

class Links : public testing_support::WorldTest {};

TEST_F(Links, OnlyWebAddressesAreOpenedAndTestsOnlyLogThem) {
    // Fatal on purpose: the cases below call Open, which must not run if launching is on.
    ASSERT_FALSE(LinkOpener::IsLaunching()) << "tests must never start a browser";
    struct Case {
        std::string address;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://play.google.com/store/apps/details?id=org.koravelle", true},
        {"HTTP://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=org.koravelle", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Without this, the warning from one refused address would satisfy the check for the next.
        log->Clear();
        EXPECT_EQ(LinkOpener::Open(c.address), c.opened) << c.address;
        if (c.opened) {
            EXPECT_EQ(log->Count("Open URL: " + c.address), 1) << c.address;
        } else {
            EXPECT_TRUE(
                log->Contains("only http and https addresses open", engine::LogLevel::Warning))
                << c.address;
            EXPECT_FALSE(log->Contains("Open URL", engine::LogLevel::Info)) << c.address;
        }
    }
}

TEST_F(Links, TheAddressReachesTheUrlHandlerAsOneArgumentWithoutAShell) {
    // The address is full of shell syntax yet passes as a web address, so it must stay one
    // untouched element of the argument list.
    const std::string address = "https://example.org/?q=$(id)&r=`id`;x|y";
    ASSERT_TRUE(LinkOpener::IsWebAddress(address));
    EXPECT_EQ(LinkOpener::Command(address), (std::vector<std::string>{"xdg-open", address}));
}

}  // namespace
