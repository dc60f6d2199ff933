/*
 * Checks that a material keeps float properties by exact, case-sensitive name, gives the caller's
 * fallback or 0 for an unset one, and lets "_Alpha" scale the alpha of DrawColor.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace {

TEST(Material, FloatPropertiesReadBackWhatWasSetAndTheFallbackOtherwise) {
    engine::Material material;
    EXPECT_FALSE(material.HasFloat("_Alpha"));
    EXPECT_EQ(material.GetFloat("_Alpha"), 0.0f);
    EXPECT_EQ(material.GetFloat("_Alpha", 1.0f), 1.0f);

    material.SetFloat("_Alpha", 0.25f);
    material.SetFloat("_Glow", 2.0f);
    material.SetFloat("_Alpha", 0.5f);
    EXPECT_TRUE(material.HasFloat("_Alpha"));
    EXPECT_EQ(material.GetFloat("_Alpha", 1.0f), 0.5f);
    EXPECT_EQ(material.GetFloat("_Glow"), 2.0f);
    EXPECT_FALSE(material.HasFloat("_alpha"));

    const engine::Material copy = material;
    // The copy owns its values: changing the original leaves 2 in it.
    material.SetFloat("_Glow", 3.0f);
    EXPECT_EQ(copy.GetFloat("_Glow"), 2.0f);
}

TEST(Material, AlphaPropertyScalesTheDrawnAlphaWithinZeroToOne) {
    engine::Material material;
    material.color = {0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_EQ(material.DrawColor(), material.color);
    material.SetFloat("_Alpha", 0.5f);
    EXPECT_EQ(material.DrawColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.4f));
    // The property is clamped before it multiplies: 3 counts as 1, giving 0.8, whereas clamping
    // the product 2.4 would give 1.
    material.SetFloat("_Alpha", 3.0f);
    EXPECT_EQ(material.DrawColor().w, 0.8f);
    material.SetFloat("_Alpha", -1.0f);
    EXPECT_EQ(material.DrawColor().w, 0.0f);
}

}  // namespace
