#include "engine/serialization/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporarySuffix = ".tmp-";
/// The number of characters that mkostemp puts in place of its XXXXXX.
constexpr std::size_t kTemporaryUniquePart = 6;

FileWriteFailure Failure(std::string_view what, int error) {
    return {error, std::string(what) + ": " + std::strerror(error)};
}

/// True for a name that ReplaceFileAtomically gives its temporary files for `fileName`.
bool IsTemporaryName(std::string_view name, std::string_view fileName) {
    if (!name.starts_with(fileName) ||
        !name.substr(fileName.size()).starts_with(kTemporarySuffix)) {
        return false;
    }
    const std::string_view unique = name.substr(fileName.size() + kTemporarySuffix.size());
    return unique.size() == kTemporaryUniquePart &&
           std::all_of(unique.begin(), unique.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

/// The first of `<file><suffix>`, `<file><suffix>.1`, `<file><suffix>.2`, ... that does not
/// exist (a dangling link counts as existing).
fs::path FreeAsidePath(const fs::path& file, std::string_view suffix) {
    for (int index = 0;; ++index) {
        fs::path kept = file;
        kept += std::string(suffix) + (index == 0 ? "" : "." + std::to_string(index));
        std::error_code ignored;
        // symlink_status, so that a dangling link is taken as an existing kept file too.
        if (fs::symlink_status(kept, ignored).type() == fs::file_type::not_found) {
            return kept;
        }
    }
}

#ifdef __EMSCRIPTEN__
// The page keeps its files in memory and stores them in the browser's IndexedDB when asked: a
// replaced file asks at once, so that a reload of the page finds it (see app/web/pre.js).
// clang-format off
EM_JS(void, PersistPageFiles, (), {
    if (Module.koravellePersist) {
        Module.koravellePersist();
    }
});
// clang-format on
#endif

}  // namespace

FileWriteFailure ReplaceFileAtomically(const fs::path& target, std::string_view bytes) {
    std::string pattern =
        target.string() + std::string(kTemporarySuffix) + std::string(kTemporaryUniquePart, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return Failure("cannot create a temporary file", errno);
    }
    auto fail = [&](const char* what, int error) {
        ::unlink(name.data());
        return Failure(what, error);
    };
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A zero-length write without an error still means the disk took nothing.
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail("cannot write the temporary file", error);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("cannot flush the temporary file to disk", error);
    }
    if (::close(fd) != 0) {
        return fail("cannot close the temporary file", errno);
    }
    if (::rename(name.data(), target.c_str()) != 0) {
        const int error = errno;
        return fail(("cannot replace " + target.filename().string()).c_str(), error);
    }
    // The new file is complete either way; syncing the folder only makes the rename itself
    // survive a power cut, and there is nothing better to do if that fails.
    const int folderFd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
#ifdef __EMSCRIPTEN__
    PersistPageFiles();
#endif
    return {};
}

std::vector<fs::path> RemoveStaleTemporaries(const fs::path& target) {
    std::vector<fs::path> removed;
    const std::string fileName = target.filename().string();
    // Without a folder (the first run) the loop does not start; a folder that cannot be listed
    // ends it: neither can have anything to remove.
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code ignored;
        if (!IsTemporaryName(entry.path().filename().string(), fileName) ||
            entry.symlink_status(ignored).type() != fs::file_type::regular) {
            continue;
        }
        if (fs::remove(entry.path(), ignored)) {
            removed.push_back(entry.path());
        }
    }
    return removed;
}

Result<fs::path> KeepAside(const fs::path& file, std::string_view suffix) {
    fs::path kept = FreeAsidePath(file, suffix);
    std::error_code error;
    fs::rename(file, kept, error);
    if (error) {
        return Error("cannot be moved to " + Quoted(kept) + " (" + error.message() + ")");
    }
    return kept;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace engine
