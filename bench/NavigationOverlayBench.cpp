// The cost of the HUD's navigation map: building the HUD draw list of a screen of 30 widgets with
// the map tracking a player over a navigation mesh, against the same HUD with the map tracking no
// one (it draws nothing), both timed alternately in one run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/Interleaved.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace {

constexpr engine::Vec2 kScreen{1280.0f, 720.0f};

engine::RectTransform& Widget(engine::Scene& scene, engine::GameObject& canvas,
                              const std::string& name, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().SetParent(&canvas.transform(), false);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

void BM_NavigationMapDrawListRatio(benchmark::State& state) {
    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "koravelle-bench";
    engine::World world(options);
    engine::Scene& scene = world.CreateScene("Bench");
    // An 80 m floor with a grid of pillars, so that the mesh has holes to go round.
    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().size = {80, 1, 80};
    for (int x = -3; x <= 3; ++x) {
        for (int z = -3; z <= 3; ++z) {
            engine::GameObject& pillar = scene.CreateObject("Pillar");
            pillar.transform().SetPosition(
                {6.0f * static_cast<float>(x), 1, 6.0f * static_cast<float>(z)});
            pillar.AddComponent<engine::BoxCollider>().size = {1.5f, 2, 1.5f};
        }
    }
    auto& navigation = world.System<engine::NavMeshSystem>();
    navigation.Rebuild();
    navigation.WaitUntilReady();

    engine::GameObject& canvas = scene.CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 30; ++i) {
        Widget(scene, canvas, "Widget", {40.0f * static_cast<float>(i), 20}, {36, 36})
            .gameObject()
            .AddComponent<engine::Image>();
    }
    auto& map = Widget(scene, canvas, "Map", {1100, 400}, {170, 170})
                    .gameObject()
                    .AddComponent<engine::NavigationOverlay>();
    engine::Transform& player = scene.CreateObject("Player").transform();
    player.SetPosition({2, 0, 3});
    world.Tick(1.0f / 60.0f);

    size_t items = 0;
    bench_support::InterleavePair(
        state, 1.0, 1e6, "us", "with_map",
        [&] {
            map.SetPlayer(&player);
            items = engine::BuildUiDrawList(world, kScreen, nullptr, nullptr).size();
            return items;
        },
        "without_map",
        [&] {
            map.SetPlayer(nullptr);
            return engine::BuildUiDrawList(world, kScreen, nullptr, nullptr).size();
        });
    state.counters["items_with_map"] = static_cast<double>(items);
    if (items <= 31) {
        state.SkipWithError("the map drew nothing");
    }
}

BENCHMARK(BM_NavigationMapDrawListRatio);

}  // namespace
