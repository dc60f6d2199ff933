#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "game/save/GameData.h"

namespace game {

/// The save file: one GameData in the .NET binary formatter's stream format, as
/// "Koravelle.Data" in the world's data folder (beside the settings file).
///
/// Writes replace the file atomically, so a crash or a full disk leaves the old record or the
/// new one. Streams are read with or without their members' types (the formatter's
/// TypesWhenNeeded style names the record's classes without them). A file that cannot be read or
/// holds no GameData is kept aside as "Koravelle.Data.broken" (then ".broken.1", ...; a kept
/// file is never overwritten) with an error naming the reason; should moving it fail, the file
/// stays where it is and no save replaces it for the rest of the run. That covers anything but a
/// regular file in its place (not opened), a file larger than mostFileBytes (not read), a stream
/// that would take more memory than the reader allows for its size (engine::nrbf::ReadBudget:
/// 256 KiB plus 64 bytes for each byte, so at most about 16 MiB), and running out of memory while
/// reading. Main thread only.
class SaveLoadData {
public:
    static constexpr const char* fileName = "Koravelle.Data";
    /// The library the record's classes are written as belonging to.
    static constexpr const char* libraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    /// The largest save file that is read (256 KiB). The default record takes under 2 KiB, and a
    /// record grows by a few dozen bytes for each level or weapon.
    static constexpr std::uint64_t mostFileBytes = std::uint64_t{256} << 10;

    /// `<data folder>/Koravelle.Data` of the current world.
    static std::filesystem::path FilePath();
    /// True when the file exists.
    static bool FileCheck();
    /// Writes `data` over the file; false (with the reason in the log) when the old file stays.
    static bool SaveData(const GameData& data);
    /// The record in the file. None when there is no file ("No File Found" is logged) or when
    /// it cannot be read (it is kept aside).
    static std::optional<GameData> LoadData();

    /// The same for a file named by the caller (tools and tests).
    static bool SaveData(const GameData& data, const std::filesystem::path& file);
    static std::optional<GameData> LoadData(const std::filesystem::path& file);
    /// Removes temporary files that writes cut short by a crash left beside `file`.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);

    /// The stream of `data`.
    static std::string Serialize(const GameData& data);
    /// The record in `bytes`, or an error starting with `source` that says what is wrong where.
    static std::variant<GameData, std::string> Deserialize(std::string_view bytes,
                                                           std::string_view source);
};

}  // namespace game
