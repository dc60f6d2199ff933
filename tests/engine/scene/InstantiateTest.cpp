/*
 * Checks that copying a GameObject tree under a new parent carries over its settings, children and
 * component fields, and that references are redirected only when they point inside the tree. A
 * probe component records its Speed on waking, which exposes the order of field writing and Awake.
 * A single test builds an original with inner and outer references, copies it once while inactive
 * and once while active, and compares each copy with its source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::Near;
using testing_support::WorldTest;

// Notes what its fields held when it woke, so a test sees whether the copy woke before or after
// its fields were written.
class CopyProbe final : public engine::Behaviour {
public:
    float Speed = 1.0f;
    engine::Ref<GameObject> Partner;
    engine::Ref<CopyProbe> Peer;
    std::vector<engine::Ref<engine::Transform>> Points;
    // Stays at -1 until Awake runs, a value no test gives to Speed, so a probe that never woke is
    // told apart from one that woke too early with the default of 1.
    float speedWhenAwake = -1.0f;

    void Awake() override { speedWhenAwake = Speed; }
};

// Registers the fields the test expects to be copied. speedWhenAwake is left out, as it is a
// record made by each instance in its own Awake.
const bool kRegistered = engine::RegisterType<CopyProbe, engine::Behaviour>(
    "CopyProbe", [](engine::TypeBuilder<CopyProbe>& t) {
        t.Field("Speed", &CopyProbe::Speed)
            .Field("Partner", &CopyProbe::Partner)
            .Field("Peer", &CopyProbe::Peer)
            .Field("Points", &CopyProbe::Points);
    });

class Instantiate : public WorldTest {};

TEST_F(Instantiate, CopiesATreeWithItsFieldsAndPointsItsInnerReferencesAtTheCopy) {
    engine::Scene& scene = world().CreateScene("Copies");
    GameObject& outside = scene.CreateObject("Outside");
    GameObject& original = scene.CreateObject("Original");
    // Inactive before the probe is added, so the first copy is inactive too and its waking can be
    // triggered by hand further down.
    original.SetActive(false);
    original.SetTag("Effect");
    original.SetLayer(5);
    original.transform().SetPosition({4, 5, 6});
    original.transform().SetLocalScale(Vec3(2.0f));
    GameObject& child = scene.CreateObject("Child");
    child.transform().SetParent(&original.transform(), false);
    child.transform().SetLocalPosition({0, 1, 0});
    GameObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    hidden.transform().SetParent(&original.transform(), false);

    auto& probe = original.AddComponent<CopyProbe>();
    probe.Speed = 7.0f;
    probe.Partner = &outside;
    auto& childProbe = child.AddComponent<CopyProbe>();
    // Disabled so that the copy's enabled flag has something other than the default to carry over.
    childProbe.SetEnabled(false);
    probe.Peer = &childProbe;
    // One reference into the tree and one out of it, in the same list, so each element has to be
    // judged separately.
    probe.Points = {&child.transform(), &outside.transform()};

    GameObject& parent = scene.CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& copy = engine::Instantiate(original, parent.transform());

    EXPECT_EQ(copy.name(), "Original");
    EXPECT_EQ(copy.tag(), "Effect");
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_FALSE(copy.activeSelf()) << "the copy is as active as the original";
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    // The local position (4, 5, 6) is kept under a parent at (10, 0, 0), giving 14, 5, 6. Keeping
    // the world position instead would give 4, 5, 6.
    EXPECT_TRUE(Near(copy.transform().position(), {14, 5, 6})) << "the original's local placement";
    EXPECT_TRUE(Near(copy.transform().localScale(), Vec3(2.0f)));
    ASSERT_EQ(copy.transform().childCount(), 2);
    // Relies on the copy keeping the order in which the children were parented: Child first, then
    // Hidden.
    GameObject& childCopy = copy.transform().GetChild(0)->gameObject();
    EXPECT_TRUE(childCopy.activeSelf());
    EXPECT_FALSE(copy.transform().GetChild(1)->gameObject().activeSelf());

    auto* copied = copy.GetComponent<CopyProbe>();
    auto* childCopied = childCopy.GetComponent<CopyProbe>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(childCopied, nullptr);
    EXPECT_EQ(copied->Speed, 7.0f);
    EXPECT_FALSE(childCopied->enabled());
    EXPECT_EQ(copied->Partner.Get(), &outside) << "a reference out of the tree is kept";
    EXPECT_EQ(copied->Peer.Get(), childCopied) << "one into the tree names the copy";
    ASSERT_EQ(copied->Points.size(), 2u);
    EXPECT_EQ(copied->Points[0].Get(), &childCopy.transform());
    EXPECT_EQ(copied->Points[1].Get(), &outside.transform());
    EXPECT_EQ(probe.Peer.Get(), &childProbe) << "the original is untouched";

    // The first copy wakes only now, after its fields were filled; a reading of 1 would mean it
    // had woken during the copying.
    copy.SetActive(true);
    EXPECT_EQ(copied->speedWhenAwake, 7.0f);

    // Copied active into a running scene, it wakes at once, with its fields already written.
    original.SetActive(true);
    // Changed after the original was activated, so 3 in the new copy can only come from its own
    // Awake running after the write. The default would give 1, and the earlier value 7.
    probe.Speed = 3.0f;
    GameObject& live = engine::Instantiate(original, parent.transform());
    EXPECT_TRUE(live.activeInHierarchy());
    EXPECT_EQ(live.GetComponent<CopyProbe>()->speedWhenAwake, 3.0f);
}

}  // namespace
