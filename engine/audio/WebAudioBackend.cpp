#include "engine/audio/WebAudioBackend.h"

#include <emscripten.h>

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Opens the page's audio context at `rate` with a node that asks `backend` for each block
// through the exported koravelle_audio_fill, into a buffer of the module's heap. False when the
// browser has no Web Audio.
// clang-format off
EM_JS(int, OpenWebAudio, (WebAudioBackend * backend, int rate, int frames), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) {
        return 0;
    }
    const context = new Context({sampleRate : rate});
    const node = context.createScriptProcessor(frames, 0, 2);
    const bytes = frames * 2 * 4;
    const buffer = _malloc(bytes);
    node.onaudioprocess = (event) => {
        _koravelle_audio_fill(backend, buffer, frames);
        const mix = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * 2);
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
            left[i] = mix[2 * i];
            right[i] = mix[2 * i + 1];
        }
    };
    node.connect(context.destination);
    // Browsers keep a new context suspended until the player interacts with the page.
    const resume = () => {
        if (context.state !== "running") {
            context.resume();
        }
    };
    for (const type of["touchstart", "touchend", "mousedown", "keydown"]) {
        document.addEventListener(type, resume, {capture : true});
    }
    Module.koravelleAudio = {context, node, buffer, resume};
    return 1;
});
// clang-format on

// clang-format off
EM_JS(void, CloseWebAudio, (), {
    const audio = Module.koravelleAudio;
    if (!audio) {
        return;
    }
    for (const type of["touchstart", "touchend", "mousedown", "keydown"]) {
        document.removeEventListener(type, audio.resume, {capture : true});
    }
    audio.node.onaudioprocess = null;
    audio.node.disconnect();
    audio.context.close();
    _free(audio.buffer);
    Module.koravelleAudio = null;
});
// clang-format on

constexpr int kBlockFrames = 1024;  // about 23 ms, as on the desktop

}  // namespace

WebAudioBackend::~WebAudioBackend() {
    Stop();
}

bool WebAudioBackend::Start(Pull pull) {
    Stop();
    pull_ = std::move(pull);
    if (OpenWebAudio(this, AudioClip::kSampleRate, kBlockFrames) == 0) {
        Log::Warning("No sound: this browser has no Web Audio.");
        pull_ = nullptr;
        return false;
    }
    started_ = true;
    return true;
}

void WebAudioBackend::Stop() {
    if (!started_) {
        return;
    }
    // The node pulls on this same thread, so no block is in progress while it is closed.
    CloseWebAudio();
    started_ = false;
    pull_ = nullptr;
}

void WebAudioBackend::Fill(float* out, int frames) {
    pull_(out, frames);
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void koravelle_audio_fill(engine::WebAudioBackend* backend,
                                                          float* out, int frames) {
    backend->Fill(out, frames);
}
