#pragma once

namespace game {

/// How a foot's audio source places its sound; the value is the source's spatial blend.
enum class SoundType {
    TwoDimensionSound = 0,    ///< plain stereo, the same in both ears
    ThreeDimensionSound = 1,  ///< fully positional, heard from where the foot is
};

}  // namespace game
