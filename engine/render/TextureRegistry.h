#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

/// Pictures made in code, by name. Each is registered with the function that paints it and is
/// painted the first time it is asked for, on its own: the first frame that shows a picture pays
/// for that one picture, not for all of them. The pictures live as long as the registry.
///
/// BuiltinTexture (Textures.h) reads the program's shared registry; tests make their own.
class TextureRegistry {
public:
    using Make = std::function<Bitmap()>;

    /// Adds a picture. Every Register comes before the first Get (for the shared registry: during
    /// static initialisation). A name registered already keeps its first painter; false then.
    bool Register(std::string name, Make make);
    /// The picture of this name, painted now on the first ask; nullptr for an unknown name.
    /// Safe from any thread: two threads asking for the same new picture get it painted once.
    const Bitmap* Get(std::string_view name) const;
    /// Every registered name, in name order.
    std::vector<std::string_view> Names() const;

    /// The program's registry, which the static registrations fill.
    static TextureRegistry& Shared();

private:
    struct Entry {
        Make make;
        mutable std::once_flag painted;
        mutable Bitmap bitmap;
    };
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

}  // namespace engine
