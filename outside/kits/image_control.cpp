/*
 * Turns JPEG bytes into RGB pixels and back with libjpeg, and holds one picture for a picture
 * control. A load decodes the bytes first and replaces the picture held only when that succeeds;
 * both the bytes as given and the decoded pixels are kept. Draw hands the bytes to the control,
 * while SaveAs encodes the pixels anew. Draw and the area measure need a control bound by Init;
 * loading and saving do not.
 */
#include "outside/kits/image_control.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "outside/runtime/errors.h"
#include "outside/runtime/files.h"
#include "outside/runtime/window.h"

namespace kits {

namespace {

// Pixels per dialog unit of a picture control, as the routines measure its area.
constexpr int kPixelsPerUnit = 2;

// libjpeg reports fatal errors through a callback that must not return: it jumps back here.
struct JpegError {
    // Must stay the first member: libjpeg knows only the address of mgr, and on_jpeg_error casts
    // it back to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

void on_jpeg_error(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    // Lands in the setjmp of the running decode or encode call, which releases the codec's memory
    // and returns failure.
    std::longjmp(e->jump, 1);
}

}  // namespace

bool decode_jpeg(std::string_view bytes, RgbImage& out, std::string& error) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8) {
        error = "no es una imagen JPEG";
        return false;
    }
    // Zeroed, so that destroying it is harmless even when an error jumps out of its creation.
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which fills the whole table with defaults, among them a handler
    // that ends the process.
    err.mgr.error_exit = on_jpeg_error;
    RgbImage image;
    // `out` is not touched on this way out, so LoadBlob still sees a width of 0 and does not take
    // the failure for an oversized picture.
    if (setjmp(err.jump)) {
        error = err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from the caller's bytes, so they must stay valid until decoding ends.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (static_cast<std::int64_t>(info.image_width) * info.image_height > kMaxPicturePixels) {
        out = RgbImage{static_cast<int>(info.image_width), static_cast<int>(info.image_height), {}};
        error = "la imagen anuncia " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
                " píxeles, más de los que se admiten";
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to stand between the header, whose reading sets a default, and the start, which fixes
    // the output. Grey pictures then also give three bytes per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    while (info.output_scanline < info.output_height) {
        // Rows lie end to end without padding: at width 100, row 2 starts at byte 600.
        JSAMPROW row = image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(image.width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out = std::move(image);
    return true;
}

std::string encode_jpeg(const RgbImage& image, int quality, std::string& error) {
    // A pixel buffer of the wrong length is refused too: the row loop would read past the end of a
    // short one.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
        error = "imagen vacía";
        return {};
    }
    jpeg_compress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_jpeg_error;
    // A null buffer makes jpeg_mem_dest allocate one with malloc, which has to be freed here on
    // both ways out.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        error = err.message;
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and would overwrite a quality set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(image.pixels.data() + static_cast<std::size_t>(info.next_scanline) *
                                                                   static_cast<std::size_t>(image.width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

int CFIImageControlClass::Init(rt::Window& window, int control, int, int) {
    const rt::Control* c = window.control(control);
    if (!c || c->type != rt::ctl::Image) return 0;
    window_ = &window;
    control_ = control;
    return 1;
}

int CFIImageControlClass::LoadBlob(std::string_view bytes) {
    RgbImage image;
    std::string error;
    oversized_ = {};
    if (!decode_jpeg(bytes, image, error)) {
        // Only the refusal for size leaves a width in the local picture.
        if (image.width > 0) oversized_ = {image.width, image.height};
        rt::set_error(rt::kInvalidFileName, {}, error);
        return 0;
    }
    bytes_ = std::string(bytes);
    image_ = std::move(image);
    return 1;
}

int CFIImageControlClass::LoadFile(std::string_view path) {
    std::string bytes;
    // Cleared here as well, because a bad path or a failed read returns before LoadBlob.
    oversized_ = {};
    if (path.empty()) {
        rt::set_error(rt::kFileNotFound, {}, "no se encontró el archivo");
        return 0;
    }
    if (rt::read_file(path, bytes, rt::Links::Refuse) != 0) return 0;
    return LoadBlob(bytes);
}

void CFIImageControlClass::Clear() {
    bytes_.clear();
    image_ = RgbImage{};
}

void CFIImageControlClass::GetClientAreaNoScrollbars(Rect& area) const {
    area = Rect{};
    if (const rt::Control* c = window_ ? window_->control(control_) : nullptr) {
        area.right = c->width * kPixelsPerUnit;
        area.bottom = c->height * kPixelsPerUnit;
    }
}

void CFIImageControlClass::Draw() {
    rt::Control* c = window_ ? window_->control(control_) : nullptr;
    if (!c) return;
    // The control gets its own copy, so after Clear or another load it keeps this picture until
    // Draw runs again.
    c->image = bytes_.empty() ? nullptr : std::make_shared<const std::string>(bytes_);
    c->zoom = bytes_.empty() ? 0 : zoom_;
    window_->refresh();
}

int CFIImageControlClass::SaveAs(std::string_view path, int) {
    if (bytes_.empty()) {
        rt::set_error(rt::kInvalidFileName, {}, "no hay una imagen para guardar");
        return 0;
    }
    std::string error;
    const std::string jpeg = encode_jpeg(image_, 90, error);
    if (jpeg.empty()) {
        rt::set_error(rt::kInvalidFileName, {}, error);
        return 0;
    }
    return rt::write_file(path, jpeg) == 0 ? 1 : 0;
}

float fit_zoom(int area_width, int area_height, int picture_width, int picture_height) {
    // An empty picture gives 0 instead of a division by zero. An area of 200 x 160 and a picture
    // of 400 x 200 give the ratios 0.5 and 0.8, hence 0.5.
    if (picture_width <= 0 || picture_height <= 0) return 0;
    const double w = static_cast<double>(area_width) / picture_width;
    const double h = static_cast<double>(area_height) / picture_height;
    return static_cast<float>(w < h ? w : h);
}

}  // namespace kits
