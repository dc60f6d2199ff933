/*
 * Forks a child that saves in a loop and reports each saved value through a pipe, while the parent
 * reads a random number of reports, kills the child and returns the last value it read.
 */
#include "tests/support/FileFaults.h"

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

int KillWhileSaving(std::mt19937& random, int lastSaved, const SavingLoop& loop, bool& killed) {
    int reports[2];
    killed = false;
    if (::pipe(reports) != 0) {
        return lastSaved;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reports[0]);
        loop([&](int value) {
            // An int is far below PIPE_BUF, so the pipe takes it whole and the kill cannot leave
            // half a report.
            if (::write(reports[1], &value, sizeof value) != sizeof value) {
                std::_Exit(1);
            }
        });
        // _Exit skips the exit handlers and stream buffers copied from the test process.
        std::_Exit(1);
    }
    ::close(reports[1]);
    const int wanted = std::uniform_int_distribution<int>(1, 12)(random);
    int value = 0;
    for (int got = 0; got < wanted && ::read(reports[0], &value, sizeof value) == sizeof value;
         ++got) {
        lastSaved = value;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reports written before the signal landed count as saved too.
    while (::read(reports[0], &value, sizeof value) == sizeof value) {
        lastSaved = value;
    }
    ::close(reports[0]);
    killed = WIFSIGNALED(status);
    return lastSaved;
}

}  // namespace testing_support
