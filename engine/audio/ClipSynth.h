#pragma once

#include <span>
#include <vector>

namespace engine {

class AssetCatalogue;

/// Makes the game's short sounds in code, at AudioClip::kSampleRate, as mono samples with a peak
/// of 0.8. Every sound is the same on every run: its noise comes from a fixed seed.
class ClipSynth {
public:
    /// A short bright click.
    static std::vector<float> ButtonClick();
    /// A dull thud of low-passed noise.
    static std::vector<float> FootstepGround();
    /// A short burst of bubbly mid-range noise.
    static std::vector<float> FootstepWater();
    /// A longer wash of noise that darkens as it fades.
    static std::vector<float> Splash();
    /// Three rising chime notes.
    static std::vector<float> Success();
    /// Rough, stuttering high-passed noise.
    static std::vector<float> CrayonScratch();
    /// Half a second of an engine at idle that loops without a seam; a source's pitch raises the
    /// revs.
    static std::vector<float> EngineHum();
    /// Half a second of a tyre's squeal that loops without a seam.
    static std::vector<float> TyreSqueal();

    struct BuiltIn {
        const char* name;
        std::vector<float> (*make)();
    };
    /// The built-in clips by asset name: "ButtonClick", "FootstepGround", "FootstepWater",
    /// "Splash", "Success", "CrayonScratch", "EngineHum",
    /// "TyreSqueal".
    static std::span<const BuiltIn> BuiltIns();
};

/// Makes every built-in clip in `catalogue` now, so that none is synthesised mid-game. The clips
/// are found by name whether or not this ran: the catalogue makes them on first use.
void RegisterBuiltInClips(AssetCatalogue& catalogue);

}  // namespace engine
