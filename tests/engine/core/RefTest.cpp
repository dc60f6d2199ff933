/*
 * Checks that a Ref stops reaching its target as soon as the target is destroyed, although the
 * memory is freed only by a later Step. Going through an empty or dead Ref throws
 * MissingReferenceError, while testing or comparing it just gives the empty result. An object is
 * identified by slot index and generation together, so a new object in an old slot does not
 * satisfy an earlier Ref.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::MissingReferenceError;
using engine::Ref;
using testing_support::WorldTest;

class Marker : public engine::Behaviour {
public:
    // The value is not zero, so reading 7 through a Ref shows that the real object was reached.
    int value = 7;
};

using RefTest = WorldTest;

TEST_F(RefTest, NeverSetReferenceIsEmptyAndThrowsWhenReachedThrough) {
    const Ref<Marker> never;
    const Ref<Marker> fromNull = nullptr;
    for (const Ref<Marker>& ref : {never, fromNull}) {
        EXPECT_FALSE(ref);
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_TRUE(ref == nullptr);
        EXPECT_THROW((void)ref->value, MissingReferenceError);
        EXPECT_THROW((void)*ref, MissingReferenceError);
    }
}

TEST_F(RefTest, ReferenceReadsEmptyRightAfterItsObjectIsDestroyed) {
    GameObject& object = world().CreateObject("Target");
    Marker& marker = object.AddComponent<Marker>();
    const Ref<GameObject> objectRef = &object;
    const Ref<Marker> markerRef = &marker;
    const Ref<engine::Transform> transformRef = &object.transform();
    Step();
    ASSERT_TRUE(objectRef && markerRef && transformRef);
    EXPECT_EQ(markerRef->value, 7);

    // The memory is still there until the end of the next frame; the references must not reach it.
    world().Destroy(object);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(transformRef);
    EXPECT_THROW((void)markerRef->value, MissingReferenceError);
    EXPECT_THROW((void)objectRef->name(), MissingReferenceError);
}

TEST_F(RefTest, ReferenceToADestroyedComponentReadsEmptyWhileItsObjectLives) {
    GameObject& object = world().CreateObject("Holder");
    const Ref<Marker> markerRef = &object.AddComponent<Marker>();
    // A Ref to the base type, made from the first one, must lose the target at the same moment.
    const Ref<engine::Component> asComponent = markerRef;
    Step();
    world().Destroy(*markerRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(asComponent);
    // The lookup stops finding the component at once; the count of components is checked only
    // after the Step that frees it.
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(object.IsAlive());
    Step();
    EXPECT_EQ(object.components().size(), 1u) << "only the transform is left once freed";
}

TEST_F(RefTest, SlotReusedByANewObjectDoesNotReviveAnOldReference) {
    GameObject& first = world().CreateObject("First");
    const Ref<GameObject> old = &first;
    const engine::ObjectId oldId = first.Id();
    world().Destroy(first);
    Step();  // frees the memory and with it the slot

    GameObject& second = world().CreateObject("Second");
    const Ref<GameObject> fresh = &second;
    ASSERT_EQ(second.Id().index, oldId.index) << "the freed slot is reused first";
    // Index equal, generation different: this alone keeps oldId and the old Ref from resolving to
    // Second.
    EXPECT_NE(second.Id().generation, oldId.generation);
    EXPECT_FALSE(old);
    EXPECT_EQ(engine::Object::Resolve(oldId), nullptr);
    EXPECT_FALSE(old == fresh);
    EXPECT_EQ(fresh->name(), "Second");
}

TEST_F(RefTest, ReferencesAreEqualWhenTheyReachTheSameLiveObject) {
    GameObject& object = world().CreateObject("A");
    Marker& marker = object.AddComponent<Marker>();
    const Ref<Marker> a = &marker;
    // The type of the Ref differs from a's, but equality looks at the object reached, so the two
    // still compare equal.
    const Ref<engine::Behaviour> b = &marker;
    const Ref<Marker> other = &world().CreateObject("B").AddComponent<Marker>();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == other);
    world().Destroy(marker);
    EXPECT_TRUE(a == Ref<Marker>()) << "a destroyed target compares like an empty reference";
}

}  // namespace
