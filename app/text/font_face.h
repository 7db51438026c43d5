#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace app {

// A glyph's coverage image and where it sits relative to the pen on the baseline.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;                        // pixels from the pen to the image's left edge
    int top = 0;                         // pixels from the baseline up to the image's top edge
    std::vector<std::uint8_t> coverage;  // width * height, row 0 at the top
};

struct LineMetrics {
    float ascender = 0.0f;    // above the baseline
    float descender = 0.0f;   // below the baseline (positive)
    float lineHeight = 0.0f;  // baseline to baseline
};

// One TrueType face loaded through FreeType; metrics and images at any pixel size.
// Not thread-safe (the UI draws on the main loop).
class FontFace {
  public:
    // Throws std::runtime_error naming `path` when the file is missing or not a font.
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    LineMetrics lineMetrics(int pixelSize);
    float advance(char32_t code, int pixelSize);
    float kerning(char32_t left, char32_t right, int pixelSize);
    // Characters the face lacks come out as its "missing glyph" box.
    GlyphBitmap rasterise(char32_t code, int pixelSize);

  private:
    struct FreeType;
    void useSize(int pixelSize);

    std::string path_;
    std::unique_ptr<FreeType> freeType_;
    int currentSize_ = 0;
    std::unordered_map<std::uint64_t, float> advances_;
};

}  // namespace app
