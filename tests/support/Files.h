#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

// Reading and writing whole files for the tests of the stores of the player's data.

namespace testing_support {

/// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes `bytes` as the whole file at `path`, making its folder first.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The names of the entries of `folder`, sorted.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// What may stand where the game expects one of its files, none of which a reader may wait on
/// or read whole.
enum class StandIn {
    /// A named pipe without a writer: opening it for reading waits for ever.
    NamedPipe,
    /// A link to /dev/zero: reading it never ends.
    LinkToDevice,
    /// A sparse file of 2 GiB (no disk space taken): reading it takes 2 GiB of memory.
    HugeFile,
};

inline constexpr std::uintmax_t kHugeFileBytes = std::uintmax_t{2} << 30;

inline const char* Name(StandIn standIn) {
    switch (standIn) {
        case StandIn::NamedPipe:
            return "a named pipe";
        case StandIn::LinkToDevice:
            return "a link to /dev/zero";
        case StandIn::HugeFile:
            return "a sparse file of 2 GiB";
    }
    return "";
}

/// Makes `standIn` at `path` (which must not exist), making its folder first.
inline void MakeStandIn(const std::filesystem::path& path, StandIn standIn) {
    std::filesystem::create_directories(path.parent_path());
    switch (standIn) {
        case StandIn::NamedPipe:
            ::mkfifo(path.c_str(), 0644);
            break;
        case StandIn::LinkToDevice:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case StandIn::HugeFile:
            std::ofstream(path, std::ios::binary) << "x";
            std::filesystem::resize_file(path, kHugeFileBytes);
            break;
    }
}

inline const std::vector<StandIn> kStandIns = {StandIn::NamedPipe, StandIn::LinkToDevice,
                                               StandIn::HugeFile};

}  // namespace testing_support
