/*
 * Looks up single pixels and moves pictures to and from PNG files. Both directions pass through a
 * byte buffer in memory: stb encodes or decodes there, and standard streams do the file access.
 * File and codec failures come back as an Error naming the path, while a pixel outside the picture
 * is an assertion.
 */
#include "engine/render/Bitmap.h"

// The one translation unit with the PNG reader's and writer's implementations.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <fstream>
#include <iterator>

#include "engine/core/Assert.h"

namespace engine {

Color Bitmap::At(int x, int y) const {
    KORAVELLE_ASSERT(x >= 0 && x < width && y >= 0 && y < height,
                     "Bitmap::At asked for a pixel outside the picture");
    // Four bytes per pixel, row after row: in a picture 4 wide, x = 1, y = 2 starts at byte (2 * 4
    // + 1) * 4 = 36.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

Result<void> Bitmap::WritePng(const std::filesystem::path& path) const {
    auto fail = [&path](const std::string& why) {
        return Error("Could not write '" + path.string() + "': " + why);
    };
    // The encoder reads width * height * 4 bytes unchecked, so the buffer must hold exactly that
    // many. empty() comes first and keeps negative sizes out of the casts.
    if (empty() || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return fail("the picture is empty");
    }
    std::vector<unsigned char> encoded;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through `context`. It appends because the output may come in several pieces.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(context)->insert(
            static_cast<std::vector<unsigned char>*>(context)->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4) == 0) {
        return fail("the PNG encoder failed");
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.data()),
              static_cast<std::streamsize>(encoded.size()));
    out.close();
    // Stream errors stick, so this one check after close() covers a failed open, write or final
    // flush.
    if (!out) {
        return fail("the file could not be written");
    }
    return {};
}

Result<Bitmap> Bitmap::ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error("Could not read '" + path.string() + "': it cannot be opened");
    }
    const std::vector<unsigned char> encoded{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb expand every picture to RGBA; `channels` only receives the file's own
    // count.
    unsigned char* pixels = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()),
                                                  &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return Error("Could not read '" + path.string() + "': " + stbi_failure_reason());
    }
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // The pixels belong to stb, so they are copied before being freed.
    bitmap.rgba.assign(pixels,
                       pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return bitmap;
}

}  // namespace engine
