#include "engine/serialization/FileRead.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

/// What stands in a file's place when it is not a regular file.
const char* Kind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

FileReadFailure NotRegular(mode_t mode) {
    return {FileReadProblem::NotRegular,
            std::string("not a regular file but ") + Kind(mode) + "; it is not read"};
}

FileReadFailure TooLarge(std::uint64_t size, std::uint64_t mostBytes) {
    return {FileReadProblem::TooLarge, "too large: " + std::to_string(size) +
                                           " bytes, more than the " + ByteCount(mostBytes) +
                                           " such a file may be; it is not read"};
}

FileReadFailure CannotOpen(int error) {
    return {FileReadProblem::CannotOpen, std::string("cannot be opened: ") + std::strerror(error)};
}

/// Closes the descriptor when the read ends, whichever way.
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

}  // namespace

std::string ByteCount(std::uint64_t bytes) {
    constexpr std::uint64_t kKiB = 1024;
    std::string text = std::to_string(bytes) + " bytes";
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0) {
        text += " (" + std::to_string(bytes / (kKiB * kKiB)) + " MiB)";
    } else if (bytes >= kKiB && bytes % kKiB == 0) {
        text += " (" + std::to_string(bytes / kKiB) + " KiB)";
    }
    return text;
}

std::variant<std::string, FileReadFailure> ReadWholeFile(
    const fs::path& path, std::uint64_t mostBytes, const std::function<void(float)>& progress) {
    // The status first, so that a pipe or a device is refused without being opened: opening one
    // can wait (a pipe without a writer) or have effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        std::error_code ignored;
        // A folder on the way that is missing, or is a file, means there is no such file; a
        // dangling link is something in the file's place.
        if ((error == ENOENT || error == ENOTDIR) &&
            fs::symlink_status(path, ignored).type() == fs::file_type::not_found) {
            return FileReadFailure{FileReadProblem::Missing, "cannot be opened"};
        }
        return CannotOpen(error);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(info.st_mode);
    }
    if (static_cast<std::uint64_t>(info.st_size) > mostBytes) {
        return TooLarge(static_cast<std::uint64_t>(info.st_size), mostBytes);
    }
    // Non-blocking all the same, in case something else took the file's place since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return CannotOpen(errno);
    }
    const Descriptor closer{fd};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        return CannotOpen(error);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(info.st_mode);
    }
    const auto expected = static_cast<std::uint64_t>(info.st_size);
    if (expected > mostBytes) {
        return TooLarge(expected, mostBytes);
    }
    std::string bytes;
    try {
        bytes.reserve(static_cast<std::size_t>(expected));
        // Read to the end rather than to the size found above, which a writer may change; one
        // byte past the limit is enough to know that it has been passed.
        constexpr std::size_t kChunk = 16 * 1024;
        char chunk[kChunk];
        for (;;) {
            const std::uint64_t room = mostBytes + 1 - bytes.size();
            const ssize_t n =
                ::read(fd, chunk, static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, room)));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                const int error = errno;
                return FileReadFailure{FileReadProblem::ReadFailed,
                                       std::string("cannot be read: ") + std::strerror(error) +
                                           " (after " + std::to_string(bytes.size()) + " bytes)"};
            }
            if (n == 0) {
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(n));
            if (bytes.size() > mostBytes) {
                return FileReadFailure{FileReadProblem::TooLarge,
                                       "too large: it grew past the " + ByteCount(mostBytes) +
                                           " such a file may be while it was read; it is not read"};
            }
            if (progress && expected > 0) {
                progress(std::min(1.0f,
                                  static_cast<float>(bytes.size()) / static_cast<float>(expected)));
            }
        }
    } catch (const std::bad_alloc&) {
        return FileReadFailure{FileReadProblem::OutOfMemory,
                               "cannot be read: there is not enough memory for its " +
                                   std::to_string(expected) + " bytes"};
    }
    if (progress) {
        progress(1.0f);
    }
    return bytes;
}

}  // namespace engine
