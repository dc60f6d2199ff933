#include "engine/settings/Settings.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/FileRead.h"
#include "engine/serialization/JsonReader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "settings.json";

/// Saving cannot work until the player changes the folder's permissions or mount.
bool IsReadOnlyError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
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
    RemoveStaleTemporaries();
    Load();
}

Settings::~Settings() {
    if (!writer_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
    TakeOutcome();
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
    TakeOutcome();
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Game code may set the same value every frame; that must not cost a disk write. A value
        // whose write failed is written again; one whose write is under way needs nothing more.
        if (it->second == value && !(unsaved_ && (failed_ || !writable_))) {
            return;
        }
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    Save();
}

void Settings::DeleteKey(std::string_view key) {
    TakeOutcome();
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    values_.erase(it);
    Save();
}

void Settings::DeleteAll() {
    TakeOutcome();
    values_.clear();
    Save();
}

std::filesystem::path Settings::FilePath() const {
    return file_;
}

void Settings::RemoveStaleTemporaries() {
    for (const fs::path& removed : engine::RemoveStaleTemporaries(file_)) {
        Log::Info("Settings: removed " + Quoted(removed) +
                  ", left behind by a save that was interrupted");
    }
}

void Settings::Load() {
    auto read = ReadWholeFile(file_, kMostFileBytes);
    if (auto* failure = std::get_if<FileReadFailure>(&read)) {
        switch (failure->problem) {
            case FileReadProblem::Missing:
                // The first run (a missing folder included), with nothing stored yet.
                return;
            case FileReadProblem::TooLarge:
                // Nothing the store writes comes near the limit: the file is damaged.
                KeepAside(failure->what);
                return;
            default:
                RefuseFile(failure->what);
                return;
        }
    }
    // The reason the file is damaged, when the text is JSON but not the store's shape.
    std::string damaged;
    std::map<std::string, int, std::less<>> values;
    const Result<void> parsed =
        ParseJson(std::get<std::string>(read), file_.string(), [&](const JsonValue& root) {
            if (!root.IsObject()) {
                damaged = "it is not a JSON object";
                return;
            }
            root.ForEachMember([&](const std::string& key, const JsonValue& value) {
                if (!damaged.empty()) {
                    return;
                }
                if (!value.IsInt()) {
                    damaged = "the value of \"" + key + "\" is not an integer between " +
                              std::to_string(INT_MIN) + " and " + std::to_string(INT_MAX);
                    return;
                }
                values.emplace(key, value.Int());
            });
        });
    if (!parsed) {
        KeepAside("it is not valid JSON");
        return;
    }
    if (!damaged.empty()) {
        KeepAside(damaged);
        return;
    }
    values_ = std::move(values);
}

void Settings::KeepAside(std::string_view reason) {
    const Result<fs::path> kept = engine::KeepAside(file_, ".damaged");
    if (!kept) {
        // Saving would replace the damaged file, which may still hold a player's progress.
        writable_ = false;
        saveProblem_ = "Progress cannot be saved: " + Quoted(file_) +
                       " is damaged and cannot be "
                       "moved aside";
        Log::Error("Settings: " + Quoted(file_) + " is damaged (" + std::string(reason) + ") and " +
                   kept.Error() +
                   "; starting with empty settings that will not be saved this session. Move "
                   "the file away to start afresh.");
        return;
    }
    Log::Warning("Settings: " + Quoted(file_) + " is damaged (" + std::string(reason) +
                 "); kept it as " + Quoted(kept.Value()) + " and started with empty settings");
}

void Settings::RefuseFile(std::string_view reason) {
    writable_ = false;
    saveProblem_ = "Progress cannot be saved: " + Quoted(file_) + " cannot be read";
    Log::Error("Settings: " + Quoted(file_) + " is left as it is (" + std::string(reason) +
               "); starting with empty settings that will not be saved this session, so that "
               "nothing replaces it. Make it a readable file, or move it away to start afresh.");
}

void Settings::Save() {
    unsaved_ = true;
    if (!writable_) {
        return;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        json[key] = value;
    }
    // A key that is not valid UTF-8 is written with replacement characters rather than
    // refusing to save every other key along with it.
    std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::unique_lock lock(mutex_);
    // A text still queued is older than this one, which holds all of it: it is never written.
    queued_ = std::move(text);
    ++handed_;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser page built without threads has no writer to hand it to: written here.
    WriteQueued(lock);
#else
    if (!writer_.joinable()) {
        writer_ = std::thread([this] { WriterLoop(); });
    }
    wake_.notify_one();
#endif
}

void Settings::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return queued_.has_value() || stopping_; });
        if (!queued_.has_value()) {
            return;  // stopping, with nothing left to write
        }
        WriteQueued(lock);
    }
}

void Settings::WriteQueued(std::unique_lock<std::mutex>& lock) {
    const std::string text = std::move(*queued_);
    queued_.reset();
    const std::uint64_t change = handed_;
    lock.unlock();
    FileWriteFailure failure;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        failure = {error.value(),
                   "cannot create the folder " + Quoted(folder_) + ": " + error.message()};
    } else {
        failure = ReplaceFileAtomically(file_, text);
    }
    lock.lock();
    written_ = change;
    outcome_ = std::move(failure);
    idle_.notify_all();
}

void Settings::Flush() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return written_ == handed_; });
    }
    TakeOutcome();
}

const std::string& Settings::SaveProblem() {
    TakeOutcome();
    return saveProblem_;
}

void Settings::TakeOutcome() {
    std::optional<FileWriteFailure> outcome;
    bool current = false;
    {
        const std::lock_guard lock(mutex_);
        outcome.swap(outcome_);
        current = written_ == handed_;
    }
    if (!outcome.has_value()) {
        return;
    }
    failed_ = outcome->Failed();
    if (!failed_ && current) {
        unsaved_ = false;
    }
    Report(*outcome);
}

void Settings::Report(const FileWriteFailure& failure) {
    if (!failure.Failed()) {
        if (!saveProblem_.empty()) {
            Log::Info("Settings: " + Quoted(file_) + " is saved again");
            saveProblem_.clear();
        }
        return;
    }
    const std::string problem =
        "Progress cannot be saved: " +
        (IsReadOnlyError(failure.error) ? folder_.string() + " is read-only" : failure.what);
    // Every change tries again, and every one would fail the same way: the player is told once.
    if (problem == saveProblem_) {
        return;
    }
    saveProblem_ = problem;
    Log::Error("Settings: cannot save " + Quoted(file_) + " (" + failure.what + "); " +
               (IsReadOnlyError(failure.error)
                    ? "the folder " + Quoted(folder_) + " is read-only, so "
                    : std::string()) +
               "progress made from now on is kept only until the game closes");
}

}  // namespace engine
