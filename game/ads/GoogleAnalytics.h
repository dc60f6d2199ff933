#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpUrl.h"

namespace game {

/// Sends analytics hits: one HTTP GET to the collection endpoint's /collect for each screen view
/// or event, fire and forget. One instance lives from the first scene that holds it to the end.
///
/// Where hits go is deployment data, read at start from `analytics.json` in the content folder:
/// "endpoint" (scheme and host, such as "https://collect.example", without a query or fragment;
/// empty or missing: hits are only written to the debug log), "propertyID" (a tracking id
/// other than the ads settings') and the web request limits "connectTimeoutMs",
/// "totalTimeoutMs", "queueLimit" and "mostInFlight". A broken file is reported with its place
/// and hits are then only logged.
///
/// The tracking id is taken from AdIds at start; only a file that is read and names a
/// non-empty "propertyID" replaces it. It is escaped in the hit like the titles are.
///
/// The player switches analytics off with the stored setting "analyticsOff" (1 = off; missing
/// or 0 = on), read at every hit: while it is set nothing is sent, logged or counted.
class GoogleAnalytics final : public engine::Behaviour {
public:
    /// How many of the latest titles are remembered; a run of any length keeps no more.
    static constexpr std::size_t kRememberedTitles = 16;

    static engine::Ref<GoogleAnalytics> instance() { return instance_; }

    /// Whether the player has switched analytics off: the stored "analyticsOff" is not 0.
    static bool AnalyticsOff();
    /// Stores the player's choice: 1 when `off`, 0 otherwise.
    static void SetAnalyticsOff(bool off);

    /// The tracking id: the ads settings', or the deployment file's when it names one.
    std::string propertyID;
    std::string bundleID;
    std::string appName;
    std::string appVersion;

    /// A second analytics component destroys its object; the first is kept across loads.
    void Awake() override;
    /// Reads the deployment settings, the screen size, the version and the device id.
    void Start() override;
    /// Sends one screen-view hit titled `title`.
    void LogScreen(const std::string& title);
    /// Sends one event hit with category `titleCat` and action `titleAction`.
    void LogEvent(const std::string& titleCat, const std::string& titleAction);

    /// The query of a screen-view hit (everything after "/collect?").
    std::string ScreenViewHit(const std::string& title) const;
    /// The query of an event hit.
    std::string EventHit(const std::string& titleCat, const std::string& titleAction) const;

    /// The latest screen titles sent, oldest first: at most kRememberedTitles.
    const std::vector<std::string>& sentTitles() const { return recent_; }
    /// Hits sent (or, without an endpoint, logged) since the component woke.
    std::uint64_t sentCount() const { return sentCount_; }
    /// The web client that hits go through; null while hits are only logged.
    const engine::HttpClient* Client() const { return client_.get(); }

private:
    /// Start's reading, done at the first hit instead when a hit comes before Start (a menu
    /// that logs its screen from its own Start may run first).
    void Prepare();
    void ReadDeployment();
    void Send(const std::string& query);
    /// The parts every hit begins with, from the protocol version to the library version.
    engine::HttpQuery HitStart(const char* type) const;
    /// Adds the parts every hit ends with and returns the whole query.
    static std::string HitEnd(engine::HttpQuery& query);

    static inline engine::Ref<GoogleAnalytics> instance_;
    std::string screenRes_;
    std::string clientID_;
    std::string endpoint_;
    engine::HttpClientOptions http_;
    std::unique_ptr<engine::HttpClient> client_;
    bool prepared_ = false;
    std::vector<std::string> recent_;
    std::uint64_t sentCount_ = 0;
};

}  // namespace game
