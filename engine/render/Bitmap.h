#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {

/// An 8-bit RGBA picture, rows from the top down, four bytes per pixel.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at column x, row y (from the top), as colour values in [0, 1].
    Color At(int x, int y) const;

    /// Writes the picture as a PNG file; the reason when it cannot.
    Result<void> WritePng(const std::filesystem::path& path) const;
    /// Reads a PNG file as RGBA; the reason, naming the file, when it cannot.
    static Result<Bitmap> ReadPng(const std::filesystem::path& path);
};

}  // namespace engine
