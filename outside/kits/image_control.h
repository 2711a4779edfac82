#pragma once
// The image-control kit: one picture bound to a picture control of a window, loaded from a file
// or a BLOB, drawn at a zoom, and written as a JPEG file. Pictures are held as JPEG bytes; the
// codec is the system's JPEG library.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Window;
}

namespace kits {

// A picture whose header announces more pixels than this is refused before its pixels are
// allocated: a few hundred bytes can announce 65500 × 65500.
constexpr std::int64_t kMaxPicturePixels = 50'000'000;

// A decoded picture: 8-bit RGB, rows top to bottom.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;   // width * height * 3
};

// Decodes JPEG bytes; false, with why in `error`, when they are not a JPEG picture. A picture
// announcing more than kMaxPicturePixels is refused after its header: `out` then holds the
// announced size and no pixels.
bool decode_jpeg(std::string_view bytes, RgbImage& out, std::string& error);
// Encodes a picture as JPEG (quality 0 … 100); empty with why in `error` on failure.
std::string encode_jpeg(const RgbImage& image, int quality, std::string& error);

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class CFIImageControlClass {
public:
    // Binds the kit to a picture control of an open window. 1 when attached; the two set-up codes
    // are taken as the callers give them and change nothing.
    int Init(rt::Window& window, int control, int setup1 = 0, int setup2 = 0);
    // 1 when the file holds a picture, which is then the one held; else 0 and nothing changes. A
    // symbolic link, a FIFO or a device is not read.
    int LoadFile(std::string_view path);
    // The same from a BLOB's bytes.
    int LoadBlob(std::string_view bytes);
    // The size the last picture refused for its size announced; 0 × 0 when the last load was not
    // refused for that.
    struct Size {
        int width = 0, height = 0;
    };
    Size Oversized() const { return oversized_; }
    // Forgets the picture; the control shows none once drawn.
    void Clear();
    bool HasImage() const { return !bytes_.empty(); }
    int ImageWidth() const { return image_.width; }
    int ImageHeight() const { return image_.height; }
    // The control's inner area in pixels: right and bottom are its width and height.
    void GetClientAreaNoScrollbars(Rect& area) const;
    // The scale the picture is drawn at, and the drawing itself (the control gets its bytes).
    void SetZoom(float zoom) { zoom_ = zoom; }
    float Zoom() const { return zoom_; }
    void Draw();
    // Writes the picture held to the path in format 2 (JPEG). 1 when written; 0 with the runtime
    // error state saying why (no picture held, the file could not be written, the path is a
    // symbolic link or not a regular file: nothing is written through it).
    int SaveAs(std::string_view path, int format = 2);
    const std::string& bytes() const { return bytes_; }

private:
    rt::Window* window_ = nullptr;
    int control_ = 0;
    std::string bytes_;
    RgbImage image_;
    Size oversized_;
    float zoom_ = 1.0f;
};

// The zoom that shows the whole picture in the area at the largest scale keeping its proportions:
// the smaller of the two ratios (equal ratios take the height's).
float fit_zoom(int area_width, int area_height, int picture_width, int picture_height);

}  // namespace kits
