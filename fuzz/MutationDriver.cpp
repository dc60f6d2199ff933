// A small stand-in for libFuzzer where it is not available (g++ builds): it mutates the seed
// files deterministically and hands every mutant to LLVMFuzzerTestOneInput. A crash, an abort
// or an input that runs longer than kMostSecondsPerInput saves the input and fails the run.
//
//   koravelle_fuzz_<reader> [--runs N] [--seconds S] [--seed K] [--crashes DIR] SEEDS...
//
// SEEDS are files or folders of files. Runs stop after N inputs or S seconds, whichever comes
// first (default: 1000 inputs).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"

// Defined by the reader that is linked in. main ignores the returned value, so a reader has to
// report a failure by crashing or aborting.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr unsigned kMostSecondsPerInput = 10;
// Bounds the mutants only; a seed's first, unchanged run keeps its full size.
constexpr std::size_t kMostInputSize = 1 << 20;

// The input being run and where a failure saves it, for the signal handlers, which may only
// make async-signal-safe calls.
const std::string* current = nullptr;
// A fixed array filled before the handlers are installed, so that a handler has no string to build
// and no memory to allocate.
char crashPath[4096] = {};

void SaveCurrent(const char* why) {
    // O_TRUNC matters when an earlier run left a longer file under the same name: its tail would
    // otherwise follow the new input.
    const int fd = open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0 && current != nullptr) {
        const ssize_t written = write(fd, current->data(), current->size());
        static_cast<void>(written);
        close(fd);
    }
    const char* parts[] = {"fuzz: ", why, "; the input is saved as ", crashPath, "\n"};
    for (const char* part : parts) {
        const ssize_t written = write(STDERR_FILENO, part, std::strlen(part));
        static_cast<void>(written);
    }
}

void OnCrash(int signal) {
    SaveCurrent(signal == SIGALRM ? "an input ran too long" : "an input crashed the reader");
    // Raising the signal with this handler still in place would lead back here. With the default
    // action restored, the process ends by the signal itself and its caller can tell a crash from
    // an ordinary exit.
    std::signal(signal, SIG_DFL);
    if (signal == SIGALRM) {
        // _exit skips the exit handlers and the flushing of streams, which may not run inside a
        // signal handler.
        _exit(1);
    }
    std::raise(signal);
}

// Binary mode keeps the bytes as they are, line ends included. A file that cannot be opened gives
// an empty string, which still counts as a seed.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the order of the paths as given. Folders are read one level deep, and a path that is
// neither a folder nor a regular file adds nothing.
std::vector<std::string> ReadSeeds(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> seeds;
    for (const std::filesystem::path& path : paths) {
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());  // the same order, so the same mutants
            for (const auto& file : files) {
                seeds.push_back(ReadFile(file));
            }
        } else if (std::filesystem::is_regular_file(path)) {
            seeds.push_back(ReadFile(path));
        }
    }
    return seeds;
}

// Pieces that reach the readers' edges: number ranges, nesting, strings, keys.
const char* const kTokens[] = {"1e400",
                               "-1e400",
                               "1e39",
                               "-1e39",
                               "18446744073709551616",
                               "-9223372036854775809",
                               "2147483648",
                               "0.5",
                               "-0",
                               "null",
                               "true",
                               "\"\"",
                               "\"\\u0000\"",
                               "[",
                               "]",
                               "{",
                               "}",
                               "[[[[[[[[[[[[[[[[",
                               "{\"a\":",
                               ",",
                               ":",
                               "\"",
                               "\"children\": [",
                               "\"components\": [",
                               "\"motion\": {\"blend\": \"F\", \"children\": [",
                               "1e20",
                               "NaN",
                               "\\",
                               "~1",
                               "/"};

