/*
 * Drives the level selection screen through its buttons and shortcuts and checks paging, locking,
 * playing and going back. A test first calls OpenLevelSelection, which stores the unlocked level
 * before it walks through the splash and the menu, and then reaches the manager and the cards by
 * path. Levels count from 0 in code but from 1 in object names, and totallevels is the last index
 * rather than a count, so the loops include it. A started level ends in the small Game Play scene,
 * whose activities show which level was opened.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/services/AdsSdk.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GoogleAnalytics.h"
#include "game/menus/LevelSelectionManager.h"
#include "tests/game/menus/FrontEndScenes.h"
#include "tests/support/ShippedLevel.h"

namespace {

using game::PlayerPrefsManager;

class LevelSelection : public testing_support::FrontEndTest {
protected:
    // Looked up afresh on each call, so nothing is kept across a scene change. At throws once the
    // selection is unloaded, so call this only while that scene is up.
    game::LevelSelectionManager& Manager() {
        return *At("Level Selection", "Selection").GetComponent<game::LevelSelectionManager>();
    }
    // A wrong path throws in At instead of reading as hidden, so expecting false here also proves
    // that the object exists.
    bool Shown(const std::string& path) {
        return At("Level Selection", "Screen/" + path).activeSelf();
    }
    // Index 0 is the object "Level 1" and index 9 is "Level 10".
    engine::Button& Card(int level) {
        return *At("Level Selection", "Screen/Cards/Level " + std::to_string(level + 1))
                    .GetComponent<engine::Button>();
    }

    /// What the screen shows with card `level` in front and levels 0 to `unlocked` open.
    void ExpectShowing(int level, int unlocked) {
        SCOPED_TRACE("showing level " + std::to_string(level));
        EXPECT_EQ(Manager().ShownLevel(), level);
        EXPECT_EQ(PlayerPrefsManager::CurrentLevel(), level) << "the shown level is stored";
        for (int i = 0; i <= PlayerPrefsManager::totallevels; ++i) {
            const std::string n = std::to_string(i + 1);
            // With level 3 in front, card 4 and white marker 4 are on and purple marker 4 is off;
            // for the other numbers it is the reverse.
            EXPECT_EQ(Shown("Cards/Level " + n), i == level) << "card " << i;
            EXPECT_EQ(Shown("Markers/White " + n), i == level) << "white marker " << i;
            EXPECT_EQ(Shown("Markers/Purple " + n), i != level) << "purple marker " << i;
        }
        EXPECT_EQ(Shown("Left Button"), level > 0);
        EXPECT_EQ(Shown("Right Button"), level < PlayerPrefsManager::totallevels);
        // Play follows the lock, not the paging: with levels 0 to 3 open, card 3 can be played and
        // card 4 only looked at.
        EXPECT_EQ(Manager().Playbtn->interactable, level <= unlocked);
    }
};

TEST_F(LevelSelection, OpensOnTheFirstCardWithOnlyTheOpenLevelsPressable) {
    // Stored before opening, so that the 0 read back by ExpectShowing proves that the screen
    // starts at the first card and overwrites the old choice.
    PlayerPrefsManager::SetCurrentLevel(6);
    OpenLevelSelection(3);
    ExpectShowing(0, 3);
    for (int i = 0; i <= PlayerPrefsManager::totallevels; ++i) {
        // The hidden cards are checked too: with 3 unlocked, cards 0 to 3 are pressable and cards
        // 4 to 9 carry a lock.
        EXPECT_EQ(Card(i).interactable, i <= 3) << "card " << i;
        EXPECT_EQ(Card(i).gameObject().transform().Find("Lock")->gameObject().activeSelf(), i > 3)
            << "the lock over card " << i;
    }
    EXPECT_EQ(game::GoogleAnalytics::instance()->sentTitles().back(), "Level Selection");
}

TEST_F(LevelSelection, PagesToBothEndsAndBack) {
    OpenLevelSelection(3);
    // Paging goes past the last open level: cards 4 to 9 come to the front as well, with Play
    // disabled on them.
    for (int level = 1; level <= PlayerPrefsManager::totallevels; ++level) {
        ASSERT_TRUE(Manager().RightBtn->Click());
        ExpectShowing(level, 3);
    }
    EXPECT_FALSE(Manager().RightBtn->Click()) << "the last card has no way on";
    for (int level = PlayerPrefsManager::totallevels - 1; level >= 0; --level) {
        ASSERT_TRUE(Manager().LeftBtn->Click());
        ExpectShowing(level, 3);
    }
    EXPECT_FALSE(Manager().LeftBtn->Click()) << "the first card has no way back";
}

TEST_F(LevelSelection, PlayOnAnOpenCardStoresItsLevelAndOpensTheGame) {
    // Ads load at once, so the interstitial the facade asked for at start is ready.
    world().Settings().SetInt("AdsLatencyMs", 0);
    // The latency has to be stored before this walk, because the ad is requested during it. Levels
    // 0 to 5 are open, so five presses of Right end on the last open card.
    OpenLevelSelection(5);
    for (int i = 0; i < 5; ++i) {
        Manager().RightBtn->Click();
    }
    log->Clear();
    ASSERT_TRUE(Manager().Playbtn->Click());
    // Checked before any step, so the loading screen and the ad must both appear within the click
    // itself.
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_NE(engine::AdsSdk::Current().Showing(), nullptr) << "the interstitial shows";
    Step(2);
    EXPECT_EQ(Loaded("Level Selection"), nullptr);
    ASSERT_NE(Loaded("Game Play"), nullptr);
    EXPECT_EQ(PlayerPrefsManager::CurrentLevel(), 5);
    // Only activity 5 may be on, which shows that the stored level reached the game scene.
    for (int i = 0; i <= PlayerPrefsManager::totallevels; ++i) {
        EXPECT_EQ(gameplay.activity[static_cast<size_t>(i)]->gameObject().activeSelf(), i == 5)
            << "activity " << i;
    }
}

TEST_F(LevelSelection, ALockedCardCannotBePlayed) {
    OpenLevelSelection(0);
    ASSERT_TRUE(Manager().RightBtn->Click());
    EXPECT_FALSE(Card(1).Click());
    EXPECT_FALSE(Manager().Playbtn->Click());
    // Gives a load started by mistake the frames it needs to finish; without them the next check
    // could pass too early.
    Step(2);
    EXPECT_EQ(Loaded("Game Play"), nullptr);
    EXPECT_NE(Loaded("Level Selection"), nullptr);
}

TEST_F(LevelSelection, ACardWithoutALevelNeverStartsEvenWhenUnlocked) {
    OpenLevelSelection(PlayerPrefsManager::totallevels);
    // A selection whose last three cards have no level yet, as its scene file would set it up.
    const int made = 7;
    // This is a count, not an index: 7 means levels 0 to 6, so the highest playable level is 6.
    Manager().PlayableLevels = made;
    for (int i = made; i <= PlayerPrefsManager::totallevels; ++i) {
        Card(i).interactable = false;
    }
    EXPECT_EQ(Manager().HighestPlayableLevel(), made - 1);
    // Seven presses from card 0 lead to card 7, the first without a level. Every level is unlocked
    // here, so the lock cannot be what stops it.
    for (int i = 0; i < made; ++i) {
        ASSERT_TRUE(Manager().RightBtn->Click());
    }
    for (int level = made; level <= PlayerPrefsManager::totallevels; ++level) {
        SCOPED_TRACE("card " + std::to_string(level));
        ASSERT_EQ(Manager().ShownLevel(), level);
        EXPECT_FALSE(Manager().Playbtn->interactable);
        EXPECT_FALSE(Manager().Playbtn->Click());
        world().System<engine::PointerInput>().PressShortcut("Submit");
        EXPECT_FALSE(Card(level).Click());
        // A direct call goes past the button's interactable flag, so the manager itself has to
        // refuse.
        Manager().Play();  // as a designer's list might call it
        Step(2);
        EXPECT_EQ(Loaded("Game Play"), nullptr) << "nothing starts an empty level";
        EXPECT_FALSE(Shown("Loading"));
        // Card 9 has no way on, so the last round must not press Right.
        if (level < PlayerPrefsManager::totallevels) {
            ASSERT_TRUE(Manager().RightBtn->Click());
        }
    }
}

TEST_F(LevelSelection, EveryLevelOfTheGameHasAPlayableCardWithItsOwnTitleAndPicture) {
    const std::set<int> missions = testing_support::ShippedMissionLevels();
    // With an empty set the playable check in the loop would never run and the test would prove
    // nothing.
    ASSERT_FALSE(missions.empty());

    OpenLevelSelection(PlayerPrefsManager::totallevels);
    EXPECT_EQ(Manager().PlayableLevels, PlayerPrefsManager::totallevels + 1);
    std::set<std::string> titles;
    std::set<std::string> pictures;
    for (int level = 0; level <= PlayerPrefsManager::totallevels; ++level) {
        SCOPED_TRACE("card " + std::to_string(level));
        if (missions.contains(level)) {
            EXPECT_TRUE(Manager().IsPlayable(level));
        }
        engine::Transform& card = Card(level).transform();
        const std::string title =
            card.Find("Title")->gameObject().GetComponent<engine::Text>()->text;
        EXPECT_EQ(title.find("More To Come"), std::string::npos);
        titles.insert(title);
        const engine::Image& picture =
            *card.Find("Picture")->gameObject().GetComponent<engine::Image>();
        EXPECT_FALSE(picture.sprite.empty());
        pictures.insert(picture.sprite);
    }
    // Sets drop duplicates, so ten entries from ten cards mean that no two share a title. The 10
    // is written out here and below and has to change along with totallevels.
    EXPECT_EQ(titles.size(), 10u) << "every card has a title of its own";
    EXPECT_EQ(pictures.size(), 10u) << "every card has a picture of its own";
}

TEST_F(LevelSelection, BackReturnsToTheMainMenu) {
    OpenLevelSelection(0);
    world().System<engine::PointerInput>().PressShortcut("Cancel");
    Step(2);
    EXPECT_NE(Loaded("Main Menu"), nullptr);
    EXPECT_EQ(Loaded("Level Selection"), nullptr);
}

}  // namespace
