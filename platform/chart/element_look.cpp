/*
 * Compares looks field by field and builds the starting looks. DefaultElementLook takes the
 * in-class defaults of ElementLook and changes just the border; the other builders go through it,
 * so a change there reaches elements and series alike.
 */
#include "platform/chart/element_look.h"

#include <tuple>

namespace plat::chart {
namespace {

constexpr int32_t kChartAreaBorder = 0x808080;

}  // namespace

bool ElementLook::operator==(const ElementLook& other) const {
    // The nested structs have no comparison of their own, so a field added to ElementLook must be
    // listed here too, or looks differing in it alone compare equal.
    const auto tie = [](const ElementLook& look) {
        return std::tie(look.border.colour, look.border.lineStyle, look.border.weight, look.interior.arcFillMode,
                        look.interior.interiorType, look.interior.fillStyle, look.interior.displayFrame,
                        look.pattern.colour, look.pattern.background, look.pattern.patternStyle, look.pattern.transparent,
                        look.gradation.borderColor, look.gradation.centerColor, look.gradation.centerX,
                        look.gradation.centerY, look.gradation.gradationType, look.gradation.slantAngle,
                        look.gradation.transitions, look.picture.table, look.picture.number);
    };
    return tie(*this) == tie(other);
}

ElementLook DefaultElementLook(LookElement element) {
    ElementLook look;
    if (element == LookElement::kChartArea) {
        // The weight keeps its default of 0.2, so this border is drawn.
        look.border.colour = kChartAreaBorder;
    } else {
        look.border.weight = 0.0;
    }
    return look;
}

ElementLook DefaultSeriesLook() { return DefaultElementLook(LookElement::kPlotArea); }

std::array<ElementLook, kLookElements> DefaultElementLooks() {
    std::array<ElementLook, kLookElements> looks;
    for (size_t i = 0; i < kLookElements; ++i) looks[i] = DefaultElementLook(static_cast<LookElement>(i));
    return looks;
}

}  // namespace plat::chart
