/*
 * Keeps a figure's style as a list of doubles and converts it to and from the bytes that follow
 * the figure's head. One table drives everything: a field's place in it is both its index in the
 * values and its position in the stored data. Reading starts from the table's defaults and
 * overlays what the bytes hold, passing each value through Set, so stored data obeys the same
 * limits as a caller's. WithFigureStyle rebuilds the figure from its head and newly written style
 * bytes.
 */
#include "platform/modules/figures/figure_style.h"

#include <algorithm>
#include <cmath>

#include "platform/modules/figures/figure_pages.h"
#include "platform/modules/figures/figure_paint.h"
#include "platform/util/ascii_case.h"
#include "platform/util/byte_order.h"

namespace plat {
namespace {

using Part = FigureStylePart;
using Kind = FigureFieldKind;

constexpr uint8_t kStyleMarker = 0x53;
constexpr double kThousandths = 1000.0;
constexpr size_t kStyleStart = kFigureHeadSize + 1;  // after the type byte of the own bytes
constexpr size_t kStyleHeader = 2;                   // marker, field count
constexpr size_t kStyleLengthOffset = 4;                  // of the head's total length

// The order is the stored format: moving or inserting a field would give existing data other
// meanings, while one added at the end reads as its default from shorter data. The count is stored
// in one byte, so the table cannot exceed 255 fields.
constexpr FigureStyleField kFields[] = {
    {u"LineStyle", Part::kBorder, Kind::kLong, 1},
    {u"Weight", Part::kBorder, Kind::kDouble, 0.3},
    {u"Color", Part::kBorder, Kind::kLong, static_cast<double>(kFigureInk)},
    {u"HeadStyle", Part::kArrow, Kind::kLong, 0},
    {u"ArrowSide", Part::kArrow, Kind::kLong, 0},
    {u"HeadLength", Part::kArrow, Kind::kDouble, 3.0},
    {u"HeadAngle1", Part::kArrow, Kind::kLong, 0},
    {u"HeadAngle2", Part::kArrow, Kind::kLong, 0},
    {u"InteriorType", Part::kInterior, Kind::kLong, 0},
    {u"DisplayFrame", Part::kInterior, Kind::kBool, 1},
    {u"ArcFillMode", Part::kInterior, Kind::kLong, 0},
    {u"PatternStyle", Part::kPattern, Kind::kLong, 0},
    {u"Color", Part::kPattern, Kind::kLong, static_cast<double>(gfx::kWhite)},
    {u"BackgroundColor", Part::kPattern, Kind::kLong, static_cast<double>(gfx::kWhite)},
    {u"Transparent", Part::kPattern, Kind::kBool, 0},
    {u"BorderColor", Part::kGradation, Kind::kLong, 0},
    {u"CenterColor", Part::kGradation, Kind::kLong, 0},
    {u"CenterX", Part::kGradation, Kind::kLong, 0},
    {u"CenterY", Part::kGradation, Kind::kLong, 0},
    {u"GradationType", Part::kGradation, Kind::kLong, 0},
    {u"SlantAngle", Part::kGradation, Kind::kLong, 0},
};
constexpr size_t kFieldCount = std::size(kFields);

int32_t Stored(const FigureStyleField& field, double value) {
    // Rounding absorbs floating-point error in the product: 0.3 is stored as 300 and read back as
    // 300 / 1000. The clamp below matters because casting a double outside the 32-bit range is
    // undefined.
    const double scaled = field.kind == Kind::kDouble ? std::round(value * kThousandths) : value;
    return static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

}  // namespace

std::span<const FigureStyleField> FigureStyleFields() { return kFields; }

std::optional<size_t> FindFigureStyleField(FigureStylePart part, std::u16string_view name) {
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].part == part && EqualsNoCaseAscii<char16_t>(kFields[i].name, name)) return i;
    }
    return std::nullopt;
}

