#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a failed write ran into: the system's error number and a description for the log.
struct FileWriteResult {
    int error = 0;
    std::string what;

    bool failed() const { return error != 0; }
};

/// Writes `text` to a new temporary file next to `target`, makes it durable, then renames it
/// over `target`, so readers see either the old file or the whole new one. The temporary file
/// never outlives a failure (a crash may leave one, which RemoveStaleTemporaries removes).
FileWriteResult ReplaceFileAtomically(const std::filesystem::path& target, std::string_view text);

/// Removes the temporary files that an interrupted ReplaceFileAtomically of `folder`/`fileName`
/// left behind and returns their paths. A missing or unreadable folder has none.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder,
                                                          std::string_view fileName);

/// The first free name to keep a damaged `file` aside under: `file`.damaged, then
/// `file`.damaged.1, .damaged.2, ...; a kept file is never overwritten.
std::filesystem::path AsideName(const std::filesystem::path& file);

}  // namespace engine
