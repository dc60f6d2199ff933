#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// Opens web addresses in the system's browser. Only http and https addresses are opened; any
/// other scheme (files, custom handlers, commands) is refused with a warning, so that an
/// address from a settings or content file can never start another program. The browser is
/// started through the desktop's URL handler with an argument vector, never through a shell.
/// Until SetLaunching(true) (the desktop program calls it once its window is open) addresses
/// are written to the log instead: headless runs and tests start nothing.
class LinkOpener {
public:
    /// The longest address Open accepts, in bytes: longer than any store, developer-page or
    /// privacy link, and far below what the system allows for one argument of a program.
    static constexpr std::size_t kLongestAddress = 2048;

    static void SetLaunching(bool launching);
    static bool IsLaunching();

    /// True when `address` is an http or https address with a host and no spaces or control
    /// characters.
    static bool IsWebAddress(const std::string& address);
    /// The program and arguments that open `address`: the URL handler and the address as one
    /// argument of its own.
    static std::vector<std::string> Command(const std::string& address);
    /// Opens `address`, or logs it when not launching. False, with a warning, when the address
    /// is refused (not a web address, or longer than kLongestAddress); false, with an error
    /// naming the address and the reason, when the URL handler could not be started. The
    /// handler's start is waited for, the browser never is.
    static bool Open(const std::string& address);
};

}  // namespace engine
