/*
 * Checks how the advertising settings are read, both from the content folder through Current() and
 * from a given path through Read(). A complete JSON text must load, and broken ones must be
 * refused with an error that names the file and the spot.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ads/AdIds.h"
#include "tests/support/TestWorld.h"

namespace {

using game::AdIds;

class AdSettings : public testing_support::WorldTest {};

const char* const kComplete = R"({"AdmobBannerId": "b", "AdmobNativeBannerId": "n",
  "AdmobInterstitialId": "i", "AdmobRewarded": "r", "KestroAdId": "k", "propertyID": "p",
  "MoreGamesURL": "https://m", "PrivacyURL": "https://p", "ApplicationId": "a",
  "GooglePlayAppLink": "https://g?id=", "AmazonAppLink": "https://z?p="})";

TEST_F(AdSettings, TheShippedFileGivesEverySetting) {
    world();  // the settings are read from the current world's content folder
    const AdIds::Settings& ids = AdIds::Current();
    for (const std::string* value :
         {&ids.AdmobBannerId, &ids.AdmobNativeBannerId, &ids.AdmobInterstitialId,
          &ids.AdmobRewarded, &ids.KestroAdId, &ids.propertyID, &ids.MoreGamesURL, &ids.PrivacyURL,
          &ids.ApplicationId, &ids.GooglePlayAppLink, &ids.AmazonAppLink}) {
        EXPECT_FALSE(value->empty());
    }
    // `kComplete` holds the same eleven keys as the fields listed above, so nothing is missing and
    // nothing is extra.
    const auto read = AdIds::Read(data.Write("ads.json", kComplete));
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value().AmazonAppLink, "https://z?p=");
}

TEST_F(AdSettings, ABrokenFileIsRefusedWithItsPlace) {
    struct Case {
        std::string text;
        std::string place;
    };
    // The extra-key case cuts the final brace off this text and appends another member with a new
    // brace, so the unknown key is its only defect.
    std::string complete = kComplete;
    const Case cases[] = {
        {"[1, 2]", ": /: expected an object"},
        {complete.substr(0, complete.size() - 1) + ", \"Extra\": \"x\"}", "/Extra"},
        {std::string(R"({"AdmobBannerId": 7})"), "/AdmobBannerId: expected a string"},
        {std::string(R"({"AdmobBannerId": "b"})"), "missing \"AdmobNativeBannerId\""},
        {std::string("{\"AdmobBannerId\": "), "ads.json"},
    };
    for (const Case& c : cases) {
        const auto path = data.Write("ads.json", c.text);
        const auto read = AdIds::Read(path);
        ASSERT_FALSE(read.Ok()) << c.text;
        const std::string& error = read.Error();
        // Both parts are looked for separately, so the wording between them is free to change. The
        // truncated text asks only for the file name as its place.
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
    }
}

}  // namespace
