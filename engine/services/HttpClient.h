#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// How an HttpClient sends. Every limit is a setting so that a deployment (or a test) can pick
/// it; the defaults suit fire-and-forget hits from a game.
struct HttpClientOptions {
    /// Longest wait for the connection to be made.
    std::chrono::milliseconds connectTimeout{5000};
    /// Longest time one request may take, connection included.
    std::chrono::milliseconds totalTimeout{10000};
    /// Requests waiting to be sent; a new one beyond this drops the oldest waiting one.
    std::size_t queueLimit = 64;
    /// Requests on the wire at once.
    std::size_t mostInFlight = 4;
    /// How long the destructor lets waiting and running requests finish before abandoning them.
    std::chrono::milliseconds shutdownWait{1000};
};

/// What became of the requests handed to an HttpClient so far. Each request ends in exactly one
/// of answered, failed, timedOut, dropped or abandoned.
struct HttpStats {
    std::uint64_t requested = 0;  ///< Get calls
    std::uint64_t answered = 0;   ///< a response came back (its status is not looked at)
    std::uint64_t failed = 0;     ///< refused, unreachable, a broken answer, a bad address
    std::uint64_t timedOut = 0;   ///< the connect or total timeout ran out
    std::uint64_t dropped = 0;    ///< pushed out of a full queue by a newer request
    std::uint64_t abandoned = 0;  ///< still waiting or running when shutdown gave up
};

/// Fire-and-forget HTTP GET requests, sent on a worker thread of their own.
///
/// Get() only appends to a bounded queue and wakes the worker: the calling thread never waits
/// for the network, and no lock is held across any I/O. Responses, statuses and failures are
/// not reported to the caller; they are counted in Stats(), and the first failure, timeout and
/// drop of each kind are logged as warnings (later ones only counted), so an offline player's
/// log is not flooded. Only http and https addresses are fetched, and redirects are not
/// followed.
///
/// Get, Stats and Flush may be called from any thread.
///
/// In the browser the page's fetch sends each request instead (HttpClientWeb.cpp), with the same
/// limits and counts; answers arrive between frames, so Flush there only says whether everything
/// has ended, without waiting.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    /// Lets what is queued or running finish for at most shutdownWait, then abandons the rest.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues a GET of `url`; returns at once.
    void Get(std::string url);
    HttpStats Stats() const;
    /// Waits until nothing is queued or running, for at most `limit`; false when time ran out.
    bool Flush(std::chrono::milliseconds limit) const;

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace engine
