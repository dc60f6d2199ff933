/*
 * Turns the save record into a stream of named class objects and back, and guards the file that
 * holds it. Saving runs from the ToValue overloads through nrbf::Write to an atomic file
 * replacement. Loading reads the whole file, parses it with the class layouts from RecordClasses
 * and lets Decoder check each member while it fills a GameData. A file that cannot be read or
 * decoded is moved aside by KeepAside; if the move fails, RefusedFile remembers its path and
 * SaveData declines to write there while something still exists at it.
 */
#include "game/save/SaveLoadData.h"

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/FileRead.h"
#include "engine/serialization/Nrbf.h"
#include "engine/settings/Settings.h"

namespace game {
namespace {

namespace fs = std::filesystem;
namespace nrbf = engine::nrbf;

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// ---- Writing ----

nrbf::MemberType ClassType(const std::string& name) {
    return nrbf::MemberType::Class(name, SaveLoadData::libraryName);
}

/// A class object of the record's library with the given members.
nrbf::Value Object(const char* name, std::vector<nrbf::Member> members) {
    auto object = std::make_shared<nrbf::ClassObject>();
    object->name = name;
    object->library = SaveLoadData::libraryName;
    object->members = std::move(members);
    return object;
}

// The member carries its declared type beside its value, and RecordClasses later copies that type
// into the class layouts.
nrbf::Member Int(const char* name, std::int32_t value) {
    return {name, nrbf::MemberType::Of(nrbf::PrimitiveType::Int32), nrbf::Primitive::Int32(value)};
}

nrbf::Member Bool(const char* name, bool value) {
    return {name, nrbf::MemberType::Of(nrbf::PrimitiveType::Boolean),
            nrbf::Primitive::Boolean(value)};
}

nrbf::Member String(const char* name, const std::string& value) {
    return {name, nrbf::MemberType::String(), value};
}

// Declared ahead of Nullable because a template's unqualified call finds these unnamed-namespace
// overloads only if they are visible where the template is defined. GameData is not listed, as the
// root is never wrapped in an optional.
nrbf::Value ToValue(const PlayerData& data);
nrbf::Value ToValue(const CharacterData& data);
nrbf::Value ToValue(const WeaponSelectionData& data);
nrbf::Value ToValue(const WeaponCategoriesData& data);
nrbf::Value ToValue(const WeaponData& data);
nrbf::Value ToValue(const LevelData& data);
nrbf::Value ToValue(const EpisodeData& data);

// An empty optional becomes an explicit Null, which Decoder::Optional turns back into an empty
// optional.
template <class T>
nrbf::Value Nullable(const std::optional<T>& value) {
    if (!value) {
        return nrbf::Null{};
    }
    return ToValue(*value);
}

// The class name is passed separately because the member's type must be stated even when the value
// is Null and there is no object to take it from.
template <class T>
nrbf::Member ClassMember(const char* name, const char* className, const std::optional<T>& value) {
    return {name, ClassType(className), Nullable(value)};
}

// Empty slots are written as Null and keep their place, so the indexes into the array mean the
// same after a reload.
template <class T>
nrbf::Member ArrayMember(const char* name, const char* elementClass,
                         const std::vector<std::optional<T>>& items) {
    auto array = std::make_shared<nrbf::ArrayObject>();
    array->element = ClassType(elementClass);
    // A single length marks a one-dimensional array, the one shape Decoder::Array accepts.
    array->lengths = {static_cast<std::int32_t>(items.size())};
    for (const std::optional<T>& item : items) {
        array->items.push_back(Nullable(item));
    }
    // The declared type is the element's name with brackets, such as LevelData[], while the array
    // object itself holds the plain element class.
    return {name, ClassType(std::string(elementClass) + "[]"), nrbf::Value(std::move(array))};
}

// In this and the following overloads the strings are the names Decoder looks up, and the order is
// the order in the file. A member renamed or added here must change in Decoder too, or loading
// fails with a missing member.
nrbf::Value ToValue(const PlayerData& data) {
    return Object("PlayerData", {Int("PlayerCoins", data.PlayerCoins)});
}

nrbf::Value ToValue(const CharacterData& data) {
    return Object("CharacterData", {Int("CurrentCharacter", data.CurrentCharacter)});
}

nrbf::Value ToValue(const WeaponSelectionData& data) {
    return Object("WeaponSelectionData", {String("Name", data.Name), Bool("unlock", data.unlock)});
}

nrbf::Value ToValue(const WeaponCategoriesData& data) {
    return Object("WeaponCategoriesData",
                  {ArrayMember("Weapon", "WeaponSelectionData", data.Weapon)});
}

nrbf::Value ToValue(const WeaponData& data) {
    return Object("WeaponData", {Int("CurrentLightWeapon", data.CurrentLightWeapon),
                                 Int("CurrentHeavyWeapon", data.CurrentHeavyWeapon),
                                 Int("CurrentRangedWeapon", data.CurrentRangedWeapon),
                                 ArrayMember("m_Weapons", "WeaponCategoriesData", data.m_Weapons)});
}

nrbf::Value ToValue(const LevelData& data) {
    return Object("LevelData",
                  {String("LevelSceneName", data.LevelSceneName), Bool("Unlock", data.Unlock)});
}

nrbf::Value ToValue(const EpisodeData& data) {
    return Object("EpisodeData",
                  {Int("EpisodeTotalLevel", data.EpisodeTotalLevel), Bool("Unlock", data.Unlock),
                   ArrayMember("m_LevelData", "LevelData", data.m_LevelData)});
}

nrbf::Value ToValue(const GameData& data) {
    return Object(
        "GameData",
        {ClassMember("m_PlayerData", "PlayerData", data.m_PlayerData),
         ClassMember("m_CharacterData", "CharacterData", data.m_CharacterData),
         ClassMember("m_WeaponData", "WeaponData", data.m_WeaponData),
         Int("CurrentEpisode", data.CurrentEpisode), Int("CurrentLevel", data.CurrentLevel),
         ArrayMember("m_EpisodeData", "EpisodeData", data.m_EpisodeData)});
}

/// The record's classes with their members' names and types, for streams that name the
/// classes without the types: taken from the default record, in which every class appears.
const std::vector<nrbf::ClassLayout>& RecordClasses() {
    // Built once, on the first call, and shared by later reads.
    static const std::vector<nrbf::ClassLayout> classes = [] {
        std::vector<nrbf::ClassLayout> found;
        // A work list in place of recursion: each round takes one value off the end and appends
        // the values it contains, until none are left.
        std::vector<nrbf::Value> pending = {ToValue(GameData())};
        while (!pending.empty()) {
            // Taken out before pop_back destroys the slot, and held apart from the list because
            // the insertions below may move its storage.
            const nrbf::Value value = std::move(pending.back());
            pending.pop_back();
            if (const auto* array = std::get_if<std::shared_ptr<nrbf::ArrayObject>>(&value)) {
                pending.insert(pending.end(), (*array)->items.begin(), (*array)->items.end());
            }
            const auto* object = std::get_if<std::shared_ptr<nrbf::ClassObject>>(&value);
            // Numbers, flags, strings and nulls end here; so does an array, once its items are on
            // the list.
            if (object == nullptr) {
                continue;
            }
            // One layout per class name: the ten LevelData objects of the default record add a
            // single entry. The first object met supplies the member types.
            const bool seen = std::any_of(
                found.begin(), found.end(),
                [&](const nrbf::ClassLayout& layout) { return layout.name == (*object)->name; });
            if (!seen) {
                nrbf::ClassLayout& layout = found.emplace_back();
                layout.name = (*object)->name;
                for (const nrbf::Member& member : (*object)->members) {
                    layout.members.emplace_back(member.name, member.type);
                }
            }
            // Members are followed even when the class was seen before, so a class held by any
            // object in the record is reached.
            for (const nrbf::Member& member : (*object)->members) {
                pending.push_back(member.value);
            }
        }
        return found;
    }();
    return classes;
}

// ---- Reading ----

struct Invalid {
    // Thrown by Decoder and caught in Deserialize, which puts the source's name in front.
    std::string message;
};

/// Reads the record out of a graph, naming the member path of anything that does not fit
/// ("GameData.m_EpisodeData[0].Unlock is not a Boolean").
class Decoder {
public:
    // Starts from the default record, but all six members are assigned below, so no default value
    // is left in a record that was read. A mismatch throws Invalid and the partly filled data is
    // dropped.
    GameData Game(const nrbf::Value& root) {
        // Paths made by Member and Index point back to this object, so it stays alive until the
        // decoding below is done.
        const Path game{nullptr, "GameData", 0};
        // The root gets a path of its own, so a wrong root reads as "the root is not a GameData".
        const nrbf::ClassObject& object = Expect(root, "GameData", Path{nullptr, "the root", 0});
        GameData data;
        data.m_PlayerData = Optional<PlayerData>(
            Get(object, "m_PlayerData"), "PlayerData", game.Member("m_PlayerData"),
            [&](auto& o, auto& p) { return PlayerData(Int32(o, "PlayerCoins", p)); });
        data.m_CharacterData = Optional<CharacterData>(
            Get(object, "m_CharacterData"), "CharacterData", game.Member("m_CharacterData"),
            [&](auto& o, auto& p) { return CharacterData(Int32(o, "CurrentCharacter", p)); });
        data.m_WeaponData = Optional<WeaponData>(Get(object, "m_WeaponData"), "WeaponData",
                                                 game.Member("m_WeaponData"),
                                                 [&](auto& o, auto& p) { return Weapons(o, p); });
        data.CurrentEpisode = Int32(object, "CurrentEpisode", game);
        data.CurrentLevel = Int32(object, "CurrentLevel", game);
        data.m_EpisodeData = Array<EpisodeData>(Get(object, "m_EpisodeData"), "EpisodeData",
                                                game.Member("m_EpisodeData"),
                                                [&](auto& o, auto& p) { return Episode(o, p); });
        return data;
    }

private:
    /// Where in the record a value sits; spelled out only for an error, so that reading a sound
    /// record builds no text.
    struct Path {
        // Not owned. A parent lives in an enclosing call or expression, so a Path must not be
        // stored beyond the call it was passed to.
        const Path* parent = nullptr;
        const char* name = nullptr;  // the root's or a member's name; null for an element
        std::size_t index = 0;

