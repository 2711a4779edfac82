// Stands in for the photo capture program in tests: writes a JPEG picture of 400 × 300 pixels to
// every path it is given, and, when CAPTURE_LOG names a file, appends its arguments there, one a
// line, as it received them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "outside/kits/image_control.h"

int main(int argc, char** argv) {
    if (const char* log = std::getenv("CAPTURE_LOG")) {
        std::ofstream out(log, std::ios::app);
        for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
    }
    kits::RgbImage image;
    image.width = 400;
    image.height = 300;
    image.pixels.resize(400 * 300 * 3);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            unsigned char* p = &image.pixels[(static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x)) * 3];
            p[0] = static_cast<unsigned char>(x * 255 / 399);
            p[1] = static_cast<unsigned char>(y * 255 / 299);
            p[2] = static_cast<unsigned char>((x / 40 + y / 30) % 2 ? 200 : 60);
        }
    std::string error;
    const std::string jpeg = kits::encode_jpeg(image, 90, error);
    int rc = jpeg.empty() ? 2 : 0;
    for (int i = 1; i < argc; ++i) {
        std::ofstream f(argv[i], std::ios::binary | std::ios::trunc);
        if (!f.write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()))) rc = 1;
    }
    return rc;
}
