#include "host/demo/demo_composition_steps.h"

#include <cairo.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "control/view/canvas/rir_canvas.h"
#include "control/window/ime/composition_display.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_report.h"
#include "platform/gfx/pixel_surface.h"
#include "platform/ime/ime_library.h"

namespace khost::demo {

namespace {

namespace gfx = plat::gfx;

constexpr char kCompositionPngName[] = "demo-composition.png";

// The picture at 96 pixels an inch: 480 x 320 pixels, 0.01 mm a logical unit.
constexpr gfx::Size kPixels{480, 320};
constexpr int32_t kWidth = 12700;
constexpr int32_t kHeight = 8467;
constexpr int32_t kMargin = 265;     // 10 pixels
constexpr int32_t kCharSize = 635;   // 24 points: cells of 24 pixels
constexpr int32_t kBandHeight = 2117;  // the horizontal composition's band, 80 pixels

// 日本語を is the clause being converted, 入力 a converted clause, the rest plain input; the
// cursor stands at the end.
constexpr char16_t kComposition[] = u"日本語を入力しています";
constexpr uint16_t kTargetClause = 1;
constexpr uint16_t kConvertedClause = 2;

[[nodiscard]] plat::ime::AttributeStyles ClauseStyles() {
    plat::ime::AttributeStyles styles{};
    styles[kTargetClause] = {0x800000, 0xFFFFFF, 0};  // white on navy
    styles[kConvertedClause] = {0xFFFFFF, 0, 1};      // underlined
    return styles;
}

}  // namespace

bool ShowComposition(const std::filesystem::path& folder, bool fixedFonts) {
    PrintSection("Composition");
    const DemoMeasuring measuring(fixedFonts);
    const std::u16string_view chars = kComposition;
    std::vector<uint16_t> attrs(chars.size(), 0);
    for (size_t i = 0; i < 4; ++i) attrs[i] = kTargetClause;
    for (size_t i = 4; i < 6; ++i) attrs[i] = kConvertedClause;
    const int32_t cursor = static_cast<int32_t>(chars.size());
    const plat::ime::AttributeStyles styles = ClauseStyles();

    vlk::CRirCanvas canvas;
    if (canvas.Open(&kPixels, nullptr) != 1 || canvas.SetMapping(vlk::kMappingHundredthMm) != 1) {
        return ReportFailure("opening the composition's canvas");
    }
    gfx::PixelSurface* pixels = canvas.GetDevice()->Pixels();
    if (pixels == nullptr) return ReportFailure("reaching the composition's pixels");
    pixels->FillRect(pixels->Bounds(), 0xFFFFFF);

    // Horizontally along the top band; vertically from the right edge below it, wrapping to the
    // left at the bottom.
    const int32_t across = vlk::DrawCompositionPicture(canvas, {0, 0, kWidth, kBandHeight}, {kMargin, kMargin},
                                                       kCharSize, false, chars, attrs, cursor, styles);
    const int32_t down = vlk::DrawCompositionPicture(canvas, {0, kBandHeight, kWidth, kHeight},
                                                     {kWidth - kMargin, kBandHeight + kMargin}, kCharSize, true,
                                                     chars, attrs, cursor, styles);
    if (across == 0 || down == 0) return ReportFailure("drawing the composition");
    pixels->Flush();
    const std::string path = (folder / kCompositionPngName).string();
    if (cairo_surface_write_to_png(pixels->Cairo(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        return ReportFailure("writing " + path);
    }
    std::cout << "  " << chars.size() << " units in three clause styles drawn in " << across
              << " horizontal line(s) and " << down << " vertical line(s) into " << kCompositionPngName << '\n';
    return true;
}

}  // namespace khost::demo
