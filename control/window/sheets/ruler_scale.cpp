/*
 * Picks how far apart a ruler's ticks and numbers stand at the current zoom. Recompute sets the
 * unit and its size first, because the step choosers read them, then tries ever coarser counts
 * through Exceeds until minor ticks lie far enough apart. LabelValue turns a distance back into
 * the number to print.
 */
#include "control/window/sheets/ruler_scale.h"

#include <array>

#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int32_t kMillimetreSize = 1000;
constexpr int32_t kPointSize = 353;
constexpr int32_t kEighthInchSize = 3175;
constexpr int32_t kEighthsPerInch = 8;

struct InchSteps {
    int32_t minor;
    int32_t middle;
    int32_t label;
};
// Minor counts of eighths tried in turn, with their middle and label counts. The last row goes
// past two inches for zooms where even two inches measure 4 pixels or less.
constexpr std::array<InchSteps, 6> kInchSteps{{{1, 4, 8}, {2, 8, 16}, {4, 40, 40}, {8, 40, 80}, {16, 80, 80},
                                               {32, 160, 160}}};

}  // namespace

// The product is in micrometres, a tenth of it in layout units: 2 points are 706 micrometres,
// hence 70 units. It is formed in 64 bits and saturated, so a large pitch cannot wrap round to a
// short length.
bool CRulerScale::Exceeds(int64_t count, const PixelsOf& pixelsOf) const {
    const int32_t layoutUnits = plat::SaturateInt32(int64_t{unitSize_} * count / 10);
    return pixelsOf(layoutUnits) > kMinTickPixels;
}

void CRulerScale::ChooseDecimalSteps(bool vertical, const PixelsOf& pixelsOf) {
    // Counts 1, 2, 5, 10, ... 500: the first whose length exceeds the pixel limit.
    for (int32_t power = 1; power <= 100; power *= 10) {
        for (const int32_t m : {1, 2, 5}) {
            if (!Exceeds(int64_t{m} * power, pixelsOf)) continue;
            switch (m) {
                case 1:
                    minor_ = power;
                    middle_ = 5 * power;
                    label_ = unit_ == ruler_unit::kCharacter && vertical ? 5 * power : 10 * power;
                    return;
                case 2:
                    // Steps of 2 put no tick on 5, so middle ticks and numbers share the tens.
                    minor_ = 2 * power;
                    middle_ = 10 * power;
                    label_ = 10 * power;
                    return;
                default:
                    minor_ = 5 * power;
                    middle_ = 50 * power;
                    label_ = 50 * power;
                    return;
            }
        }
    }
    // Reached when even 500 units fail the test; this step is taken untested.
    minor_ = 5000;
    middle_ = 50000;
    label_ = 50000;
}

void CRulerScale::ChooseInchSteps(const PixelsOf& pixelsOf) {
    for (const InchSteps& steps : kInchSteps) {
        minor_ = steps.minor;
        middle_ = steps.middle;
        label_ = steps.label;
        // The row is stored before its test, so the last one stays in force when none passes.
        if (Exceeds(steps.minor, pixelsOf)) return;
    }
}

bool CRulerScale::Recompute(int32_t unit, int32_t pitch, bool vertical, const PixelsOf& pixelsOf) {
    // The lengths are derived from members overwritten below, so they must be taken first.
    const int64_t before[3] = {MinorLength(), MiddleLength(), LabelLength()};
    const int32_t pitchBefore = pitch_;
    unit_ = unit >= 0 && unit < ruler_unit::kCount ? unit : ruler_unit::kMillimetre;
    pitch_ = pitch;
    subdivisions_ = 1;
    switch (unit_) {
        case ruler_unit::kInch:
            unitSize_ = kEighthInchSize;
            subdivisions_ = kEighthsPerInch;
            ChooseInchSteps(pixelsOf);
            break;
        case ruler_unit::kPoint: unitSize_ = kPointSize; break;
        case ruler_unit::kCharacter: unitSize_ = pitch > 0 ? pitch : 0; break;
        default: unitSize_ = kMillimetreSize; break;
    }
    if (unit_ != ruler_unit::kInch) ChooseDecimalSteps(vertical, pixelsOf);
    return before[0] != MinorLength() || before[1] != MiddleLength() || before[2] != LabelLength() ||
           pitchBefore != pitch_;
}

int64_t CRulerScale::LabelValue(int64_t micrometres) const {
    const int64_t displayed = int64_t{unitSize_} * subdivisions_;
    // An inch is 8 x 3175 = 25400 micrometres, so 63500 shows 2; the fraction is dropped toward
    // zero. A unit without size shows 0 instead of dividing by it.
    return displayed > 0 ? micrometres / displayed : 0;
}

}  // namespace vlk
