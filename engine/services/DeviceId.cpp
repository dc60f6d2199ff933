#include "engine/services/DeviceId.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>
#include <variant>

#include <sys/random.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/FileRead.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "device-id";
/// The largest device id file that is read: an id and a line break take 37 bytes.
constexpr std::uint64_t kMostFileBytes = 4096;

/// Fills `bytes` from the kernel's random source; std::random_device stands in only if that
/// call is refused (it is the same source on this platform).
void FillRandom(std::array<std::uint8_t, 16>& bytes) {
#ifdef __EMSCRIPTEN__
    // In the browser: the page's cryptographic random source (crypto.getRandomValues).
    if (::getentropy(bytes.data(), bytes.size()) == 0) {
        return;
    }
#endif
    std::size_t filled = 0;
    while (filled < bytes.size()) {
#ifdef __EMSCRIPTEN__
        const ssize_t n = -1;  // refused above
#else
        const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
#endif
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            std::random_device device;
            for (; filled < bytes.size(); ++filled) {
                bytes[filled] = static_cast<std::uint8_t>(device());
            }
            return;
        }
        filled += static_cast<std::size_t>(n);
    }
}

}  // namespace

// The masks overwrite only the marker bits: a byte 6 of 0xb7 becomes 0x47, and a byte 8 of 0xff
// becomes 0xbf.
std::string NewUuid() {
    std::array<std::uint8_t, 16> bytes{};
    FillRandom(bytes);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // the standard variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes go before these bytes, which puts them at text positions 8, 13, 18 and 23; 32
        // digits and 4 dashes make 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

bool IsUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Position 19 is the first digit of byte 8: 16 digits and 3 dashes precede it. Its top bits
    // are 10, hence 8, 9, a or b.
    const char variant = text[19];
    return text[14] == '4' &&
           (variant == '8' || variant == '9' || variant == 'a' || variant == 'b');
}

std::string LoadOrCreateDeviceId(const fs::path& dataFolder) {
    const fs::path file = dataFolder / kFileName;
    RemoveStaleTemporaries(file);
    auto read = ReadWholeFile(file, kMostFileBytes);
    const auto* failure = std::get_if<FileReadFailure>(&read);
    if (failure == nullptr || failure->problem != FileReadProblem::Missing) {
        std::string reason;
        if (failure != nullptr) {
            reason = failure->what;
        } else {
            std::string& id = std::get<std::string>(read);
            if (!id.empty() && id.back() == '\n') {
                id.pop_back();
            }
            if (IsUuid(id)) {
                return id;
            }
            reason = "it does not hold an id";
        }
        // Whatever stands there (a damaged file, a pipe, a link to a device) is moved aside, not
        // opened again: the next start finds the new file.
        const Result<fs::path> kept = KeepAside(file, ".damaged");
        if (!kept) {
            Log::Error("Device id: " + Quoted(file) + " is refused (" + reason + ") and " +
                       kept.Error() + "; using a new id for this session only");
            return NewUuid();
        }
        Log::Warning("Device id: " + Quoted(file) + " is refused (" + reason + "); kept it as " +
                     Quoted(kept.Value()) + " and made a new id");
    }
    const std::string id = NewUuid();
    std::error_code error;
    fs::create_directories(dataFolder, error);
    const FileWriteFailure written = ReplaceFileAtomically(file, id + "\n");
    if (error || written.Failed()) {
        Log::Error("Device id: cannot write " + Quoted(file) + " (" +
                   (error ? error.message() : written.what) +
                   "); using a new id for this session only");
    }
    return id;
}

}  // namespace engine
