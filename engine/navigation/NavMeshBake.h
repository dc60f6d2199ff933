#pragma once

// Baked navigation meshes: a scene file's mesh built ahead of time and kept beside it as
// `<name>.navmesh`, so that loading the scene reads its tiles instead of building them.
//
//   world.Scenes().LoadScene("Town"); world.Tick(dt);
//   BakeNavMesh(world, *world.Scenes().GetSceneByName("Town"));     // writes Town.navmesh
//   CheckBakedNavMesh(world, scene).state == BakedNavMeshState::UpToDate
//
// A scene is baked alone: its own geometry with its own NavMeshSettings (or the defaults), as the
// navigation system gathers it from the loaded scene; and with the scenes loaded beside it. The
// file records a hash of that geometry and those settings, and each tile the hash of everything its
// build read, so that a tile is only ever taken for the very input it was built from.
// scripts/bake-navmesh bakes the shipped scenes.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Scene;
class World;

enum class BakedNavMeshState {
    UpToDate,   ///< the file was baked from the scene as it is
    NotNeeded,  ///< the scene gives the mesh no geometry, and there is no file
    Missing,    ///< the scene has geometry but no file
    Stale,      ///< the file was baked from other geometry or settings (or the scene has none)
    Damaged,    ///< the file cannot be read as a baked mesh
};

/// "up to date", "not needed", "missing", "stale", "damaged".
std::string_view ToString(BakedNavMeshState state);

struct BakedNavMeshCheck {
    BakedNavMeshState state = BakedNavMeshState::Missing;
    std::filesystem::path file;  ///< where the scene's baked mesh is kept
    std::string what;            ///< for Damaged: what is wrong with the file
};

/// Builds the mesh of the loaded `scene` alone and writes it atomically beside the scene's file;
/// for a scene without geometry, removes any file there and returns NotNeeded. When other scenes
/// are loaded too (those the scene loads as it starts, say), the tiles that the scene shares with
/// them are also baked as they come out with all of them, so that loading them together reads
/// those tiles too. Blocks for the builds. Fails for a scene not read from a file, or when the
/// file cannot be written.
Result<BakedNavMeshState> BakeNavMesh(World& world, Scene& scene);

/// Compares the loaded `scene` with its baked file without building anything.
BakedNavMeshCheck CheckBakedNavMesh(World& world, Scene& scene);

}  // namespace engine