        Path Member(const char* member) const { return {this, member, 0}; }
        Path Index(std::size_t element) const { return {this, nullptr, element}; }
        // Writes the parents first, then its own step: a name follows a dot, an element stands in
        // brackets without one. The result reads like
        // GameData.m_WeaponData.m_Weapons[1].Weapon[3].unlock.
        std::string Text() const {
            std::string text = parent != nullptr ? parent->Text() : std::string();
            if (name == nullptr) {
                return text + "[" + std::to_string(index) + "]";
            }
            return parent != nullptr ? text + "." + name : text + name;
        }
    };

    // Marked noreturn because callers go straight on to dereference the pointer they have just
    // tested.
    [[noreturn]] static void Fail(const Path& path, const std::string& what) {
        throw Invalid{path.Text() + " " + what};
    }

    // Compares the class name alone, not the library. The reference returned points into the graph
    // and lasts as long as the graph does.
    static const nrbf::ClassObject& Expect(const nrbf::Value& value, const char* className,
                                           const Path& path) {
        const auto* object = std::get_if<std::shared_ptr<nrbf::ClassObject>>(&value);
        if (object == nullptr || (*object)->name != className) {
            Fail(path, std::string("is not a ") + className);
        }
        return **object;
    }

    /// The member's value; a missing member is an error naming the class.
    const nrbf::Value& Get(const nrbf::ClassObject& object, const char* member) {
        // Looked up by name, so the order of members in the file does not matter when reading, and
        // extra members are ignored.
        const nrbf::Member* found = object.Find(member);
        if (found == nullptr) {
            throw Invalid{object.name + " has no member " + member};
        }
        return found->value;
    }

