#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/serialization/AtomicFile.h"

namespace engine {

/// The persistent integer key-value store that players' progress lives in.
///
/// Kept in `settings.json` (a JSON object of key -> integer) inside one folder. The file is read
/// once, by the constructor; every change is handed at once to a writer thread of the store,
/// which writes the whole store atomically: a crash or a full disk leaves either the old file or
/// the new one, never a torn one. The frame that makes a change never waits for the disk; Flush()
/// waits for what has been handed over, and the destructor flushes. Changes made while a write is
/// under way go out together in the next one. A failed write is logged as an error (once for each
/// new reason) on the main thread, at the next call into the store after it, and the value is
/// kept in memory (the next change tries again). A damaged file is renamed aside to
/// `settings.json.damaged` (then `.damaged.1`,
/// `.damaged.2`, ...; a kept file is never overwritten), a warning names both paths, and the store
/// starts empty; a file larger than kMostFileBytes counts as damaged and is not read. Something
/// the store cannot read in the file's place (no read permission, a folder, a named pipe, a
/// device) is left where it is: the store starts empty and saves nothing this session, so that it
/// never replaces what may be the player's progress. Temporary files that a
/// save interrupted by a crash left beside the file are removed when the store opens.
///
/// Used from the main thread only. One store per folder: two stores on the same folder do not
/// see each other's changes.
class Settings {
public:
    /// The largest settings file that is read (1 MiB): thousands of times what the game's few
    /// keys take.
    static constexpr std::uint64_t kMostFileBytes = std::uint64_t{1} << 20;

    /// Reads `folder`/settings.json if it exists. The folder is created on the first write.
    explicit Settings(std::filesystem::path folder);
    /// Waits for the last change to be written.
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// `$XDG_DATA_HOME/koravelle`, else `$HOME/.local/share/koravelle`, else `./koravelle-data`.
    /// Unset, empty or relative variables are skipped.
    static std::filesystem::path DefaultFolder();

    /// The stored value, or 0 when the key is missing.
    int GetInt(std::string_view key) const;
    /// The stored value, or `fallback` when the key is missing.
    int GetInt(std::string_view key, int fallback) const;
    bool HasKey(std::string_view key) const;
    /// Stores the value and hands the store to the writer; returns without waiting for it.
    void SetInt(std::string_view key, int value);
    /// Removes the key and hands the store to the writer; a missing key changes nothing.
    void DeleteKey(std::string_view key);
    /// Removes every key and hands the (now empty) store to the writer.
    void DeleteAll();
    /// Blocks until every change made so far is written (or its write has failed), then reports
    /// the outcome as SaveProblem() does. For moments that must not lose a change to a crash.
    void Flush();
    std::filesystem::path FilePath() const;
    /// Why changes are not reaching the file, in words for the player ("Progress cannot be
    /// saved: ..."); empty while every change is saved. Set when the file could not be read or a
    /// save failed; a later save that succeeds clears it. Takes in the writes finished since the
    /// last call without waiting for one under way.
    const std::string& SaveProblem();

private:
    void RemoveStaleTemporaries();
    void Load();
    void KeepAside(std::string_view reason);
    /// Leaves an unreadable file in place and turns saving off for the session.
    void RefuseFile(std::string_view reason);
    void Save();
    void WriterLoop();
    /// Writes the queued text as the file (with `lock` on mutex_, released while writing); the
    /// outcome is left for TakeOutcome. On the writer thread, or in Save where there is none.
    void WriteQueued(std::unique_lock<std::mutex>& lock);
    /// Applies the outcome of the writes finished so far (main thread).
    void TakeOutcome();
    void Report(const FileWriteFailure& failure);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    /// True while memory holds changes the file does not (a write failed).
    bool unsaved_ = false;
    /// True when the last write that finished failed: an unchanged value is then saved again.
    bool failed_ = false;
    /// False when the file in place could not be read or moved aside: writing would destroy it.
    bool writable_ = true;
    std::string saveProblem_;

    // ---- The writer thread; everything below is guarded by mutex_ ----
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::string> queued_;  ///< the newest store text not yet taken by the writer
    std::uint64_t handed_ = 0;           ///< changes handed to the writer
    std::uint64_t written_ = 0;          ///< the newest change whose write has finished
    std::optional<FileWriteFailure> outcome_;  ///< of the last write finished, until taken
    bool stopping_ = false;
    std::thread writer_;  ///< started by the first save
};

}  // namespace engine