FigureStyle::FigureStyle() {
    for (const FigureStyleField& field : kFields) values.push_back(field.initial);
}

double FigureStyle::Value(std::u16string_view name) const {
    // Names match exactly and the first one wins, so "Color" here is the border's. The pattern's
    // colour has to be found by part through FindFigureStyleField, as PaintFigure does.
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].name == name) return values[i];
    }
    return 0;
}

void FigureStyle::Set(size_t field, double value) {
    if (field >= kFieldCount) return;
    // Comparisons with NaN are false, so the clamps below would let it through.
    if (std::isnan(value)) value = 0;
    switch (kFields[field].kind) {
    case Kind::kLong: value = std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)); break;
    case Kind::kBool: value = value != 0 ? 1 : 0; break;
    case Kind::kDouble:
        // A weight of 12.5 becomes 10. The wider bound for other lengths still fits 32 bits once
        // stored in thousandths: 2000000 × 1000 is below 2147483647.
        value = std::clamp(value, kFields[field].name == u"Weight" ? 0.0 : -2000000.0,
                           kFields[field].name == u"Weight" ? kFigureMaxWeight : 2000000.0);
        break;
    }
    values[field] = value;
}

void FigureStyle::CopyPart(const FigureStyle& other, FigureStylePart part) {
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].part == part) values[i] = other.values[i];
    }
}

std::vector<uint8_t> FigureStyleBytes(uint8_t type, const FigureStyle& style) {
    std::vector<uint8_t> bytes{type, kStyleMarker, static_cast<uint8_t>(kFieldCount)};
    bytes.resize(bytes.size() + kFieldCount * 4);
    for (size_t i = 0; i < kFieldCount; ++i) {
        // Field i starts at byte 3 + 4i, after the type, marker and count; Weight, field 1, is at
        // byte 7.
        StoreBig<int32_t>(bytes.data() + 1 + kStyleHeader + i * 4, Stored(kFields[i], style.values[i]));
    }
    return bytes;
}

FigureStyle ReadFigureStyle(std::span<const uint8_t> figure) {
    FigureStyle style;
    // A type-15 figure's own bytes are the library's word and an array handle, never a style.
    if (FigureType(figure) == kFigureTypeWithArray || figure.size() < kStyleStart + kStyleHeader ||
        figure[kStyleStart] != kStyleMarker) {
        return style;
    }
    // Fields beyond this table are ignored.
    const size_t count = std::min<size_t>(figure[kStyleStart + 1], kFieldCount);
    const size_t first = kStyleStart + kStyleHeader;
    // Only whole values are read: with 10 bytes after the count, two fields are taken and the rest
    // keep their defaults.
    for (size_t i = 0; i < count && first + (i + 1) * 4 <= figure.size(); ++i) {
        const double stored = LoadBig<int32_t>(figure.data() + first + i * 4);
        style.Set(i, kFields[i].kind == Kind::kDouble ? stored / kThousandths : stored);
    }
    return style;
}

std::vector<uint8_t> WithFigureStyle(std::span<const uint8_t> figure, const FigureStyle& style) {
    const uint8_t type = FigureType(figure);
    if (type == kFigureTypeWithArray || figure.size() < kFigureHeadSize) return {figure.begin(), figure.end()};
    // The own bytes' type byte as the figure had it (the figure's type when it had none).
    const uint8_t ownType = figure.size() > kFigureHeadSize ? figure[kFigureHeadSize] : type;
    std::vector<uint8_t> data(figure.begin(), figure.begin() + kFigureHeadSize);
    const std::vector<uint8_t> own = FigureStyleBytes(ownType, style);
    data.insert(data.end(), own.begin(), own.end());
    // The copied head still states the old length, which IsWellFormedFigure would refuse once the
    // own bytes change size.
    StoreBig<uint32_t>(data.data() + kStyleLengthOffset, static_cast<uint32_t>(data.size()));
    return data;
}

}  // namespace plat
