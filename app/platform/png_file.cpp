/*
 * Saves and loads RGBA pictures through libpng. Writing checks the picture, encodes it into a
 * ".partial" file, flushes and closes that, then renames it; a reason text, empty while all is
 * well, carries the first failure through these steps. Reading uses libpng's simplified interface
 * and converts to RGBA. Both report failure by exception, but only outside the libpng calls.
 */
#include "app/platform/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace app {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("PNG file '" + path + "': " + reason);
}

// libpng requires that an error handler does not return. This one stores the message in the string
// that encode registered, then jumps back to the setjmp there.
void onPngError(png_structp png, png_const_charp message) {
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    *reason = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Runs the libpng calls; on failure leaves libpng's message in `reason`. Holds no objects with
// destructors because libpng reports errors by longjmp.
void encode(std::FILE* file, const Image& image, std::string& reason) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, onPngError, onPngWarning);
    if (!png) {
        reason = "libpng cannot start";
        return;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        reason = "libpng cannot start";
        return;
    }
    // Errors in the libpng calls below land here with `reason` already filled. `png` and `info`
    // are not changed after setjmp, so they are still valid to destroy.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int row = 0; row < image.height; ++row) {
        // Widened before multiplying so that large pictures do not overflow int. At a width of
        // 1280, row 2 starts at byte 10240.
        png_write_row(png, image.rgba.data() +
                               static_cast<size_t>(row) * static_cast<size_t>(image.width) * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace

void writePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        fail(path, "the picture is empty (" + std::to_string(image.width) + "x" +
                       std::to_string(image.height) + ")");
    }
    // encode reads rows by width and height alone, so this check keeps it inside the buffer: a 2x2
    // picture must hold exactly 16 bytes.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        fail(path, "the picture holds " + std::to_string(image.rgba.size()) + " bytes, not " +
                       std::to_string(static_cast<size_t>(image.width) * image.height * 4));
    }
    const std::string partial = path + ".partial";
    File file(std::fopen(partial.c_str(), "wb"));
    if (!file) fail(path, std::string("cannot be created: ") + std::strerror(errno));
    std::string reason;
    encode(file.get(), image, reason);
    // Buffered bytes may fail to reach the disk only now, for example when it is full. The deleter
    // ignores fclose's result, so this is checked before closing.
    bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    file.reset();
    if (reason.empty() && !flushed) reason = std::string("write failed: ") + std::strerror(errno);
    std::error_code error;
    if (reason.empty()) {
        std::filesystem::rename(partial, path, error);
        if (error) reason = "cannot be moved into place: " + error.message();
    }
    if (!reason.empty()) {
        // The result of the removal is ignored, so the caller hears of the first failure.
        std::filesystem::remove(partial, error);
        fail(path, reason);
    }
}

Image readPng(const std::string& path) {
    png_image decoder;
    std::memset(&decoder, 0, sizeof decoder);
    decoder.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&decoder, path.c_str())) {
        fail(path, std::string("cannot be read: ") + decoder.message);
    }
    decoder.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(decoder.width);
    image.height = static_cast<int>(decoder.height);
    // The size macro depends on the format, so the format is set first.
    image.rgba.resize(PNG_IMAGE_SIZE(decoder));
    if (!png_image_finish_read(&decoder, nullptr, image.rgba.data(), 0, nullptr)) {
        std::string message = decoder.message;
        png_image_free(&decoder);
        fail(path, "cannot be decoded: " + message);
    }
    return image;
}

}  // namespace app
