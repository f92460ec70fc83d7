#pragma once
// Comparing pictures with golden PNG files: the share of pixels whose colour differs by more
// than a threshold in any channel. Pictures match a golden one when at most 0.5 % of their
// pixels are off by more than 16. Setting KELTO_UPDATE_GOLDEN=1 writes missing or differing
// golden files from the pictures instead of failing.

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

struct PixelDifference {
    bool comparable = false;  // both pictures were read and have the same size
    int64_t pixels = 0;
    int64_t offPixels = 0;    // pixels off by more than the threshold in a channel
    double Share() const { return pixels ? static_cast<double>(offPixels) / static_cast<double>(pixels) : 0; }
};

inline constexpr int kGoldenThreshold = 16;
inline constexpr double kGoldenShare = 0.005;

// Compares two image surfaces (RGB24 or ARGB32) pixel by pixel.
inline PixelDifference ComparePixels(cairo_surface_t* a, cairo_surface_t* b, int threshold = kGoldenThreshold) {
    PixelDifference result;
    if (!a || !b || cairo_surface_status(a) != CAIRO_STATUS_SUCCESS || cairo_surface_status(b) != CAIRO_STATUS_SUCCESS)
        return result;
    if (cairo_surface_get_type(a) != CAIRO_SURFACE_TYPE_IMAGE || cairo_surface_get_type(b) != CAIRO_SURFACE_TYPE_IMAGE)
        return result;
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) return result;
    const auto is32 = [](cairo_surface_t* s) {
        const cairo_format_t f = cairo_image_surface_get_format(s);
        return f == CAIRO_FORMAT_RGB24 || f == CAIRO_FORMAT_ARGB32;
    };
    if (!is32(a) || !is32(b)) return result;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    result.comparable = true;
    result.pixels = int64_t{width} * height;
    for (int y = 0; y < height; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int ca = static_cast<int>((ra[x] >> shift) & 0xFF), cb = static_cast<int>((rb[x] >> shift) & 0xFF);
                if (std::abs(ca - cb) > threshold) {
                    ++result.offPixels;
                    break;
                }
            }
        }
    }
    return result;
}

// Compares two PNG files; not comparable when either cannot be read.
inline PixelDifference ComparePngFiles(const std::filesystem::path& a, const std::filesystem::path& b,
                                       int threshold = kGoldenThreshold) {
    cairo_surface_t* sa = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* sb = cairo_image_surface_create_from_png(b.c_str());
    const PixelDifference result = ComparePixels(sa, sb, threshold);
    cairo_surface_destroy(sa);
    cairo_surface_destroy(sb);
    return result;
}

// Whether the picture matches the golden PNG file; with KELTO_UPDATE_GOLDEN=1 a missing or
// differing golden file is written from the picture and the answer is true.
inline bool MatchesGolden(cairo_surface_t* picture, const std::filesystem::path& golden, std::string* why = nullptr) {
    cairo_surface_t* expected = cairo_image_surface_create_from_png(golden.c_str());
    const PixelDifference difference = ComparePixels(picture, expected);
    cairo_surface_destroy(expected);
    const bool matches = difference.comparable && difference.Share() <= kGoldenShare;
    const char* update = std::getenv("KELTO_UPDATE_GOLDEN");
    if (!matches && update && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        return cairo_surface_write_to_png(picture, golden.c_str()) == CAIRO_STATUS_SUCCESS;
    }
    if (why) {
        *why = difference.comparable ? std::to_string(difference.offPixels) + " of " + std::to_string(difference.pixels) +
                                           " pixels off"
                                     : "not comparable with " + golden.string();
    }
    return matches;
}

}  // namespace test_support
