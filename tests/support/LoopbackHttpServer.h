#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

/// A small HTTP server on 127.0.0.1 at a port the system picks, for tests and benchmarks of web
/// requests. It takes one connection at a time, records each request line
/// ("GET /collect?v=1 HTTP/1.1") and answers 200 with an empty body, or, made with
/// Mode::Hold, keeps the connection open without a word until Release() is called.
class LoopbackHttpServer {
public:
    enum class Mode { Answer, Hold };

    explicit LoopbackHttpServer(Mode mode = Mode::Answer);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// "http://127.0.0.1:<port>".
    std::string Address() const;
    /// The request lines received so far, in order.
    std::vector<std::string> Requests() const;
    /// The request targets alone ("/collect?v=1"), in order.
    std::vector<std::string> Targets() const;
    /// Waits until `count` requests have arrived, for at most `limit`.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const;
    /// A held server answers the request it holds and every later one.
    void Release();

    /// The address of a loopback port that nothing listens on, so connections are refused.
    static std::string RefusingAddress();

private:
    void Serve();
    void Handle(int connection);

    Mode mode_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};  // a pipe whose write end ends the serving thread's waits
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> requests_;
    bool released_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace testing_support
