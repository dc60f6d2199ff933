#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Font.h"

namespace bench_support {

/// The hidden 1280 × 720 window, the renderer and the HUD's fonts that the drawing benchmarks
/// share, made on first use and kept for the whole run; `error` says why when there is no
/// renderer.
struct GlDisplay {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::shared_ptr<engine::Font> regular;
    std::shared_ptr<engine::Font> bold;
    std::string error;

    static GlDisplay& Get() {
        static GlDisplay display = Make();
        return display;
    }

private:
    static GlDisplay Make() {
        GlDisplay d;
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0') {
            d.error = "needs a display: run under xvfb-run";
            return d;
        }
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        auto opened = engine::Window::Create(options);
        if (!opened) {
            d.error = opened.Error();
            return d;
        }
        d.window = std::move(opened).Value();
        auto made = engine::GlRenderer::Create();
        if (!made) {
            d.error = made.Error();
            return d;
        }
        d.renderer = std::move(made).Value();
        d.regular = engine::Font::Load(engine::Font::DefaultPath(false), 32.0f);
        d.bold = engine::Font::Load(engine::Font::DefaultPath(true), 32.0f);
        return d;
    }
};

}  // namespace bench_support
