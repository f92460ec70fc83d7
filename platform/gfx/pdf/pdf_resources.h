#pragma once
// The resources every page of a PDF document shares, in one dictionary written at the end: the
// fonts, the tiling patterns of hatch and dot brushes, and the images of pictures.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>

#include "platform/gfx/ext_pen_styles.h"
#include "platform/gfx/pdf/pdf_fonts.h"

namespace plat::gfx::pdf {

class PdfResources {
public:
    explicit PdfResources(PdfFile& file) : file_(file), object_(file.Reserve()) {}
    uint32_t Object() const { return object_; }
    PdfFonts& Fonts() { return fonts_; }
    PdfFile& File() { return file_; }

    // The number of the pattern (/P<n>) that repeats the 8 by 8 brush cell from device pixel
    // (0, 0) of a page of the given height; set pixels take the colour given with the pattern.
    // Patterns are placed in the page's default space, so each page height has its own.
    int32_t Pattern(const BrushPatternRows& rows, double pointsPerDot, int32_t pageHeightDots);
    // Writes an image of width by height pixels (rgb: 3 bytes a pixel, rows top down; alpha:
    // one byte a pixel, or empty when the image is opaque) and gives its number (/I<n>).
    int32_t Image(int32_t width, int32_t height, std::span<const uint8_t> rgb, std::span<const uint8_t> alpha);
    // The dictionary itself, and the fonts, once every page is written.
    void Write();

private:
    PdfFile& file_;
    uint32_t object_;
    PdfFonts fonts_;
    std::map<std::tuple<uint64_t, double, int32_t>, int32_t> patterns_;
    std::string patternEntries_, imageEntries_;
    int32_t images_ = 0;
};

}  // namespace plat::gfx::pdf
