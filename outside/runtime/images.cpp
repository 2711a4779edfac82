/*
 * Keeps a process-wide table of named pictures and reads pixel sizes out of raw picture bytes.
 * Registering stores only a builder function; the first lookup runs it and caches the result,
 * which later lookups share. A single mutex guards the table. The size reader is independent of it
 * and looks only at header fields.
 */
#include "outside/runtime/images.h"

#include <map>
#include <mutex>

#include "outside/runtime/text.h"

namespace rt {
namespace {

struct Resource {
    std::function<std::string()> make;
    ImageBytes bytes;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, Resource> resources;   // upper-cased names
};
Registry& registry() {
    static Registry r;
    return r;
}

// Answers 0 past the end, so the readers built on it need no bounds checks. Bytes 01 02 give 258
// through be16 and 513 through le16.
unsigned byte_at(std::string_view b, std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; }
unsigned be16(std::string_view b, std::size_t i) { return byte_at(b, i) << 8 | byte_at(b, i + 1); }
unsigned le16(std::string_view b, std::size_t i) { return byte_at(b, i) | byte_at(b, i + 1) << 8; }
unsigned be32(std::string_view b, std::size_t i) { return be16(b, i) << 16 | be16(b, i + 2); }
int le32(std::string_view b, std::size_t i) { return static_cast<int>(le16(b, i) | le16(b, i + 2) << 16); }

}  // namespace

void register_image(std::string_view name, std::function<std::string()> make) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a name again replaces the builder and drops the cached bytes.
    r.resources[upper(name)] = Resource{std::move(make), nullptr};
}

ImageBytes image_resource(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.resources.find(upper(clip(name)));
    if (it == r.resources.end()) return nullptr;
    // The builder runs with the mutex held, so it must not call back into this registry.
    if (!it->second.bytes) it->second.bytes = std::make_shared<const std::string>(it->second.make());
    return it->second.bytes;
}

ImageSize image_size(std::string_view b) {
    if (b.size() > 24 && b.substr(1, 3) == "PNG") return {static_cast<int>(be32(b, 16)), static_cast<int>(be32(b, 20))};
    if (b.size() > 26 && b.substr(0, 2) == "BM") {
        // A negative height marks rows stored top-down; only its magnitude is the size.
        int h = le32(b, 22);
        return {le32(b, 18), h < 0 ? -h : h};
    }
    if (b.size() > 10 && b.substr(0, 3) == "GIF") return {static_cast<int>(le16(b, 6)), static_cast<int>(le16(b, 8))};
    if (b.size() > 4 && byte_at(b, 0) == 0xFF && byte_at(b, 1) == 0xD8) {
        // The first start-of-frame marker holds the size.
        for (std::size_t i = 2; i + 9 < b.size();) {
            if (byte_at(b, i) != 0xFF) return {};
            unsigned marker = byte_at(b, i + 1);
            // C4, C8 and CC lie in this range but are not frame headers.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                return {static_cast<int>(be16(b, i + 7)), static_cast<int>(be16(b, i + 5))};
            // The segment length counts its own two bytes but not the marker's.
            i += 2 + be16(b, i + 2);
        }
    }
    return {};
}

}  // namespace rt
