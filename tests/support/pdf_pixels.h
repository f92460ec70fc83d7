#pragma once
// The pixels of a PDF's first page near a colour, rendered by poppler's pdftoppm (at 72 dots an
// inch unless told), for tests of what lands on paper.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/colour.h"

namespace test_support {

// The bounds of the pixels near the colour and their count; count -1 when pdftoppm cannot
// render the page.
struct ColourPatch {
    int32_t count = 0;
    int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

inline ColourPatch PixelsNear(const std::filesystem::path& pdf, plat::gfx::Colour colour, int dotsPerInch = 72) {
    const std::filesystem::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
    const std::string command = "pdftoppm -r " + std::to_string(dotsPerInch) + " -singlefile -f 1 -l 1 '" + pdf.string() + "' '" + stem.string() + "'";
    ColourPatch patch;
    if (std::system(command.c_str()) != 0) return {-1};
    std::ifstream in(stem.string() + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || maximum != 255) return {-1};
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    const int r = plat::gfx::RedOf(colour), g = plat::gfx::GreenOf(colour), b = plat::gfx::BlueOf(colour);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            if (std::abs(p[0] - r) > 12 || std::abs(p[1] - g) > 12 || std::abs(p[2] - b) > 12) continue;
            ++patch.count;
            patch.left = std::min(patch.left, x);
            patch.top = std::min(patch.top, y);
            patch.right = std::max(patch.right, x + 1);
            patch.bottom = std::max(patch.bottom, y + 1);
        }
    }
    return patch;
}

}  // namespace test_support
