#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Receives every line written to the debug log. Sinks are called on the thread that wrote the
/// line, under the log's lock, so a sink never sees two lines at once.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// Writes "[warning] text" lines to standard error.
class ConsoleSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

/// Appends lines to a file; the file is opened once and flushed after every line.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void Write(LogLevel level, std::string_view message) override;

private:
    std::FILE* file_ = nullptr;
};

/// Keeps every line in memory, for tests that check what was logged and in which order.
class CaptureSink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view message) override;
    std::vector<Line> Lines() const;
    /// The texts alone, in order.
    std::vector<std::string> Texts() const;
    /// Texts of the given level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    /// Number of lines whose text equals `text` exactly.
    int Count(std::string_view text) const;
    /// True when some line of the level contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

/// The one debug log of the process. Lines are delivered to every attached sink. Safe to call
/// from any thread (scene files are read off the main thread and may report errors).
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Drops every sink, the console one included.
    static void ClearSinks();
    /// Lines below this level are dropped before they reach any sink.
    static void SetMinimumLevel(LogLevel level);
};

std::string_view ToString(LogLevel level);

}  // namespace engine
