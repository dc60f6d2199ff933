#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

/// Writing a file so that a crash, a kill or a full disk at any moment leaves either the old file
/// or the whole new one, and the housekeeping around it, for every store of the player's data.
namespace engine {

/// What a failed write ran into: the system's error number and a description for the log.
struct FileWriteFailure {
    int error = 0;
    std::string what;

    bool Failed() const { return error != 0; }
};

/// Writes `bytes` to a new temporary file beside `target` (`<target>.tmp-XXXXXX`), flushes it to
/// disk, renames it over `target` and flushes the folder, so that readers see the old file or the
/// whole new one. The temporary file never outlives a failure; a crash may leave one, which
/// RemoveStaleTemporaries removes. `target`'s folder must exist.
FileWriteFailure ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

/// Removes the temporary files that writes of `target` cut short by a crash left in its folder
/// (regular files only), and returns the paths of those it removed.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& target);

/// Renames the damaged `file` to the first of `<file><suffix>`, `<file><suffix>.1`,
/// `<file><suffix>.2`, ... that does not exist (a dangling link counts as existing), so that
/// nothing written next replaces what it holds and no file kept earlier is overwritten; the path
/// it is kept as. When the rename fails, the file stays where it is and the error reads
/// "cannot be moved to '<kept>' (<the system's reason>)".
Result<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string_view suffix);

/// The path in single quotes, as the stores' log lines name files: 'path'.
std::string Quoted(const std::filesystem::path& path);

}  // namespace engine
