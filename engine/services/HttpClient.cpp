#include "engine/services/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

/// How long the worker sleeps in one poll while nothing wakes it; only bounds how late it
/// notices that a shutdown's wait has run out.
constexpr std::chrono::milliseconds kLongestPoll{100};

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// Bodies are not looked at: they are read and thrown away.
std::size_t DiscardBody(char* /*data*/, std::size_t size, std::size_t count, void* /*user*/) {
    return size * count;
}

/// Logs the first occurrence of one kind of trouble; later ones are only counted.
class OnceWarning {
public:
    explicit OnceWarning(const char* what) : what_(what) {}
    void Report(const std::string& detail) {
        if (!logged_.exchange(true)) {
            Log::Warning(std::string("HTTP: ") + what_ + " (" + detail +
                         "); further ones are counted, not logged");
        }
    }

private:
    const char* what_;
    std::atomic<bool> logged_{false};
};

}  // namespace

struct HttpClient::Shared {
    explicit Shared(HttpClientOptions chosen) : options(chosen) {
        options.mostInFlight = std::max<std::size_t>(options.mostInFlight, 1);
        options.queueLimit = std::max<std::size_t>(options.queueLimit, 1);
        InitialiseCurlOnce();
        multi = curl_multi_init();
    }
    ~Shared() { curl_multi_cleanup(multi); }

    void Run();
    /// Moves what may start from the queue onto the wire.
    void StartWaiting(std::vector<CURL*>& running);
    void Start(const std::string& url, std::vector<CURL*>& running);
    /// Counts and releases the transfers that have ended.
    void CollectFinished(std::vector<CURL*>& running);
    /// True when the worker should end now (after abandoning what is left when the wait is up).
    bool ShutdownDone(std::vector<CURL*>& running);
    void Release(CURL* easy, std::vector<CURL*>& running);
    /// How long one poll may wait: until the shutdown's wait runs out, at most kLongestPoll.
    std::chrono::milliseconds PollTime() const {
        std::lock_guard lock(mutex);
        if (!stopping) {
            return kLongestPoll;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(giveUpAt - Clock::now());
        return std::clamp(left, std::chrono::milliseconds(0), kLongestPoll);
    }
    bool CanStartMore() const {
        std::lock_guard lock(mutex);
        return !queue.empty() && inFlight < options.mostInFlight;
    }
    /// Called with `mutex` held whenever the queue or the in-flight count shrinks.
    void NotifyIfSettled() {
        if (queue.empty() && inFlight == 0) {
            settled.notify_all();
        }
    }

    HttpClientOptions options;
    CURLM* multi = nullptr;

    mutable std::mutex mutex;
    mutable std::condition_variable settled;
    std::deque<std::string> queue;
    std::size_t inFlight = 0;
    bool stopping = false;
    Clock::time_point giveUpAt;
    HttpStats stats;

    OnceWarning failureWarning{"a request failed"};
    OnceWarning timeoutWarning{"a request timed out"};
    OnceWarning dropWarning{"the request queue is full, so the oldest request was dropped"};

    std::thread worker;
};

void HttpClient::Shared::Run() {
    std::vector<CURL*> running;
    for (;;) {
        StartWaiting(running);
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        CollectFinished(running);
        if (ShutdownDone(running)) {
            return;
        }
        if (CanStartMore()) {
            // A transfer just ended with requests waiting: a wake-up that came while the
            // worker was busy has already been used, so polling now would sit out its time.
            continue;
        }
        // curl_multi_wakeup from Get or the destructor ends the poll early.
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(PollTime().count()), nullptr);
    }
}

void HttpClient::Shared::StartWaiting(std::vector<CURL*>& running) {
    std::vector<std::string> starting;
    {
        std::lock_guard lock(mutex);
        while (!queue.empty() && inFlight < options.mostInFlight) {
            starting.push_back(std::move(queue.front()));
            queue.pop_front();
            ++inFlight;
        }
    }
    for (const std::string& url : starting) {
        Start(url, running);
    }
}

void HttpClient::Shared::Start(const std::string& url, std::vector<CURL*>& running) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        failureWarning.Report("cannot make a transfer");
        std::lock_guard lock(mutex);
        ++stats.failed;
        --inFlight;
        NotifyIfSettled();
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Only web addresses: a deployment setting must not be able to make the game read files or
    // talk another protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Signals would reach the game's threads; timeouts are kept by the multi handle instead.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_multi_add_handle(multi, easy);
    running.push_back(easy);
}

void HttpClient::Shared::CollectFinished(std::vector<CURL*>& running) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        const CURLcode result = message->data.result;
        CURL* easy = message->easy_handle;
        Release(easy, running);
        if (result == CURLE_OPERATION_TIMEDOUT) {
            timeoutWarning.Report(curl_easy_strerror(result));
        } else if (result != CURLE_OK) {
            failureWarning.Report(curl_easy_strerror(result));
        }
        std::lock_guard lock(mutex);
        if (result == CURLE_OK) {
            ++stats.answered;
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            ++stats.timedOut;
        } else {
            ++stats.failed;
        }
        --inFlight;
        NotifyIfSettled();
    }
}

bool HttpClient::Shared::ShutdownDone(std::vector<CURL*>& running) {
    std::size_t abandoned = 0;
    {
        std::lock_guard lock(mutex);
        if (!stopping) {
            return false;
        }
        if (queue.empty() && inFlight == 0) {
            return true;
        }
        if (Clock::now() < giveUpAt) {
            return false;
        }
        abandoned = queue.size() + inFlight;
        stats.abandoned += abandoned;
        queue.clear();
        inFlight = 0;
        NotifyIfSettled();
    }
    Log::Warning("HTTP: shutting down, abandoned " + std::to_string(abandoned) +
                 (abandoned == 1 ? " request" : " requests") + " still waiting or running");
    while (!running.empty()) {
        Release(running.back(), running);
    }
    return true;
}

void HttpClient::Shared::Release(CURL* easy, std::vector<CURL*>& running) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    running.erase(std::find(running.begin(), running.end(), easy));
}

HttpClient::HttpClient(HttpClientOptions options) : shared_(std::make_unique<Shared>(options)) {
    shared_->worker = std::thread([shared = shared_.get()] { shared->Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->giveUpAt = Clock::now() + shared_->options.shutdownWait;
    }
    curl_multi_wakeup(shared_->multi);
    shared_->worker.join();
}

void HttpClient::Get(std::string url) {
    bool dropped = false;
    bool wasEmpty = false;
    {
        std::lock_guard lock(shared_->mutex);
        ++shared_->stats.requested;
        wasEmpty = shared_->queue.empty();
        if (shared_->queue.size() == shared_->options.queueLimit) {
            shared_->queue.pop_front();
            ++shared_->stats.dropped;
            dropped = true;
        }
        shared_->queue.push_back(std::move(url));
    }
    if (dropped) {
        shared_->dropWarning.Report("at most " + std::to_string(shared_->options.queueLimit) +
                                    " wait");
    }
    // A queue that already held requests has woken the worker, which takes requests until
    // the queue is empty, so only the first of a burst pays for the wake-up.
    if (wasEmpty) {
        curl_multi_wakeup(shared_->multi);
    }
}

HttpStats HttpClient::Stats() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->stats;
}

bool HttpClient::Flush(std::chrono::milliseconds limit) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->settled.wait_for(
        lock, limit, [&] { return shared_->queue.empty() && shared_->inFlight == 0; });
}

}  // namespace engine
