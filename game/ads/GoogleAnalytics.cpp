/*
 * Builds analytics hits as URL queries and sends each with an HTTP GET, or logs it when no
 * endpoint is set. Prepare gathers what the hits share, such as the tracking id, device id and
 * screen size, and runs once, from Start or from the first hit. LogScreen and LogEvent check the
 * player's off switch, call Prepare, build the query and pass it to Send. Whether a web client
 * exists is what decides between sending and logging.
 */
#include "game/ads/GoogleAnalytics.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/scene/JsonReader.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/DeviceId.h"
#include "engine/services/HttpUrl.h"
#include "engine/settings/Settings.h"
#include "game/ads/AdIds.h"

namespace game {
namespace {

constexpr const char* kDeploymentFile = "analytics.json";
constexpr const char* kOffKey = "analyticsOff";

/// A positive whole number of the deployment file.
int PositiveInt(const engine::JsonValue& value) {
    const int number = value.Int();
    // Zero is refused along with negative numbers, which also keeps the later casts to std::size_t
    // from turning a negative limit into a huge one.
    if (number <= 0) {
        value.Fail("expected a positive integer, found " + value.Text());
    }
    return number;
}

/// Whether `endpoint` can have "/collect?<hit>" appended and still send the hit there.
bool IsPlainEndpoint(const std::string& endpoint) {
    return std::none_of(endpoint.begin(), endpoint.end(), [](char c) {
        // Where char is signed, a byte such as 0xC3 would be -61 and count as a control character;
        // as unsigned it is 195 and passes.
        const auto u = static_cast<unsigned char>(c);
        return c == '?' || c == '#' || u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

void GoogleAnalytics::Awake() {
    if (instance_) {
        engine::World::Current().Destroy(gameObject());
        // Leaves before instance_ is assigned, so the first component stays the one that callers
        // reach.
        return;
    }
    engine::SceneManager::Current().DontDestroyOnLoad(gameObject());
    instance_ = this;
}

void GoogleAnalytics::Start() {
    Prepare();
}

void GoogleAnalytics::Prepare() {
    if (prepared_) {
        return;
    }
    // Set before the work, so a deployment file that fails to read is not read again at every hit.
    prepared_ = true;
    engine::World& world = engine::World::Current();
    bundleID = "1";
    appName = "1";
    appVersion = KORAVELLE_APP_VERSION;
    const engine::Vec2 size = world.System<engine::Screen>().Size();
    // Taken once and cut to whole numbers: 1920 by 1080 gives "1920x1080", and a later resize does
    // not change it.
    screenRes_ =
        std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
    // The device id is kept in the folder of the settings file.
    clientID_ = engine::LoadOrCreateDeviceId(world.Settings().FilePath().parent_path());
    // The ads settings' tracking id, whatever becomes of the deployment file below.
    propertyID = AdIds::Current().propertyID;
    // Must come after the line above, because the file may replace the tracking id, and before the
    // client is made, because it fills endpoint_ and http_.
    ReadDeployment();
    if (!endpoint_.empty()) {
        client_ = std::make_unique<engine::HttpClient>(http_);
    }
}

void GoogleAnalytics::ReadDeployment() {
    const std::filesystem::path file =
        engine::World::Current().Options().contentFolder / kDeploymentFile;
    // With an error code the check does not throw. A check that fails counts as a missing file,
    // and hits are then only logged, without an error.
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        return;
    }
    // Values are collected here and reach the members only after the whole file has been read, so
    // a bad "queueLimit" also discards an endpoint that was already accepted.
    struct Deployment {
        std::string endpoint;
        std::string property;
        engine::HttpClientOptions http;
    };
    auto read = engine::ReadJsonFile<Deployment>(file, [](const engine::JsonValue& root) {
        root.ExpectObject();
        root.CheckKeys({"endpoint", "propertyID", "connectTimeoutMs", "totalTimeoutMs",
                        "queueLimit", "mostInFlight"});
        Deployment d;
        if (root.Has("endpoint")) {
            d.endpoint = root["endpoint"].String();
            // An empty endpoint is allowed and means logging only. The comparison is
            // case-sensitive, so the scheme must be in lower case.
            if (!d.endpoint.empty() && !d.endpoint.starts_with("http://") &&
                !d.endpoint.starts_with("https://")) {
                root["endpoint"].Fail("expected an http:// or https:// address, found " +
                                      root["endpoint"].Text());
            }
            // "/collect?<hit>" is appended: a query or a fragment here would swallow it.
            if (!IsPlainEndpoint(d.endpoint)) {
                root["endpoint"].Fail(
                    "expected a scheme and host without a query (\"?\"), a fragment (\"#\"), "
                    "spaces or control characters, found " +
                    root["endpoint"].Text());
            }
            // The path added later begins with its own slash, so an endpoint ending in "//" loses
            // both here and the address keeps just one.
            while (d.endpoint.ends_with('/')) {
                d.endpoint.pop_back();
            }
        }
        if (root.Has("propertyID")) {
            d.property = root["propertyID"].String();
        }
        // A limit the file leaves out keeps the default of HttpClientOptions; this holds for all
        // four.
        if (root.Has("connectTimeoutMs")) {
            d.http.connectTimeout =
                std::chrono::milliseconds(PositiveInt(root["connectTimeoutMs"]));
        }
        if (root.Has("totalTimeoutMs")) {
            d.http.totalTimeout = std::chrono::milliseconds(PositiveInt(root["totalTimeoutMs"]));
        }
        if (root.Has("queueLimit")) {
            d.http.queueLimit = static_cast<std::size_t>(PositiveInt(root["queueLimit"]));
        }
        if (root.Has("mostInFlight")) {
            d.http.mostInFlight = static_cast<std::size_t>(PositiveInt(root["mostInFlight"]));
        }
        return d;
    });
    // Returning here leaves endpoint_ empty, so no client is made, and propertyID stays the one
    // from the ads settings.
    if (auto* error = std::get_if<std::string>(&read)) {
        engine::Log::Error("Analytics: " + *error + "; hits are only logged");
        return;
    }
    Deployment& deployment = std::get<Deployment>(read);
    endpoint_ = std::move(deployment.endpoint);
    // The tracking id is the ads settings' unless this file names another.
    if (!deployment.property.empty()) {
        propertyID = std::move(deployment.property);
    }
    http_ = deployment.http;
}

bool GoogleAnalytics::AnalyticsOff() {
    return engine::World::Current().Settings().GetInt(kOffKey) != 0;
}

void GoogleAnalytics::SetAnalyticsOff(bool off) {
    engine::World::Current().Settings().SetInt(kOffKey, off ? 1 : 0);
}

void GoogleAnalytics::LogScreen(const std::string& title) {
    // Tested before anything else, so a hit that is switched off is neither counted nor
    // remembered.
    if (AnalyticsOff()) {
        return;
    }
    Prepare();
    Send(ScreenViewHit(title));
    // Dropping the oldest title first keeps the list at 16: the 17th title pushes out the first.
    // Titles are remembered even when the hit was only logged.
    if (recent_.size() == kRememberedTitles) {
        recent_.erase(recent_.begin());
    }
    recent_.push_back(title);
}

void GoogleAnalytics::LogEvent(const std::string& titleCat, const std::string& titleAction) {
    if (AnalyticsOff()) {
        return;
    }
    Prepare();
    // Events raise the sent count but are not added to the remembered titles.
    Send(EventHit(titleCat, titleAction));
}

// Add escapes its value, which the tracking id needs because it can come from a file. `type` is
// written with AddRaw and is one of the two literals passed below.
engine::HttpQuery GoogleAnalytics::HitStart(const char* type) const {
    engine::HttpQuery query;
    query.AddRaw("v", "1")
        .AddRaw("ul", "en-us")
        .AddRaw("t", type)
        .AddRaw("sr", screenRes_)
        .Add("an", appName)
        .AddRaw("a", "448166238")
        .Add("tid", propertyID)
        .AddRaw("aid", bundleID)
        .Add("cid", clientID_)
        .AddRaw("_u", ".sB")
        .AddRaw("av", appVersion)
        .AddRaw("_v", "ma1b3");
    return query;
}

// Changes the query it is given, so it must be called once, after the parts specific to the hit.
std::string GoogleAnalytics::HitEnd(engine::HttpQuery& query) {
    query.AddRaw("qt", "2500").AddRaw("z", "185");
    return query.Text();
}

// Being const, it cannot call Prepare: used before Start or a first hit, it gives a query without
// the device id and screen size.
std::string GoogleAnalytics::ScreenViewHit(const std::string& title) const {
    engine::HttpQuery query = HitStart("appview");
    query.Add("cd", title);
    return HitEnd(query);
}

std::string GoogleAnalytics::EventHit(const std::string& titleCat,
                                      const std::string& titleAction) const {
    engine::HttpQuery query = HitStart("event");
    query.Add("ec", titleCat).Add("ea", titleAction);
    return HitEnd(query);
}

void GoogleAnalytics::Send(const std::string& query) {
    // Counted before the branch, so logged hits count as well as those handed to the client.
    ++sentCount_;
    if (client_) {
        client_->Get(endpoint_ + "/collect?" + query);
    } else {
        engine::Log::Info("Analytics: no collection endpoint is set; not sent: /collect?" + query);
    }
}

namespace {
// The four registered fields are overwritten by Prepare, so values given to them earlier do not
// reach a hit sent through LogScreen.
const bool kRegistered = engine::RegisterType<GoogleAnalytics, engine::Behaviour>(
    "GoogleAnalytics", [](engine::TypeBuilder<GoogleAnalytics>& t) {
        t.Field("propertyID", &GoogleAnalytics::propertyID)
            .Field("bundleID", &GoogleAnalytics::bundleID)
            .Field("appName", &GoogleAnalytics::appName)
            .Field("appVersion", &GoogleAnalytics::appVersion)
            .Method("LogScreen", &GoogleAnalytics::LogScreen);
    });
}  // namespace

}  // namespace game
