// One content-file reader under fuzzing, chosen when the program is built
// (KORAVELLE_FUZZ_READER: "scene", "asset", "controller", "timeline", or "save" for the save
// file). Any input must either be read or be refused with a message that names the file; a crash,
// a hang or any other answer is a find.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "engine/animation/AnimatorController.h"
#include "engine/cutscene/TimelineAsset.h"
#include "engine/scene/SceneFile.h"
#include "game/save/SaveLoadData.h"

namespace {

constexpr std::string_view kSource = "fuzz.json";

template <class Result>
void ExpectReadOrNamedRefusal(const std::variant<Result, std::string>& result) {
    const auto* error = std::get_if<std::string>(&result);
    if (error != nullptr && error->rfind(std::string(kSource) + ": ", 0) != 0) {
        std::fprintf(stderr, "refusal without the file's name: %s\n", error->c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string source(kSource);
    const std::string_view reader = KORAVELLE_FUZZ_READER;
    if (reader == "scene") {
        ExpectReadOrNamedRefusal(engine::ParseScene(text, source));
    } else if (reader == "asset") {
        ExpectReadOrNamedRefusal(engine::ParseAsset(text, source));
    } else if (reader == "controller") {
        ExpectReadOrNamedRefusal(engine::AnimatorController::Parse(text, source, "Fuzz"));
    } else if (reader == "timeline") {
        ExpectReadOrNamedRefusal(engine::TimelineAsset::Parse(text, source, "Fuzz"));
    } else {
        ExpectReadOrNamedRefusal(game::SaveLoadData::Deserialize(text, source));
    }
    return 0;
}
