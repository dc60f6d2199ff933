#pragma once

#include <csignal>
#include <functional>
#include <random>

#include <sys/resource.h>

// Faults for the tests of files that hold the player's data: a disk that fills up, and a writer
// killed at a random moment.

namespace testing_support {

/// Makes writes past `bytes` into any file fail with EFBIG, as on a full disk, until destroyed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

/// The saving loop of a child: saves one higher value after another, from its start value on,
/// and calls `saved(value)` once each value is saved.
using SavingLoop = std::function<void(const std::function<void(int)>& saved)>;

/// Forks a child that runs `loop`, lets it report between 1 and 12 saves (chosen by `random`),
/// then kills it with SIGKILL at whatever point of a save the signal lands. Returns the last value
/// the child reported saved, or `lastSaved` when it reported none; false in `killed` when the
/// child ended otherwise than by the signal.
int KillWhileSaving(std::mt19937& random, int lastSaved, const SavingLoop& loop, bool& killed);

}  // namespace testing_support
