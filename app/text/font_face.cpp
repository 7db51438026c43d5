/*
 * Wraps one FreeType face and answers size-dependent questions about it in float pixels. The face
 * holds a single active size, so methods that read scaled data go through useSize first. Advances
 * are cached per size and character, while kerning and glyph images are fetched from FreeType on
 * each call.
 */
#include "app/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace app {

struct FontFace::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first because closing the library also destroys the faces it still owns. The
    // null checks cover a constructor that threw halfway.
    ~FreeType() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// FreeType gives these values in 1/64 pixel units, so 832 means 13 pixels.
float fromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

}  // namespace

// freeType_ is complete before the body runs, so each throw below still releases whatever was
// opened.
FontFace::FontFace(const std::string& path) : path_(path), freeType_(std::make_unique<FreeType>()) {
    if (FT_Init_FreeType(&freeType_->library) != 0) {
        throw std::runtime_error("font '" + path + "': FreeType does not start");
    }
    FT_Error error = FT_New_Face(freeType_->library, path.c_str(), 0, &freeType_->face);
    if (error == FT_Err_Cannot_Open_Resource) {
        throw std::runtime_error("font '" + path + "' does not exist or cannot be read");
    }
    if (error != 0) {
        throw std::runtime_error("font '" + path +
                                 "' is not a font file FreeType can read (error " +
                                 std::to_string(error) + ")");
    }
    if (!FT_IS_SCALABLE(freeType_->face)) {
        throw std::runtime_error("font '" + path + "' has no outlines to scale");
    }
}

// Defined here because unique_ptr needs the complete FreeType struct to delete it.
FontFace::~FontFace() = default;

void FontFace::useSize(int pixelSize) {
    if (pixelSize < 1) {
        throw std::invalid_argument("font '" + path_ + "': pixel size " +
                                    std::to_string(pixelSize) + " is below 1");
    }
    if (pixelSize == currentSize_) return;
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(freeType_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

LineMetrics FontFace::lineMetrics(int pixelSize) {
    useSize(pixelSize);
    const FT_Size_Metrics& metrics = freeType_->face->size->metrics;
    // FreeType measures the descender upwards, making it negative below the baseline, hence the
    // sign change.
    return {fromFixed(metrics.ascender), -fromFixed(metrics.descender), fromFixed(metrics.height)};
}

float FontFace::advance(char32_t code, int pixelSize) {
    // Size sits in the upper 32 bits and the character in the lower 32, so no two pairs share a
    // key. A character that fails to load is cached with advance 0 and not tried again.
    std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | code;
    auto found = advances_.find(key);
    if (found != advances_.end()) return found->second;
    useSize(pixelSize);
    float value = 0.0f;
    if (FT_Load_Char(freeType_->face, code, FT_LOAD_DEFAULT) == 0) {
        value = fromFixed(freeType_->face->glyph->advance.x);
    }
    advances_.emplace(key, value);
    return value;
}

float FontFace::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(freeType_->face)) return 0.0f;
    useSize(pixelSize);
    FT_Vector delta{};
    FT_Get_Kerning(freeType_->face, FT_Get_Char_Index(freeType_->face, left),
                   FT_Get_Char_Index(freeType_->face, right), FT_KERNING_DEFAULT, &delta);
    return fromFixed(delta.x);
}

GlyphBitmap FontFace::rasterise(char32_t code, int pixelSize) {
    useSize(pixelSize);
    GlyphBitmap out;
    if (FT_Load_Char(freeType_->face, code, FT_LOAD_RENDER) != 0) return out;
    const FT_GlyphSlot slot = freeType_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // The rows are copied one at a time because pitch, the byte step between rows, may differ
        // from the width. The copy is needed since the next glyph load reuses the slot's bitmap.
        const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
        std::copy(source, source + out.width,
                  out.coverage.begin() + static_cast<std::ptrdiff_t>(row * out.width));
    }
    return out;
}

}  // namespace app
