#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

/// Reading a file whole, the one way every file the game reads is read: the player's stores
/// (save, settings, device id) and the content files alike.
namespace engine {

/// Why ReadWholeFile read nothing.
enum class FileReadProblem {
    /// Nothing stands at the path (a dangling link is not this, but CannotOpen).
    Missing,
    /// A folder, named pipe, socket or device stands there (itself or at the end of a link).
    NotRegular,
    /// The file is larger than the caller's limit.
    TooLarge,
    /// The file exists but cannot be opened (permissions, a loop of links, ...).
    CannotOpen,
    /// Reading it failed part way.
    ReadFailed,
    /// There was not enough memory for its bytes.
    OutOfMemory,
};

struct FileReadFailure {
    FileReadProblem problem = FileReadProblem::Missing;
    /// What went wrong, to follow the file's name: "cannot be opened", "not a regular file but
    /// a named pipe; it is not read", "too large: 2147483648 bytes, more than the 1048576 bytes
    /// (1 MiB) such a file may be; it is not read".
    std::string what;
};

/// The bytes of the regular file at `path` (links are followed to one), or why there are none.
///
/// Anything but a regular file is refused from its status, without being opened, so that a named
/// pipe never waits for a writer and a link to a device is never read. A file larger than
/// `mostBytes` is refused from its size before a byte is read; one that grows past it while being
/// read is refused too. Running out of memory is a failure like the others, never an exception.
/// `progress`, when given, gets the fraction read so far, from 0 to 1. Blocks the calling thread
/// for the read; any thread.
std::variant<std::string, FileReadFailure> ReadWholeFile(
    const std::filesystem::path& path, std::uint64_t mostBytes,
    const std::function<void(float)>& progress = {});

/// "1048576 bytes (1 MiB)", for messages that state a limit.
std::string ByteCount(std::uint64_t bytes);

}  // namespace engine