    // The type must match exactly: a number stored as another integer type is an error, not
    // converted.
    const nrbf::Primitive& PrimitiveMember(const nrbf::ClassObject& object, const char* member,
                                           nrbf::PrimitiveType type, const char* typeName,
                                           const Path& path) {
        const auto* primitive = std::get_if<nrbf::Primitive>(&Get(object, member));
        if (primitive == nullptr || primitive->type != type) {
            Fail(path.Member(member), std::string("is not ") + typeName);
        }
        return *primitive;
    }

    std::int32_t Int32(const nrbf::ClassObject& object, const char* member, const Path& path) {
        return PrimitiveMember(object, member, nrbf::PrimitiveType::Int32, "an Int32", path)
            .AsInt32();
    }

    bool Boolean(const nrbf::ClassObject& object, const char* member, const Path& path) {
        // A Boolean's value is kept in bits, where any nonzero pattern counts as true.
        return PrimitiveMember(object, member, nrbf::PrimitiveType::Boolean, "a Boolean", path)
                   .bits != 0;
    }

    /// A string member; a null string reads as an empty one.
    std::string Text(const nrbf::ClassObject& object, const char* member, const Path& path) {
        const nrbf::Value& value = Get(object, member);
        if (std::holds_alternative<nrbf::Null>(value)) {
            return {};
        }
        const auto* text = std::get_if<std::string>(&value);
        if (text == nullptr) {
            Fail(path.Member(member), "is not a string");
        }
        return *text;
    }

