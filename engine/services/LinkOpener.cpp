/*
 * Opens web addresses in the desktop's browser. Open first checks the address with IsWebAddress,
 * then either logs it or, once SetLaunching has turned launching on, hands the words from Command
 * to Launch.
 */
#include "engine/services/LinkOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<bool> launching{false};

// Only the text is lowered, so `prefix` must be given in lower case. The size test comes first
// because std::equal would otherwise read past a short text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

/// Starts `command` detached: a child starts the program in a grandchild and ends at once, so
/// that the game waits for nothing and leaves no zombie behind.
bool Launch(const std::vector<std::string>& command) {
    // The pointers borrow the strings of `command`, and the null entry ends the list for execvp.
    // It is built before the fork, so the children need not allocate.
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        if (fork() == 0) {
            execvp(argv[0], argv.data());
        }
        // Also reached by the grandchild if execvp returns. _exit skips the exit handlers and
        // stream flushing inherited from the game.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return true;
}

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
    if (!IsWebAddress(address)) {
        Log::Warning("Refused to open \"" + address + "\": only http and https addresses open");
        return false;
    }
    // Logging alone counts as success, so callers get the same answer with launching off.
    if (!launching) {
        Log::Info("Open URL: " + address);
        return true;
    }
    if (!Launch(Command(address))) {
        Log::Error("Could not start the browser for " + address);
        return false;
    }
    return true;
}

}  // namespace engine
