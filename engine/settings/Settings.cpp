#include "engine/settings/Settings.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "settings.json";

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

/// Writes `text` to a new temporary file next to `target`, makes it durable, then renames it
/// over `target`, so readers see either the old file or the whole new one. Returns an empty
/// string on success, else what failed. The temporary file never outlives a failure.
std::string ReplaceFileAtomically(const fs::path& target, std::string_view text) {
    std::string pattern = target.string() + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot create a temporary file: ") + std::strerror(errno);
    }
    auto fail = [&](const char* what, int error) {
        ::unlink(name.data());
        return std::string(what) + ": " + std::strerror(error);
    };
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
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
        return fail("cannot replace the settings file", errno);
    }
    // The new file is complete either way; syncing the folder only makes the rename itself
    // survive a power cut, and there is nothing better to do if that fails.
    const int folderFd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

/// The path from the environment variable `name` joined with `rest`, or empty when the
/// variable is unset, empty or relative.
fs::path FromEnvironment(const char* name, const fs::path& rest) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || !fs::path(value).is_absolute()) {
        return {};
    }
    return fs::path(value) / rest;
}

}  // namespace

Settings::Settings(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / kFileName) {
    Load();
}

std::filesystem::path Settings::DefaultFolder() {
    if (fs::path path = FromEnvironment("XDG_DATA_HOME", "koravelle"); !path.empty()) {
        return path;
    }
    if (fs::path path = FromEnvironment("HOME", ".local/share/koravelle"); !path.empty()) {
        return path;
    }
    return fs::path(".") / "koravelle-data";
}

int Settings::GetInt(std::string_view key) const {
    return GetInt(key, 0);
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Settings::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Settings::SetInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Game code may set the same value every frame; that must not cost a disk write.
        if (it->second == value && !unsaved_) {
            return;
        }
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    Save();
}

void Settings::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    values_.erase(it);
    Save();
}

void Settings::DeleteAll() {
    values_.clear();
    Save();
}

std::filesystem::path Settings::FilePath() const {
    return file_;
}

void Settings::Load() {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file_, error);
    if (status.type() == fs::file_type::not_found) {
        return;
    }
    if (error) {
        Log::Warning("Settings: cannot check " + Quoted(file_) + " (" + error.message() +
                     "); starting with empty settings");
        return;
    }

    std::ifstream in(file_, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        KeepAside("it cannot be read");
        return;
    }
    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        KeepAside("it is not valid JSON");
        return;
    }
    if (!json.is_object()) {
        KeepAside("it is not a JSON object");
        return;
    }
    std::map<std::string, int, std::less<>> values;
    for (const auto& [key, value] : json.items()) {
        const bool inRange = value.is_number_unsigned()
                                 ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                 : value.is_number_integer() &&
                                       value.get<std::int64_t>() >= INT_MIN &&
                                       value.get<std::int64_t>() <= INT_MAX;
        if (!inRange) {
            KeepAside("the value of \"" + key + "\" is not an integer between " +
                      std::to_string(INT_MIN) + " and " + std::to_string(INT_MAX));
            return;
        }
        values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
    }
    values_ = std::move(values);
}

void Settings::KeepAside(std::string_view reason) {
    fs::path kept;
    for (int index = 0;; ++index) {
        kept = file_;
        kept += index == 0 ? ".damaged" : ".damaged." + std::to_string(index);
        std::error_code ignored;
        // symlink_status, so that a dangling link is taken as an existing kept file too.
        if (fs::symlink_status(kept, ignored).type() == fs::file_type::not_found) {
            break;
        }
    }
    std::error_code error;
    fs::rename(file_, kept, error);
    if (error) {
        // Saving would replace the damaged file, which may still hold a player's progress.
        writable_ = false;
        Log::Error("Settings: " + Quoted(file_) + " is damaged (" + std::string(reason) +
                   ") and cannot be moved to " + Quoted(kept) + " (" + error.message() +
                   "); starting with empty settings that will not be saved this session. Move "
                   "the file away to start afresh.");
        return;
    }
    Log::Warning("Settings: " + Quoted(file_) + " is damaged (" + std::string(reason) +
                 "); kept it as " + Quoted(kept) + " and started with empty settings");
}

void Settings::Save() {
    unsaved_ = true;
    if (!writable_) {
        return;
    }
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        Log::Error("Settings: cannot create the folder " + Quoted(folder_) + " (" +
                   error.message() + "); the change is kept only until the game closes");
        return;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        json[key] = value;
    }
    // A key that is not valid UTF-8 is written with replacement characters rather than
    // refusing to save every other key along with it.
    const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string failure = ReplaceFileAtomically(file_, text + "\n");
    if (!failure.empty()) {
        Log::Error("Settings: cannot save " + Quoted(file_) + " (" + failure +
                   "); the change is kept only until the game closes");
        return;
    }
    unsaved_ = false;
}

}  // namespace engine