    // Serves class members and array elements alike. The class is checked before decode runs, so a
    // decode function receives an object of the right class together with the path for its own
    // errors.
    template <class T, class Decode>
    std::optional<T> Optional(const nrbf::Value& value, const char* className, const Path& path,
                              Decode&& decode) {
        if (std::holds_alternative<nrbf::Null>(value)) {
            return std::nullopt;
        }
        return decode(Expect(value, className, path), path);
    }

    /// An array of class objects; a null array reads as an empty one.
    template <class T, class Decode>
    std::vector<std::optional<T>> Array(const nrbf::Value& value, const char* className,
                                        const Path& path, Decode&& decode) {
        std::vector<std::optional<T>> items;
        if (std::holds_alternative<nrbf::Null>(value)) {
            return items;
        }
        const auto* array = std::get_if<std::shared_ptr<nrbf::ArrayObject>>(&value);
        // An array with several dimensions is refused, since items would be a flattened list whose
        // indexes no longer match the record's.
        if (array == nullptr || (*array)->lengths.size() != 1) {
            Fail(path, std::string("is not an array of ") + className);
        }
        // The same decode is used for each element, so it is passed on as an lvalue and not
        // forwarded. Null elements stay as empty slots, which keeps the later indexes unchanged.
        for (std::size_t i = 0; i < (*array)->items.size(); ++i) {
            items.push_back(Optional<T>((*array)->items[i], className, path.Index(i), decode));
        }
        return items;
    }

    WeaponData Weapons(const nrbf::ClassObject& object, const Path& path) {
        // The constructor fills in the default categories; the assignment to m_Weapons below
        // replaces them whole, so the counts come from the file.
        WeaponData data;
        data.CurrentLightWeapon = Int32(object, "CurrentLightWeapon", path);
        data.CurrentHeavyWeapon = Int32(object, "CurrentHeavyWeapon", path);
        data.CurrentRangedWeapon = Int32(object, "CurrentRangedWeapon", path);
        data.m_Weapons = Array<WeaponCategoriesData>(
            Get(object, "m_Weapons"), "WeaponCategoriesData", path.Member("m_Weapons"),
            [&](auto& category, auto& categoryPath) {
                // Size 0, because the array read next replaces the vector and would discard any
                // slots made here.
                WeaponCategoriesData weapons(0);
                weapons.Weapon = Array<WeaponSelectionData>(
                    Get(category, "Weapon"), "WeaponSelectionData", categoryPath.Member("Weapon"),
                    [&](auto& weapon, auto& weaponPath) {
                        WeaponSelectionData selection(Boolean(weapon, "unlock", weaponPath));
                        selection.Name = Text(weapon, "Name", weaponPath);
                        return selection;
                    });
                return weapons;
            });
        return data;
    }

