// A figure's style in its own bytes: kept through a change of style with the head untouched,
// older or cut data read as far as it goes, values held to their kinds; and painted: the pen's
// width and colour, a line's arrow heads and the fill follow the style.
#include "platform/modules/figures/figure_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx/devices.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/modules/figures/figure_paint.h"

namespace {

using plat::FigureStyle;
using plat::FigureStylePart;

// Turns a part and a field name into the index that Set and values take. An unknown name records a
// test failure and gives 0, so the test runs on with field 0 instead of reading an empty optional.
size_t Field(FigureStylePart part, std::u16string_view name) {
    const auto field = plat::FindFigureStyleField(part, name);
    EXPECT_TRUE(field.has_value());
    return field.value_or(0);
}

TEST(FigureStyle, AStyleChangeKeepsTheHeadAndTheOtherParts) {
    FigureStyle style;
    style.Set(Field(FigureStylePart::kBorder, u"Weight"), 0.8);
    style.Set(Field(FigureStylePart::kArrow, u"HeadStyle"), 2);
    std::vector<uint8_t> figure = plat::MakeFigure(3, {10, 20, 30, 40}, plat::FigureStyleBytes(3, style));
    // Byte 0 belongs to the head, so a style change that built the head afresh would lose this
    // value.
    figure[0] = 0x40;  // the mark
    ASSERT_TRUE(plat::IsWellFormedFigure(figure));
    EXPECT_DOUBLE_EQ(plat::ReadFigureStyle(figure).Value(u"Weight"), 0.8);

    FigureStyle other;
    other.Set(Field(FigureStylePart::kPattern, u"Color"), 255);
    other.Set(Field(FigureStylePart::kBorder, u"Weight"), 5);
    FigureStyle changed = plat::ReadFigureStyle(figure);
    // The other style also sets a border weight of 5. Copying the pattern part must leave that
    // behind, so the weight read back below is still 0.8.
    changed.CopyPart(other, FigureStylePart::kPattern);
    const std::vector<uint8_t> again = plat::WithFigureStyle(figure, changed);
    ASSERT_TRUE(plat::IsWellFormedFigure(again));
    EXPECT_EQ(again[0], 0x40);
    EXPECT_EQ(plat::ReadFigureRegion(again).right, 30);
    const FigureStyle read = plat::ReadFigureStyle(again);
    EXPECT_DOUBLE_EQ(read.Value(u"Weight"), 0.8);
    EXPECT_DOUBLE_EQ(read.Value(u"HeadStyle"), 2);
    // Looked up by part as well as name, because the border part has a Color field too.
    EXPECT_DOUBLE_EQ(read.values[Field(FigureStylePart::kPattern, u"Color")], 255);
}

TEST(FigureStyle, DataWithoutAWholeStyleReadsAsFarAsItGoes) {
    const FigureStyle defaults;
    struct Case {
        const char* what;
        std::vector<uint8_t> own;
        double weight;
    };
    // Three bytes (type, marker, field count) come before four-byte fields. Field 1, the weight,
    // therefore ends at 3 + 2 * 4 = 11, and a cut at 7 leaves field 0 alone.
    std::vector<uint8_t> whole = plat::FigureStyleBytes(3, [] {
        FigureStyle s;
        s.Set(1, 0.8);
        return s;
    }());
    const Case cases[] = {
        {"older data: the type byte alone", {3}, 0.3},
        {"no marker", {3, 0x00, 21, 0, 0, 0, 1}, 0.3},
        {"cut after the first field", std::vector<uint8_t>(whole.begin(), whole.begin() + 7), 0.3},
        {"cut after the weight", std::vector<uint8_t>(whole.begin(), whole.begin() + 11), 0.8},
        {"a count past the fields", [&] {
             std::vector<uint8_t> more = whole;
             // Raises the count byte without adding data, so reading has to stop where the bytes
             // end and still find the weight.
             more[2] = 200;
             return more;
         }(), 0.8},
    };
    // A type-15 figure's own bytes are no style, whatever they hold.
    std::vector<uint8_t> withArray = plat::MakeFigure(plat::kFigureTypeWithArray, {}, {});
    // Read as a style, these bytes would give a weight of 0.8. The default 0.3 shows that the
    // figure's type is what decides.
    std::copy(whole.begin(), whole.begin() + 16, withArray.begin() + 24);
    EXPECT_DOUBLE_EQ(plat::ReadFigureStyle(withArray).Value(u"Weight"), 0.3);
    for (const Case& c : cases) {
        const FigureStyle read = plat::ReadFigureStyle(plat::MakeFigure(3, {}, c.own));
        EXPECT_DOUBLE_EQ(read.Value(u"Weight"), c.weight) << c.what;
        // No case sets the line style, so it has to stay at its default however much of the data
        // was read.
        EXPECT_DOUBLE_EQ(read.Value(u"LineStyle"), defaults.Value(u"LineStyle")) << c.what;
    }
}

TEST(FigureStyle, ValuesAreHeldToTheirKinds) {
    FigureStyle style;
    const size_t weight = Field(FigureStylePart::kBorder, u"Weight");
    const size_t frame = Field(FigureStylePart::kInterior, u"DisplayFrame");
    const size_t kind = Field(FigureStylePart::kInterior, u"InteriorType");
    // Weight is clamped to 0 through 10 and takes NaN as 0, a switch becomes 0 or 1, and a whole
    // number loses its fraction (2.7 gives 2) and stops at the largest signed 32-bit value.
    const struct {
        size_t field;
        double given;
        double kept;
    } cases[] = {
        {weight, 25, 10}, {weight, -1, 0}, {weight, std::nan(""), 0}, {frame, 7, 1},
        {kind, 2.7, 2},   {kind, 1e12, 2147483647.0},
    };
    for (const auto& c : cases) {
        style.Set(c.field, c.given);
        EXPECT_DOUBLE_EQ(style.values[c.field], c.kept) << c.given;
    }
    // The search stays inside the given part: a border field is not found under the arrow part.
    // Letter case does not matter, as the lower-case name gives the same index.
    EXPECT_FALSE(plat::FindFigureStyleField(FigureStylePart::kArrow, u"Weight").has_value());
    EXPECT_EQ(plat::FindFigureStyleField(FigureStylePart::kBorder, u"weight"), weight);
}

// Paints one figure of the given type on a tracing device and returns the recorded calls as text,
// which the tests search instead of comparing pixels.
std::vector<std::string> Painted(uint8_t type, const FigureStyle& style) {
    plat::gfx::TraceDevice device(plat::gfx::Size{1000, 1000});
    const std::vector<uint8_t> figure = plat::MakeFigure(type, {-16384, -16384, -16000, -16100},
                                                         plat::FigureStyleBytes(type, style));
    EXPECT_TRUE(plat::PaintFigure(device, figure));
    return device.Lines();
}

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

int Count(const std::vector<std::string>& lines, const std::string& start) {
    int count = 0;
    // Searching backwards from position 0 can match at the start of the line alone, so the word
    // turning up later in a line adds nothing.
    for (const std::string& line : lines) count += line.rfind(start, 0) == 0;
    return count;
}

TEST(FigureStyle, PaintFollowsTheWeightTheHeadsAndTheFill) {
    FigureStyle style;
    // Pen widths are traced in hundredths of a millimetre: 0.3 shows as 30 and 0.8 as 80.
    EXPECT_TRUE(HasLine(Painted(3, style), "pen=a00000/30"));  // the default 0.3 mm in figure ink
    style.Set(Field(FigureStylePart::kBorder, u"Weight"), 0.8);
    style.Set(Field(FigureStylePart::kBorder, u"Color"), 0x0000FF);
    const std::vector<std::string> box = Painted(3, style);
    EXPECT_TRUE(HasLine(box, "pen=0000ff/80")) << box.front();
    EXPECT_FALSE(HasLine(box, "brush=")) << "hollow without a fill";

    style.Set(Field(FigureStylePart::kInterior, u"InteriorType"), 1);
    style.Set(Field(FigureStylePart::kPattern, u"Color"), 0x00FF00);
    EXPECT_TRUE(HasLine(Painted(3, style), "brush=00ff00"));

    EXPECT_EQ(Count(Painted(1, style), "line"), 1);
    style.Set(Field(FigureStylePart::kArrow, u"HeadStyle"), 1);
    // A head adds two strokes to the shaft. One end gives 1 + 2 = 3 lines, both ends give 1 + 4 =
    // 5, and side 0 leaves the shaft alone even though a head style is set.
    for (const auto& [side, lines] : {std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 5}, std::pair{0, 1}}) {
        style.Set(Field(FigureStylePart::kArrow, u"ArrowSide"), side);
        EXPECT_EQ(Count(Painted(1, style), "line"), lines) << side;
    }
}

}  // namespace
