/*
 * Checks which addresses LinkOpener accepts and how it hands them to the system's URL handler,
 * xdg-open. With launching off, an accepted address is just logged, which lets the filter be
 * tested without a browser. The launching tests switch it on through LaunchingFrom, which also
 * points PATH at a folder of the test's own, so the handler found there is either missing or a
 * script that reports its arguments.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/LinkOpener.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::LinkOpener;

class Links : public testing_support::WorldTest {};

TEST_F(Links, OnlyWebAddressesAreOpenedAndTestsOnlyLogThem) {
    // An assertion and not an expectation: going on with launching enabled would open the accepted
    // addresses below for real.
    ASSERT_FALSE(LinkOpener::IsLaunching()) << "tests must never start a browser";
    struct Case {
        std::string address;
        bool opened;
    };
    // The scheme is compared without regard to case, a host must follow the two slashes, and a
    // space or line break anywhere refuses the address. Local paths and other schemes are refused
    // even if the system has a handler for them.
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

TEST_F(Links, AnAddressLongerThanTheLimitIsRefusedUpFrontWithAShortLine) {
    // The fixed start is 23 bytes, so 2048 - 23 = 2025 letters bring the address exactly to the
    // limit, which is still accepted. One more letter makes the 2049 bytes of the warning.
    const std::string start = "https://example.org/?q=";
    const std::string longest =
        start + std::string(LinkOpener::kLongestAddress - start.size(), 'a');
    EXPECT_TRUE(LinkOpener::Open(longest));
    EXPECT_EQ(log->Count("Open URL: " + longest), 1);
    log->Clear();
    EXPECT_FALSE(LinkOpener::Open(longest + "a"));
    EXPECT_TRUE(log->Contains("Refused to open an address of 2049 bytes (at most 2048 open)",
                              engine::LogLevel::Warning));
    // The refusal gives the length and not the address, so an enormous address cannot flood the
    // log.
    EXPECT_FALSE(log->Contains(longest, engine::LogLevel::Warning));
    EXPECT_FALSE(log->Contains("Open URL", engine::LogLevel::Info));
}

/// Opens links for real with PATH holding `folder` alone, so that `folder` decides what the
/// URL handler is; both are undone at the end of the scope.
class LaunchingFrom {
public:
    explicit LaunchingFrom(const std::filesystem::path& folder) {
        // The value is copied before setenv runs, because the pointer from getenv may not survive
        // a change of the environment.
        if (const char* path = std::getenv("PATH")) {
            saved_ = path;
        }
        setenv("PATH", folder.c_str(), 1);
        LinkOpener::SetLaunching(true);
    }
    ~LaunchingFrom() {
        // Launching goes off first, so there is no moment when the real PATH is back and links
        // still open.
        LinkOpener::SetLaunching(false);
        if (saved_) {
            setenv("PATH", saved_->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    // A copy would restore PATH and switch launching off a second time, possibly while the
    // original is still in scope.
    LaunchingFrom(const LaunchingFrom&) = delete;
    LaunchingFrom& operator=(const LaunchingFrom&) = delete;

private:
    // Empty if PATH was not set at all, which is restored by unsetting it and differs from an
    // empty PATH.
    std::optional<std::string> saved_;
};

TEST_F(Links, AUrlHandlerThatCannotStartIsReportedWithTheAddressAndTheReason) {
    testing_support::TempFolder empty;
    const std::string address = "https://example.org/more-games";
    {
        LaunchingFrom launching(empty.path());
        EXPECT_FALSE(LinkOpener::Open(address));
    }
    EXPECT_TRUE(log->Contains("Could not open " + address +
                                  ": the URL handler xdg-open did not start (No such file or "
                                  "directory)",
                              engine::LogLevel::Error));
}

TEST_F(Links, AStartedUrlHandlerGetsTheAddressAsItsOneArgumentAndIsNotWaitedFor) {
    // The handler writes its argument count and arguments, then a newline, into a named pipe.
    // The test opens the pipe only after Open returned, and the handler cannot write before it
    // does: an Open that waited for the handler would never return.
    testing_support::TempFolder folder;
    const std::filesystem::path fifo = folder.path() / "arguments";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The script names its shell by full path and uses just printf and echo, which common shells
    // have built in, since PATH leads nowhere else. printf repeats its format for each argument,
    // so the count and the address each end in a bar.
    const std::filesystem::path handler = folder.Write(
        "xdg-open", "#!/bin/sh\n{ printf '%s|' \"$#\" \"$@\"; echo; } > '" + fifo.string() + "'\n");
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    // A shell would run the parts in $( ) and backquotes and split the line at the semicolon and
    // bar, so an unchanged address proves that none saw it.
    const std::string address = "https://example.org/?q=$(id)&r=`id`;x|y";
    {
        LaunchingFrom launching(folder.path());
        EXPECT_TRUE(LinkOpener::Open(address));
    }
    EXPECT_FALSE(log->Contains("Could not open", engine::LogLevel::Error));
    // Without O_NONBLOCK this open would wait for a writer, and hang if the handler had never
    // started. Opening the reading end is also what lets the script's own open go ahead.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string received;
    pollfd wait{reader, POLLIN, 0};
    // Bounded so that a handler that never writes fails the test instead of holding it.
    while (!received.ends_with('\n') && poll(&wait, 1, 20000) > 0) {
        char buffer[256];
        const ssize_t got = read(reader, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        received.append(buffer, static_cast<size_t>(got));
    }
    close(reader);
    EXPECT_EQ(received, "1|" + address + "|\n");
}

TEST_F(Links, TheAddressReachesTheUrlHandlerAsOneArgumentWithoutAShell) {
    const std::string address = "https://example.org/?q=$(id)&r=`id`;x|y";
    ASSERT_TRUE(LinkOpener::IsWebAddress(address));
    EXPECT_EQ(LinkOpener::Command(address), (std::vector<std::string>{"xdg-open", address}));
}

}  // namespace
