#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchLookPad.h"
#include "game/core/GameManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;
using Rect = engine::RectTransform::Rect;

// The shipped HUD on foot, on the bicycle and in the car, laid out on the screens of phones and
// monitors: nothing a player reads or presses lies over anything else, and all of it is on the
// screen.
class HudLayout : public testing_support::ShippedLevelTest {
protected:
    struct Widget {
        std::string name;
        Rect rect;
    };

    /// What the HUD shows now that a finger presses or an eye reads, beside the panels that
    /// come over it: the buttons on the HUD itself and the touch controls and the map in its
    /// groups (the look pad is the open ground between them), with the action button, the ride
    /// clock and the notice that progress cannot be saved, which come and go during play, taken
    /// as shown.
    std::vector<Widget> Shown(Vec2 screen) {
        std::vector<const engine::Transform*> holders;
        for (const char* path :
             {"HUD", "HUD/Controls", "HUD/Cycle Controls", "HUD/Car Controls", "HUD/Indicators"}) {
            holders.push_back(&FindShipped(path).transform());
        }
        std::vector<Widget> widgets;
        for (const auto& object : ShippedScene().Objects()) {
            if (!object->activeInHierarchy() ||
                std::find(holders.begin(), holders.end(), object->transform().parent()) ==
                    holders.end()) {
                continue;
            }
            const bool control = object->GetComponent<engine::TouchControl>() != nullptr &&
                                 object->GetComponent<engine::TouchLookPad>() == nullptr;
            if (!control && object->GetComponent<engine::Button>() == nullptr &&
                object->GetComponent<engine::NavigationOverlay>() == nullptr &&
                object->name() != "Ride Timer" && object->name() != "SaveNotice") {
                continue;
            }
            const Rect rect = object->GetComponent<engine::RectTransform>()->ScreenRect(screen);
            if (rect.max.x > rect.min.x && rect.max.y > rect.min.y) {  // not closed to nothing
                widgets.push_back({object->name(), rect});
            }
        }
        return widgets;
    }
};

TEST_F(HudLayout, NoWidgetOfAnyModeLiesOverAnotherOnWidePhonesMonitorsOrTablets) {
    OpenTestEnvironment(2);
    FindShipped("HUD/ActionButton").SetActive(true);
    FindShipped("HUD/Ride Timer").SetActive(true);
    FindShipped("HUD/SaveNotice").SetActive(true);
    struct Mode {
        const char* name;
        void (*enter)(game::GameManager&);
        void (*leave)(game::GameManager&);
        /// One of the mode's own controls, to be sure the mode's HUD is what was laid out.
        const char* control;
    };
    const Mode modes[] = {
        {"on foot", [](game::GameManager&) {}, [](game::GameManager&) {}, "Joystick"},
        {"on the bicycle", [](game::GameManager& m) { m.Bicycle(true); },
         [](game::GameManager& m) { m.Bicycle(false); }, "Get Off"},
        {"in the car", [](game::GameManager& m) { m.Car(true); },
         [](game::GameManager& m) { m.Car(false); }, "Get Out"},
    };
    const Vec2 screens[] = {{1280, 720}, {1920, 1080},  // 16:9
                            {1560, 720}, {2340, 1080},  // 19.5:9 phones on their side
                            {960, 720},  {1024, 768}};  // 4:3
    game::GameManager& manager = *game::GameManager::Instance();
    for (const Mode& mode : modes) {
        mode.enter(manager);
        Step();
        for (const Vec2 screen : screens) {
            SCOPED_TRACE(std::string(mode.name) + " at " + std::to_string(int(screen.x)) + "x" +
                         std::to_string(int(screen.y)));
            const std::vector<Widget> widgets = Shown(screen);
            ASSERT_TRUE(std::any_of(widgets.begin(), widgets.end(),
                                    [&](const Widget& w) { return w.name == mode.control; }));
            for (size_t i = 0; i < widgets.size(); ++i) {
                const Rect& r = widgets[i].rect;
                EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x &&
                            r.max.y <= screen.y)
                    << widgets[i].name << " reaches off the screen";
                for (size_t j = i + 1; j < widgets.size(); ++j) {
                    EXPECT_FALSE(r.Overlaps(widgets[j].rect))
                        << widgets[i].name << " overlaps " << widgets[j].name;
                }
            }
        }
        mode.leave(manager);
        Step();
    }
}

}  // namespace
