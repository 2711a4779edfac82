#pragma once
// The picture resources of the library's modules, by name ("EstadioPlano.jpg"): a picture control
// whose text names one shows its bytes. Each is made once, when first asked for.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

using ImageBytes = std::shared_ptr<const std::string>;

// Registers a resource; `make` gives its bytes (any format a display reads: JPEG, PNG, BMP).
void register_image(std::string_view name, std::function<std::string()> make);
// The resource's bytes (names compare without case); null when there is none.
ImageBytes image_resource(std::string_view name);

// A picture's size in pixels from its bytes (PNG, JPEG, BMP, GIF); {0, 0} when unknown.
struct ImageSize {
    int width = 0, height = 0;
};
ImageSize image_size(std::string_view bytes);

}  // namespace rt