// Makes one to four edits in place, each on the result of the one before. The upper bounds given
// to NextInt are exclusive, as their use as indices requires. seeds must not be empty, which main
// ensures before the first call.
void Mutate(std::string& input, const std::vector<std::string>& seeds, engine::Random& random) {
    const int edits = random.NextInt(1, 5);
    for (int i = 0; i < edits; ++i) {
        // Measured anew for each edit, because the previous one may have changed the length. It
        // keeps the position within the string, where erase, substr and insert do not throw; an
        // empty input gets position 0, which is valid for all three.
        const int size = static_cast<int>(input.size());
        const int at = size > 0 ? random.NextInt(0, size) : 0;
        switch (random.NextInt(0, 6)) {
            case 0:  // flip a bit
                if (size > 0) {
                    input[static_cast<size_t>(at)] ^= static_cast<char>(1 << random.NextInt(0, 8));
                }
                break;
            case 1:  // a random byte
                input.insert(input.begin() + at, static_cast<char>(random.NextInt(0, 256)));
                break;
            case 2:  // cut a stretch
                // Near the end fewer bytes are cut, since erase stops at the end of the string.
                input.erase(static_cast<size_t>(at), static_cast<size_t>(random.NextInt(1, 64)));
                break;
            case 3: {  // repeat a stretch, which deepens nesting when it holds brackets
                const std::string piece = input.substr(static_cast<size_t>(at),
                                                       static_cast<size_t>(random.NextInt(1, 64)));
                const int times = random.NextInt(1, 200);
                // The piece is a copy, so inserting it does not disturb its source. A piece "[1"
                // inserted three times before itself gives "[1[1[1[1". The size is tested before
                // each insertion, so the last one may pass the limit by less than a piece.
                for (int k = 0; k < times && input.size() < kMostInputSize; ++k) {
                    input.insert(static_cast<size_t>(at), piece);
                }
                break;
            }
            case 4: {  // a token
                const int count = static_cast<int>(std::size(kTokens));
                input.insert(static_cast<size_t>(at), kTokens[random.NextInt(0, count)]);
                break;
            }
            default: {  // splice a stretch of another seed
                const std::string& other =
                    seeds[static_cast<size_t>(random.NextInt(0, static_cast<int>(seeds.size())))];
                // An empty seed has no position to copy from, so this edit then changes nothing.
                if (!other.empty()) {
                    const int from = random.NextInt(0, static_cast<int>(other.size()));
                    input.insert(static_cast<size_t>(at),
                                 other.substr(static_cast<size_t>(from),
                                              static_cast<size_t>(random.NextInt(1, 256))));
                }
                break;
            }
        }
    }
    // Only the repeat edit watches the limit while it grows the input, so the final size is
    // enforced here for all of them.
    if (input.size() > kMostInputSize) {
        input.resize(kMostInputSize);
    }
}

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--runs N] [--seconds S] [--seed K] [--crashes DIR] SEEDS...\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // -1 stands for not given, which leaves 0 as a real limit: --runs 0 runs no input at all.
    long runs = -1;
    long seconds = -1;
    std::uint64_t seed = 1;
    std::filesystem::path crashes = ".";
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            runs = std::atol(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            seconds = std::atol(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--crashes" && hasValue) {
            // The increment steps over the value, so that it is not taken for a seed path on the
            // next round.
            crashes = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            // An option that comes last without its value also ends here, because the branches
            // above require one.
            return Usage(argv[0]);
        } else {
            paths.emplace_back(arg);
        }
    }
    // The default applies only when neither limit is given. With --seconds alone, runs stays
    // negative and the count is unlimited.
    if (runs < 0 && seconds < 0) {
        runs = 1000;
    }
    const std::vector<std::string> seeds = ReadSeeds(paths);
    if (seeds.empty()) {
        std::fprintf(stderr, "fuzz: no seed files\n");
        return Usage(argv[0]);
    }
    // Done up front because the handler's open creates the file but not its folder.
    std::filesystem::create_directories(crashes);
    const std::string program = std::filesystem::path(argv[0]).filename().string();
    const std::string saved = (crashes / ("crash-" + program + ".json")).string();
    // Has to come before the handlers are installed, since they read this path. A path too long
    // for the array is cut short but stays terminated.
    std::snprintf(crashPath, sizeof crashPath, "%s", saved.c_str());
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM}) {
        std::signal(signal, OnCrash);
    }

    // The same seed number with the same seed files in the same order gives the same sequence of
    // mutants, so a failure can be repeated.
    engine::Random random(seed);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    std::string input;
    // Points to the string object rather than its bytes, because the bytes may move when a
    // mutation makes the string grow. The object outlives the loop.
    current = &input;
    for (;; ++done) {
        if (runs >= 0 && done >= runs) {
            break;
        }
        if (seconds >= 0 &&
            std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds)) {
            break;
        }
        // The seeds themselves first, then mutants of them.
        input = seeds[static_cast<size_t>(done) % seeds.size()];
        if (done >= static_cast<long>(seeds.size())) {
            Mutate(input, seeds, random);
        }
        // Armed anew for each input and cancelled after it, so the limit covers a single call and
        // not the time spent on mutating.
        alarm(kMostSecondsPerInput);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        alarm(0);
    }
    // Reached only when every input returned, because the handlers end the process. done then
    // equals the number of inputs run.
    std::printf("fuzz: %ld inputs from %zu seeds, no crash\n", done, seeds.size());
    return 0;
}
