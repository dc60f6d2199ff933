// The browser's HttpClient: the same interface as the desktop one, each GET sent with the
// page's fetch. fetch never blocks the page, so no worker thread is needed; a request's end
// comes back to the main thread as a call of koravelle_http_done.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"

namespace engine {
namespace {

enum class Outcome { Answered = 0, Failed = 1, TimedOut = 2 };

// The clients alive, by id, each with what ends one of its requests: a request that ends after
// its client is gone finds none.
std::map<int, std::function<void(Outcome)>>& Clients() {
    static std::map<int, std::function<void(Outcome)>> clients;
    return clients;
}

// Sends a GET of `url` for client `client`; its end calls koravelle_http_done(client, outcome).
// The request is sent without credentials and its answer is not read ("no-cors"), redirects
// are not followed, and it is aborted after `totalMs`.
// clang-format off
EM_JS(void, FetchUrl, (int client, const char* url, int totalMs), {
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() =>
                                  {
                                      timedOut = true;
                                      controller.abort();
                                  },
                             totalMs);
    const done = (outcome) => {
        clearTimeout(timer);
        _koravelle_http_done(client, outcome);
    };
    fetch(UTF8ToString(url), {
        mode : "no-cors",
        credentials : "omit",
        redirect : "manual",
        cache : "no-store",
        signal : controller.signal
    })
        .then(() => done(0), () => done(timedOut ? 2 : 1));
});
// clang-format on

bool IsHttpAddress(const std::string& url) {
    auto starts = [&url](const char* prefix) {
        const std::string p(prefix);
        return url.size() > p.size() &&
               std::equal(p.begin(), p.end(), url.begin(), [](char a, char b) {
                   return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
               });
    };
    return starts("http://") || starts("https://");
}

class OnceWarning {
public:
    explicit OnceWarning(const char* what) : what_(what) {}
    void Report(const std::string& detail) {
        if (!logged_) {
            logged_ = true;
            Log::Warning(std::string("HTTP: ") + what_ + " (" + detail +
                         "); further ones are counted, not logged");
        }
    }

private:
    const char* what_;
    bool logged_ = false;
};

}  // namespace

struct HttpClient::Shared {
    explicit Shared(HttpClientOptions chosen) : options(chosen) {
        options.mostInFlight = std::max<std::size_t>(options.mostInFlight, 1);
        options.queueLimit = std::max<std::size_t>(options.queueLimit, 1);
    }

    void StartWaiting();
    void Finished(Outcome outcome);

    HttpClientOptions options;
    int id = 0;
    std::deque<std::string> queue;
    std::size_t inFlight = 0;
    HttpStats stats;
    OnceWarning failureWarning{"a request failed"};
    OnceWarning timeoutWarning{"a request timed out"};
    OnceWarning dropWarning{"the request queue is full, so the oldest request was dropped"};
};

void HttpClient::Shared::StartWaiting() {
    while (!queue.empty() && inFlight < options.mostInFlight) {
        const std::string url = std::move(queue.front());
        queue.pop_front();
        if (!IsHttpAddress(url)) {
            failureWarning.Report("only http and https addresses are fetched: " + url);
            ++stats.failed;
            continue;
        }
        ++inFlight;
        FetchUrl(id, url.c_str(), static_cast<int>(options.totalTimeout.count()));
    }
}

void HttpClient::Shared::Finished(Outcome outcome) {
    --inFlight;
    switch (outcome) {
        case Outcome::Answered:
            ++stats.answered;
            break;
        case Outcome::TimedOut:
            ++stats.timedOut;
            timeoutWarning.Report("no answer within " +
                                  std::to_string(options.totalTimeout.count()) + " ms");
            break;
        case Outcome::Failed:
            ++stats.failed;
            failureWarning.Report("refused or unreachable");
            break;
    }
    StartWaiting();
}

HttpClient::HttpClient(HttpClientOptions options) : shared_(std::make_unique<Shared>(options)) {
    static int lastId = 0;
    shared_->id = ++lastId;
    Clients()[shared_->id] = [shared = shared_.get()](Outcome outcome) {
        shared->Finished(outcome);
    };
}

HttpClient::~HttpClient() {
    // The page goes on after the client: what is still queued or on its way is let go.
    shared_->stats.abandoned += shared_->queue.size() + shared_->inFlight;
    Clients().erase(shared_->id);
}

void HttpClient::Get(std::string url) {
    Shared& s = *shared_;
    ++s.stats.requested;
    if (s.queue.size() >= s.options.queueLimit) {
        s.queue.pop_front();
        ++s.stats.dropped;
        s.dropWarning.Report("limit " + std::to_string(s.options.queueLimit));
    }
    s.queue.push_back(std::move(url));
    s.StartWaiting();
}

HttpStats HttpClient::Stats() const {
    return shared_->stats;
}

bool HttpClient::Flush(std::chrono::milliseconds /*limit*/) const {
    // Answers arrive only between frames, when the page has the thread: waiting here would
    // wait for nothing. True when everything handed over has already ended.
    return shared_->queue.empty() && shared_->inFlight == 0;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void koravelle_http_done(int client, int outcome) {
    auto& clients = engine::Clients();
    if (const auto found = clients.find(client); found != clients.end()) {
        found->second(static_cast<engine::Outcome>(outcome));
    }
}
