#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// The identifier of this installation: a random UUID (version 4, lower-case, "8-4-4-4-12"
/// hex digits) made from the system's random source at the first launch and kept in the file
/// `device-id` of the data folder, so that it stays the same across restarts.
///
/// A file that does not hold such an id, or is larger than 4 KiB, or anything other than a regular
/// file in its place (a folder, a named pipe, a link to a device; none of them is read from), is
/// kept aside (`device-id.damaged`, `.damaged.1`, ...) and replaced by a new id, with a warning
/// that names the file and the reason. The file is written atomically. When it cannot be
/// written, the new id serves this session and an error names the file.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataFolder);

/// A new random UUID of version 4.
std::string NewUuid();

/// True for the text form that NewUuid makes.
bool IsUuid(const std::string& text);

}  // namespace engine
