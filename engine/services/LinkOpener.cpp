#include "engine/services/LinkOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<bool> launching{false};

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

#ifdef __EMSCRIPTEN__
// Opens `address` in a new tab of the browser, which learns nothing of the game's page.
// clang-format off
EM_JS(void, OpenInNewTab, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
});
// clang-format on
#else
// Sends `error` up the report pipe; the writer ends at once, so a failed write changes nothing.
void Report(int pipe, int error) {
    if (write(pipe, &error, sizeof error) < 0) {
        return;
    }
}

/// Starts `command` detached: a child starts the program in a grandchild and ends at once, so
/// that the game waits for nothing and leaves no zombie behind. Whether the program started
/// comes back through a close-on-exec pipe: a successful exec closes the grandchild's end
/// unwritten, a failed one (or a failed fork in the child) writes the errno first. Returns 0
/// when the program started, the errno otherwise.
int Launch(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            Report(report[1], errno);
            _exit(127);
        }
        if (grandchild < 0) {
            Report(report[1], errno);
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The end of the pipe comes as soon as the grandchild's exec succeeded or it wrote why not.
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    const int readError = errno;
    close(report[0]);
    if (got < 0) {
        return readError;
    }
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}
#endif

}  // namespace

void LinkOpener::SetLaunching(bool value) {
    launching = value;
}

bool LinkOpener::IsLaunching() {
    return launching;
}

bool LinkOpener::IsWebAddress(const std::string& address) {
    std::size_t hostStart = 0;
    if (StartsWithNoCase(address, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(address, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    // Rejects spaces, control characters and DEL; bytes from 0x80 up pass.
    const bool clean = std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    return clean && address.size() > hostStart && address[hostStart] != '/';
}

std::vector<std::string> LinkOpener::Command(const std::string& address) {
    return {"xdg-open", address};
}

bool LinkOpener::Open(const std::string& address) {
    if (address.size() > kLongestAddress) {
        Log::Warning("Refused to open an address of " + std::to_string(address.size()) +
                     " bytes (at most " + std::to_string(kLongestAddress) +
                     " open): " + address.substr(0, 80) + "...");
        return false;
    }
    if (!IsWebAddress(address)) {
        Log::Warning("Refused to open \"" + address + "\": only http and https addresses open");
        return false;
    }
    if (!launching) {
        Log::Info("Open URL: " + address);
        return true;
    }
#ifdef __EMSCRIPTEN__
    OpenInNewTab(address.c_str());
    return true;
#else
    const std::vector<std::string> command = Command(address);
    if (const int error = Launch(command); error != 0) {
        Log::Error("Could not open " + address + ": the URL handler " + command.front() +
                   " did not start (" + std::generic_category().message(error) + ")");
        return false;
    }
    return true;
#endif
}

}  // namespace engine