    EpisodeData Episode(const nrbf::ClassObject& object, const Path& path) {
        // Built with no slots for the same reason. EpisodeTotalLevel is then taken as the file
        // states it and is not compared with the number of levels read.
        EpisodeData data(0, Boolean(object, "Unlock", path));
        data.EpisodeTotalLevel = Int32(object, "EpisodeTotalLevel", path);
        data.m_LevelData =
            Array<LevelData>(Get(object, "m_LevelData"), "LevelData", path.Member("m_LevelData"),
                             [&](auto& level, auto& levelPath) {
                                 return LevelData(Text(level, "LevelSceneName", levelPath),
                                                  Boolean(level, "Unlock", levelPath));
                             });
        return data;
    }
};

/// The file left in place because it could not be moved aside; no save replaces it this run.
fs::path& RefusedFile() {
    // A function-local static, empty until a move fails and kept for the rest of the run.
    static fs::path refused;
    return refused;
}

/// Moves an unreadable file aside so that the default record written next does not replace it.
void KeepAside(const fs::path& file, const std::string& reason) {
    // The name comes from FreeAsidePath, so that the move does not land on a file kept earlier.
    const fs::path kept = engine::FreeAsidePath(file, ".broken");
    std::error_code error;
    // The overload with an error code reports a failed move without throwing, so the game can go
    // on with the default record.
    fs::rename(file, kept, error);
    if (error) {
        // Remembered so that the save DataManager makes right after a failed load does not destroy
        // the player's only copy.
        RefusedFile() = file;
        engine::Log::Error("SaveLoadData: " + Quoted(file) + " cannot be read (" + reason +
                           ") and cannot be moved to " + Quoted(kept) + " (" + error.message() +
                           "); it is left as it is and nothing is saved over it");
        return;
    }
    engine::Log::Error("SaveLoadData: " + Quoted(file) + " cannot be read (" + reason +
                       "); kept it as " + Quoted(kept));
}

}  // namespace

fs::path SaveLoadData::FilePath() {
    // The save sits in the same folder as the settings file.
    return engine::World::Current().Settings().FilePath().parent_path() / fileName;
}

bool SaveLoadData::FileCheck() {
    std::error_code ignored;
    // symlink_status does not follow links, so a link whose target is gone still counts as a file.
    // A failed query gives a type other than not_found and counts as well: LoadData then tries the
    // path, and its result decides what happens.
    return fs::symlink_status(FilePath(), ignored).type() != fs::file_type::not_found;
}

bool SaveLoadData::SaveData(const GameData& data) {
    return SaveData(data, FilePath());
}

std::optional<GameData> SaveLoadData::LoadData() {
    return LoadData(FilePath());
}

bool SaveLoadData::SaveData(const GameData& data, const fs::path& file) {
    std::error_code ignored;
    // The refusal ends once nothing exists at the path, for instance after someone moves the file
    // away by hand; saving then works again without a restart.
    if (file == RefusedFile() &&
        fs::symlink_status(file, ignored).type() != fs::file_type::not_found) {
        engine::Log::Error("SaveLoadData: not saving over " + Quoted(file) +
                           ", which could not be read or moved aside");
        return false;
    }
    std::error_code error;
    // A folder that already exists is not an error.
    fs::create_directories(file.parent_path(), error);
    // When the folder cannot be made, its error is put into the form a failed write has, so one
    // branch below reports both and no write is attempted.
    const engine::FileWriteFailure failure =
        error ? engine::FileWriteFailure{error.value(),
                                         "cannot create the folder: " + error.message()}
              : engine::ReplaceFileAtomically(file, Serialize(data));
    if (failure.failed()) {
        engine::Log::Error("SaveLoadData: cannot save " + Quoted(file) + " (" + failure.what +
                           "); the file keeps what it held before");
        return false;
    }
    return true;
}

std::optional<GameData> SaveLoadData::LoadData(const fs::path& file) {
    // The limit mostFileBytes bounds how much is read into memory.
    auto read = engine::ReadWholeFile(file, mostFileBytes);
    if (const auto* failure = std::get_if<engine::FileReadFailure>(&read)) {
        // With no file there is nothing to keep, so this case logs and leaves the disk alone;
        // other read failures go to KeepAside.
        if (failure->problem == engine::FileReadProblem::Missing) {
            engine::Log::Error("No File Found");
        } else {
            // A folder, a pipe or a device in the file's place is moved aside unread.
            KeepAside(file, failure->what);
        }
        return std::nullopt;
    }
    // The bare file name is enough for the message, as KeepAside logs the full path with it.
    auto result = Deserialize(std::get<std::string>(read), file.filename().string());
    // A string in the result is the reason the bytes were refused. The file is moved aside here as
    // well, because the next save would replace it.
    if (auto* message = std::get_if<std::string>(&result)) {
        KeepAside(file, *message);
        return std::nullopt;
    }
    return std::get<GameData>(std::move(result));
}

// Call it while no save to this file is under way, as a temporary in use could be taken for a
// leftover.
void SaveLoadData::RemoveStaleTemporaries(const fs::path& file) {
    for (const fs::path& removed : engine::RemoveStaleTemporaries(file)) {
        engine::Log::Info("SaveLoadData: removed " + Quoted(removed) +
                          ", left behind by a save that was interrupted");
    }
}

// Touches no file, so together with Deserialize it can turn a record into bytes and back in
// memory.
std::string SaveLoadData::Serialize(const GameData& data) {
    return nrbf::Write(ToValue(data));
}

// Returns either the record or an error text beginning with source; the caller tells them apart by
// the type held. Malformed records do not surface as exceptions.
std::variant<GameData, std::string> SaveLoadData::Deserialize(std::string_view bytes,
                                                              std::string_view source) {
    try {
        // Damage to the stream itself comes back as a string, while a well-formed stream with the
        // wrong content makes Decoder throw Invalid. Both end as the same kind of message.
        auto graph = nrbf::Read(bytes, RecordClasses());
        if (auto* error = std::get_if<std::string>(&graph)) {
            return std::string(source) + ": " + *error;
        }
        return Decoder().Game(std::get<nrbf::Value>(graph));
    } catch (const Invalid& invalid) {
        return std::string(source) + ": " + invalid.message;
    } catch (const std::bad_alloc&) {
        // The reader bounds what a stream may cost; the system may still have less to give.
        return std::string(source) + ": there is not enough memory to read its " +
               std::to_string(bytes.size()) + " bytes";
    }
}

}  // namespace game
