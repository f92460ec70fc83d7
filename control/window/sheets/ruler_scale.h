#pragma once
// The scale of a ruler gauge: which unit it counts in, how many units lie between its minor
// ticks, its middle ticks and its numbers, chosen so that minor ticks stay more than 4 pixels
// apart at the sheet's zoom. Every length is in micrometres (layout units times ten), so that
// tick positions keep a tenth of a layout unit.

#include <cstdint>
#include <functional>

namespace vlk {

// Ruler unit kinds of the view settings' current block.
namespace ruler_unit {
inline constexpr int32_t kMillimetre = 0;
inline constexpr int32_t kInch = 1;
inline constexpr int32_t kPoint = 2;
inline constexpr int32_t kCharacter = 3;
inline constexpr int32_t kCount = 4;
}  // namespace ruler_unit

class CRulerScale {
public:
    // Pixels along the ruler of a length in layout units (the sheet's zoom).
    using PixelsOf = std::function<int32_t(int32_t layoutUnits)>;

    // Minor ticks closer than this many pixels give a coarser step.
    static constexpr int32_t kMinTickPixels = 4;

    // Chooses the steps for a unit kind; `pitch` is the character pitch in micrometres (the
    // character unit's size), `vertical` the ruler's orientation. True when a step length or
    // the pitch changed. An unknown unit counts in millimetres.
    bool Recompute(int32_t unit, int32_t pitch, bool vertical, const PixelsOf& pixelsOf);

    int32_t GetUnit() const { return unit_; }
    int32_t GetUnitSize() const { return unitSize_; }        // micrometres
    int32_t GetSubdivisions() const { return subdivisions_; }  // units per displayed unit
    int32_t GetMinorCount() const { return minor_; }
    int32_t GetMiddleCount() const { return middle_; }
    int32_t GetLabelCount() const { return label_; }
    // Step lengths in micrometres; 0 when the unit has no size (a character unit without pitch).
    int64_t MinorLength() const { return int64_t{unitSize_} * minor_; }
    int64_t MiddleLength() const { return int64_t{unitSize_} * middle_; }
    int64_t LabelLength() const { return int64_t{unitSize_} * label_; }
    int32_t GetPitch() const { return pitch_; }
    // The number shown at a distance (micrometres) from the zero point: whole displayed units.
    int64_t LabelValue(int64_t micrometres) const;

private:
    void ChooseDecimalSteps(bool vertical, const PixelsOf& pixelsOf);
    void ChooseInchSteps(const PixelsOf& pixelsOf);
    bool Exceeds(int64_t count, const PixelsOf& pixelsOf) const;

    int32_t unit_ = ruler_unit::kMillimetre;
    int32_t unitSize_ = 1000;
    int32_t subdivisions_ = 1;
    int32_t minor_ = 1;
    int32_t middle_ = 5;
    int32_t label_ = 10;
    int32_t pitch_ = 0;
};

}  // namespace vlk
