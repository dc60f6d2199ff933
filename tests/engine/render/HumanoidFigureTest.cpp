/*
 * Asks for the list of coloured, placed parts that make up a humanoid and checks it by colour,
 * position and size. The fixture gives skin, hair, eyes, bottom, shoes and the renderer's clothes
 * a colour each, so the tests can pick out a group of parts by its colour alone. From there they
 * follow what changes the list: hair style, build, a worn outfit and standing in for another
 * character. The last two tests cover the fade near the camera and the error for a bad hair style
 * in a scene file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/animation/HumanoidRig.h"
#include "engine/animation/Outfit.h"
#include "engine/animation/ProceduralHumanoid.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::FigurePart;
using engine::Vec3;

// These six colours must stay different from one another and from the dress colours used below: a
// part's colour is the one clue to what it belongs to.
constexpr Color kSkin{0.9f, 0.7f, 0.6f, 1.0f};
constexpr Color kHair{0.1f, 0.1f, 0.1f, 1.0f};
constexpr Color kEyes{0.0f, 0.8f, 0.0f, 1.0f};
constexpr Color kBottom{0.0f, 0.0f, 0.9f, 1.0f};
constexpr Color kShoes{0.5f, 0.0f, 0.5f, 1.0f};
// This one is set on no component. It is handed to HumanoidFigure as the renderer's colour, so a
// part that has it fell back on the renderer.
constexpr Color kClothes{0.9f, 0.0f, 0.0f, 1.0f};

class HumanoidFigureTest : public testing_support::WorldTest {
protected:
    /// A character facing +Z at the origin, its top left to the renderer's colour.
    engine::ProceduralHumanoid& MakeCharacter(const std::string& hair = "Short",
                                              float build = 1.0f) {
        engine::GameObject& object = world().CreateObject("Character");
        auto& humanoid = object.AddComponent<engine::ProceduralHumanoid>();
        humanoid.skinColor = kSkin;
        humanoid.hairColor = kHair;
        humanoid.eyeColor = kEyes;
        humanoid.bottomColor = kBottom;
        humanoid.shoeColor = kShoes;
        humanoid.hairStyle = hair;
        // The top colour is left unset on purpose; the tests rely on the top taking the renderer's
        // colour.
        humanoid.build = build;
        return humanoid;
    }

    // Compares colours exactly, which works as long as the figure passes them on unchanged; a tint
    // or shading mixed into a part's colour would make these lists come back empty.
    static std::vector<FigurePart> OfColor(const std::vector<FigurePart>& parts, Color color) {
        std::vector<FigurePart> found;
        std::copy_if(parts.begin(), parts.end(), std::back_inserter(found),
                     [&](const FigurePart& part) { return part.color == color; });
        return found;
    }
    // The fourth column of the model matrix is its translation, so this is where the part's origin
    // sits in the world, not its top or bottom edge.
    static Vec3 At(const FigurePart& part) { return Vec3(part.model[3]); }
    // The length of the first column is the scale along the part's own X axis, and turning the
    // part does not change it.
    static float Width(const FigurePart& part) { return engine::Length(Vec3(part.model[0])); }
};

TEST_F(HumanoidFigureTest, EachPartOfTheBodyWearsItsOwnColourFromShoesToHair) {
    const auto& humanoid = MakeCharacter();
    const std::vector<FigurePart> parts = engine::HumanoidFigure(humanoid.gameObject(), kClothes);
    const auto shoes = OfColor(parts, kShoes);
    const auto bottom = OfColor(parts, kBottom);
    const auto top = OfColor(parts, kClothes);
    const auto eyes = OfColor(parts, kEyes);
    const auto hair = OfColor(parts, kHair);
    ASSERT_FALSE(shoes.empty());
    ASSERT_FALSE(bottom.empty());
    ASSERT_FALSE(top.empty()) << "a top without a colour of its own wears the renderer's";
    // The sizes are asserted, not just expected, because the checks below index eyes[0], eyes[1]
    // and hair[0].
    ASSERT_EQ(eyes.size(), 2u);
    ASSERT_EQ(hair.size(), 1u);
    for (const FigurePart& part : shoes) {
        EXPECT_LT(At(part).y, 0.2f);
    }
    // The height bands overlap on purpose, as bottom and top meet at the hips: a part at y 1.0
    // would be fine in either colour.
    for (const FigurePart& part : bottom) {
        EXPECT_GT(At(part).y, 0.1f);
        EXPECT_LT(At(part).y, 1.15f);
    }
    for (const FigurePart& part : top) {
        EXPECT_GT(At(part).y, 0.95f);
        EXPECT_LT(At(part).y, 1.6f);
    }
    // The eyes sit left and right of the face on the front of the head, below the hair.
    EXPECT_LT(At(eyes[0]).x * At(eyes[1]).x, 0.0f);
    for (const FigurePart& eye : eyes) {
        EXPECT_GT(At(eye).z, 0.05f);
        EXPECT_GT(At(eye).y, 1.55f);
        EXPECT_LT(At(eye).y, At(hair[0]).y);
    }
}

// Hair is counted as well as placed, because for "None" the loop over the hair has nothing to
// check and the count of 0 is the whole test.
TEST_F(HumanoidFigureTest, HairStylesDifferAndNeverCoverTheEyes) {
    struct Case {
        std::string style;
        size_t hairParts;
    };
    for (const Case& c : {Case{"None", 0}, Case{"Short", 1}, Case{"Long", 2}, Case{"Ponytail", 4},
                          Case{"Curly", 6}}) {
        SCOPED_TRACE(c.style);
        // Each round adds one more character at the same spot. The earlier ones do not disturb the
        // counts, since the figure is asked for by object.
        const auto& humanoid = MakeCharacter(c.style);
        const std::vector<FigurePart> parts = engine::HumanoidFigure(humanoid.gameObject());
        const auto hair = OfColor(parts, kHair);
        EXPECT_EQ(hair.size(), c.hairParts);
        const auto eyes = OfColor(parts, kEyes);
        ASSERT_EQ(eyes.size(), 2u);
        for (const FigurePart& part : hair) {
            // The front of each piece of hair stays behind the eyes.
            const float front = At(part).z + engine::Length(Vec3(part.model[2])) * 0.5f;
            // Half the length of the Z column is half the part's depth: a piece centred at z 0.02
            // and 0.1 deep has its front at 0.07, which must be less than the z of the eye.
            EXPECT_LT(front, At(eyes[0]).z);
        }
    }
}

TEST_F(HumanoidFigureTest, ABroaderBuildMakesTheBodyWiderAtTheSameHeight) {
    // Gives the width of the widest clothes part and the height of the highest part of any colour,
    // so one figure answers both questions: did the body widen, and did it stay as tall.
    auto widest = [&](float build) {
        const auto& humanoid = MakeCharacter("Short", build);
        float width = 0.0f;
        float top = 0.0f;
        for (const FigurePart& part : engine::HumanoidFigure(humanoid.gameObject(), kClothes)) {
            top = std::max(top, At(part).y);
            if (part.color == kClothes) {
                width = std::max(width, Width(part));
            }
        }
        return std::pair{width, top};
    };
    const auto [slim, slimTop] = widest(0.8f);
    const auto [broad, broadTop] = widest(1.3f);
    // The ratio is compared rather than the widths, so the test holds for any base width: 1.3 /
    // 0.8 is 1.625, and the widest part has to grow by that factor.
    EXPECT_NEAR(broad / slim, 1.3f / 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(slimTop, broadTop);
}

TEST_F(HumanoidFigureTest, AWornOutfitReplacesTheClothesUntilItIsTakenOff) {
    auto& humanoid = MakeCharacter();
    engine::GameObject& dressObject = world().CreateObject("Dress");
    // Switched off while it is filled in, so that the figure can first be counted in the
    // character's own clothes.
    dressObject.SetActive(false);
    auto& dress = dressObject.AddComponent<engine::Outfit>();
    dress.wearer = &humanoid;
    dress.topColor = Color(1.0f, 0.6f, 0.7f, 1.0f);
    dress.bottomColor = Color(0.95f, 0.4f, 0.6f, 1.0f);
    dress.dress = true;
    // The baseline for both counts below: two more parts with the dress on, and exactly this many
    // again once it is off.
    const size_t ownParts = engine::HumanoidFigure(humanoid.gameObject(), kClothes).size();

    dressObject.SetActive(true);
    std::vector<FigurePart> parts = engine::HumanoidFigure(humanoid.gameObject(), kClothes);
    EXPECT_TRUE(OfColor(parts, kClothes).empty());
    EXPECT_TRUE(OfColor(parts, kBottom).empty());
    EXPECT_FALSE(OfColor(parts, dress.topColor).empty());
    // The skirt adds its tiers over the hips; the legs below it show skin.
    const auto skirt = OfColor(parts, dress.bottomColor);
    // A net count: the dress recolours the parts it replaces and brings two more, so the total
    // grows by 2 whatever the body is made of.
    EXPECT_EQ(parts.size(), ownParts + 2);
    ASSERT_FALSE(skirt.empty());
    // The lowest skirt part by its centre. Skin below that height and above 0.2, where the shoes
    // end, can only be leg, which rules out the face and the hands higher up.
    const float skirtBottom =
        std::min_element(skirt.begin(), skirt.end(),
                         [](const auto& a, const auto& b) { return At(a).y < At(b).y; })
            ->model[3]
            .y;
    const auto skin = OfColor(parts, kSkin);
    EXPECT_TRUE(std::any_of(skin.begin(), skin.end(), [&](const FigurePart& part) {
        return At(part).y < skirtBottom && At(part).y > 0.2f;
    }));

    dressObject.SetActive(false);
    // The list is a snapshot, so it has to be asked for again after each change to the outfit.
    parts = engine::HumanoidFigure(humanoid.gameObject(), kClothes);
    EXPECT_TRUE(OfColor(parts, dress.bottomColor).empty());
    EXPECT_FALSE(OfColor(parts, kClothes).empty());
    EXPECT_EQ(parts.size(), ownParts);
}

TEST_F(HumanoidFigureTest, AStandInLooksLikeTheOneItStandsForOutfitIncludedWhileThatOneIsAway) {
    auto& player = MakeCharacter("Ponytail", 1.2f);
    engine::GameObject& dressObject = world().CreateObject("Dress");
    // As a child of the player the dress is switched off together with it, which is what the check
    // with the player away depends on.
    dressObject.transform().SetParent(&player.transform());
    auto& dress = dressObject.AddComponent<engine::Outfit>();
    dress.wearer = &player;
    dress.topColor = Color(1.0f, 0.6f, 0.7f, 1.0f);
    dress.bottomColor = Color(0.95f, 0.4f, 0.6f, 1.0f);
    dress.dress = true;
    engine::GameObject& riderObject = world().CreateObject("Rider");
    riderObject.SetActive(false);  // its rig is built for its height as it wakes
    riderObject.AddComponent<engine::ProceduralHumanoid>().height = 1.5f;
    riderObject.SetActive(true);
    // Turns a figure into a sorted list of colours, so that two figures match when they have the
    // same colours equally often, in whatever order the parts come. The colours are copied into
    // arrays because std::sort needs an ordering and a vector type has none.
    const auto colours = [](const std::vector<FigurePart>& parts) {
        std::vector<std::array<float, 4>> found;
        for (const FigurePart& part : parts) {
            found.push_back({part.color.x, part.color.y, part.color.z, part.color.w});
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    // Builds the figure anew at each call, so the same call shows the effect of every change made
    // to the player and the dress in between.
    const auto riderParts = [&] { return engine::HumanoidFigure(riderObject, kClothes); };
    // Has to be taken before looksLike is set; it proves that the later match is not simply two
    // characters that looked alike from the start.
    const auto own = colours(riderParts());
    riderObject.GetComponent<engine::ProceduralHumanoid>()->looksLike = &player;
    const auto wornByPlayer = colours(engine::HumanoidFigure(player.gameObject(), kClothes));
    EXPECT_NE(colours(riderParts()), own);
    EXPECT_EQ(colours(riderParts()), wornByPlayer) << "skin, hair, eyes, build and the dress";

    player.gameObject().SetActive(false);  // the player gets on the bicycle
    EXPECT_EQ(colours(riderParts()), wornByPlayer) << "the dress stays on while the player is away";
    player.gameObject().SetActive(true);
    // The player is active again by now, so what goes missing here is the dress taken off by its
    // own switch. That case has to differ from the dress being off because its wearer is away.
    dressObject.SetActive(false);
    EXPECT_TRUE(OfColor(riderParts(), dress.topColor).empty()) << "taken off, for both";
    EXPECT_FALSE(OfColor(riderParts(), kBottom).empty());
    const auto top = [](const std::vector<FigurePart>& parts) {
        float y = 0.0f;
        for (const FigurePart& part : parts) {
            y = std::max(y, At(part).y);
        }
        return y;
    };
    EXPECT_LT(top(riderParts()), top(engine::HumanoidFigure(player.gameObject())) - 0.2f)
        << "the stand-in keeps its own height";
}

TEST_F(HumanoidFigureTest, FadesOutAsTheCameraComesCloseToTheBody) {
    const auto& humanoid = MakeCharacter();
    const engine::GameObject& object = humanoid.gameObject();
    // Measures from the head bone of the posed rig instead of a fixed height, so the camera is at
    // distance 0 from the body whatever the character's proportions.
    const Vec3 head = engine::Avatar::Humanoid()
                          .FindBone(object.transform(), engine::HumanBodyBones::Head)
                          ->position();
    EXPECT_EQ(engine::NearCameraOpacity(object, head), 0.0f);
    EXPECT_EQ(engine::NearCameraOpacity(object, head + Vec3(0, 0, -3)), 1.0f);
    const float halfWay = (engine::kFadeNear + engine::kFadeFar) * 0.5f;
    // Midway between the two fade distances the opacity is one half, so the fade is gradual and
    // not a switch; at 0 and at 3 metres the ends are exactly 0 and 1.
    EXPECT_NEAR(engine::NearCameraOpacity(object, head + Vec3(0, 0, -halfWay)), 0.5f, 0.02f);
}

TEST_F(HumanoidFigureTest, AnUnknownHairStyleIsRejectedNamingTheFileAndThePlace) {
    data.Write("content/scenes/Barber.json", R"({"objects": [
        {"name": "Guest", "components": [{"type": "ProceduralHumanoid", "hairStyle": "Mohawk"}]}
    ]})");
    MakeWorld(data.path() / "content");
    world().Scenes().LoadScene("Barber");
    Step();
    // One bad value keeps the whole scene from loading, rather than giving the guest some default
    // hair. The single error has to say which file, which place in the JSON and which values are
    // allowed.
    EXPECT_EQ(world().Scenes().GetSceneByName("Barber"), nullptr);
    const std::vector<std::string> errors = log->Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Barber.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/objects/0/components/0/hairStyle"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(R"("None", "Short", "Long", "Ponytail", "Curly")"), std::string::npos)
        << errors[0];
}

}  // namespace
