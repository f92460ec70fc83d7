// Evenly spaced runs: the range test, the spread of a range's pieces over a rectangle unit's
// width, the width of a run set, read and measured, and the runs cancelled.

#include "control/fieldhandlers/even_spacing_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/editing/range_unit.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

// Runs of text are spread over a width, and the tests read back the field that results: its header
// for the width and unit, its parameter 0 for the text. A handler is built on a range to check,
// spread or cancel, on a position to change the width of the run there, and on neither to read or
// measure, where the position comes with the call. Widths travel as a pair, pitch first and
// absolute second, with -1 for the one not in use. The range must outlive the handler that refers
// to it.
class EvenSpacingTest : public FieldTextFixture {
protected:
    std::unique_ptr<CRangeUnit> Range(int32_t start, int32_t end) {
        std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(EditRoot());
        if (unit == nullptr || unit->BeginSpan(CRangeUnit::kTypeCharacters, 0, start, end) != 1) return nullptr;
        return unit;
    }
    // Here 0 means that the range can be spread; -1 says that no range could be opened, so it
    // cannot pass for an acceptance.
    int32_t Check(int32_t start, int32_t end) {
        std::unique_ptr<CRangeUnit> range = Range(start, end);
        if (range == nullptr) return -1;
        CEvenSpacingHandler handler(EditRoot(), *range);
        return handler.Check();
    }
    int32_t Spread(int32_t start, int32_t end, const CRectWidths& widths) {
        std::unique_ptr<CRangeUnit> range = Range(start, end);
        if (range == nullptr) return -1;
        CEvenSpacingHandler handler(EditRoot(), *range);
        return handler.ApplyToRange(widths);
    }
    // A failed read is recorded but does not stop the test; the caller then compares a default
    // header.
    FieldHeader HeaderAt(int32_t at) {
        CTextFieldAccess fields(Body(), nullptr);
        FieldHeader header;
        EXPECT_TRUE(fields.ReadFieldHeader(at, header));
        return header;
    }
};

TEST_F(EvenSpacingTest, TheRangeTestRefusesWhatCannotBeSpread) {
    struct Case {
        const char16_t* text;
        int32_t start;
        int32_t end;
        int32_t expected;
    };
    // In "ab\ncd" the break is unit 2. The range 0 to 4 reaches past it to "c" and so touches two
    // paragraphs, while 2 to 3 holds the break alone and leaves no character to spread.
    const Case cases[] = {
        {u"abcdef", 1, 4, 0},
        {u"ab\ncd", 0, 4, field_rule::kRangeNotOnePiece},  // two paragraphs
        {u"ab\ncd", 2, 3, even_spacing::kNothingToSpread},  // only the paragraph's break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        SetBodyText(c.text);
        EXPECT_EQ(Check(c.start, c.end), c.expected);
    }
}

TEST_F(EvenSpacingTest, APieceBecomesOneRunOfTheUnitsWidth) {
    struct Case {
        CRectWidths widths;
        uint16_t word;
        uint32_t value;
    };
    // The unit in use decides the header's flags, and its number goes into the 16-bit width word.
    // 70000 is held at 65535; merely cut to 16 bits it would turn into 4464.
    const Case cases[] = {
        {{40, -1}, 40, even_spacing::kPitchWidthValue},
        {{-1, 2500}, 2500, even_spacing::kAbsoluteWidthValue},
        {{-1, 70000}, 0xFFFF, even_spacing::kAbsoluteWidthValue},  // the width word's most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "word " << c.word);
        SetBodyText(u"abcd");
        // Units 1 to 3 are "bc", so the field is put in at 1 and the "a" before it keeps its
        // place.
        ASSERT_EQ(Spread(1, 3, c.widths), 1);
        const FieldHeader header = HeaderAt(1);
        EXPECT_EQ(header.kind, even_spacing::kKind);
        EXPECT_EQ(header.word, c.word);
        EXPECT_EQ(header.flags, c.value);
        CTextFieldAccess fields(Body(), nullptr);
        uint16_t run = 0;
        EXPECT_NE(fields.GetParamValue(1, run, 0), 0);
        EXPECT_EQ(run, even_spacing::kRunValue);
        // Parameter 0 holds the run's value and its text alike. The shown text still reads "abcd",
        // as spreading adds codes but no characters.
        EXPECT_EQ(fields.ReadParamText(1, 0), u"bc");
        EXPECT_EQ(ShownText(), u"abcd");
    }
}

TEST_F(EvenSpacingTest, TabsBecomeSpacesToTheirStopBeforeTheRunIsMade) {
    SetBodyText(u"a\tb");
    ASSERT_EQ(Spread(0, 3, {40, -1}), 1);
    CTextFieldAccess fields(Body(), nullptr);
    const std::optional<std::u16string> run = fields.ReadParamText(0, 0);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->find(u'\t'), std::u16string::npos);
    // With one space for the tab the run would still have three units; more than three shows that
    // the tab was filled up to its stop.
    EXPECT_GT(run->size(), 3u);
    EXPECT_EQ(run->front(), u'a');
    EXPECT_EQ(run->back(), u'b');
    // Without the "a" and the "b", size minus 2 units remain and all must be spaces. Their number
    // is left open, as it depends on where the stop lies.
    EXPECT_EQ(run->substr(1, run->size() - 2), std::u16string(run->size() - 2, u' '));
}

TEST_F(EvenSpacingTest, TheRunsWidthIsSetReadAndMeasuredAtAPosition) {
    SetBodyText(u"abcd");
    ASSERT_EQ(Spread(1, 3, {40, -1}), 1);
    // One unit into the run's result, so the handler has to find the field around the position.
    // The position serves for the later calls too, since a new width leaves the run in place.
    const CTextPos inRun = At(ResultOf(1) + 1);
    CEvenSpacingHandler reader(EditRoot());
    CRectWidths widths;
    ASSERT_EQ(reader.GetWidth(inRun, widths), 1) << "the run's start";
    EXPECT_EQ(widths.pitch, 40);
    EXPECT_EQ(widths.absolute, -1);
    // Only the sign is tested, because the measured width depends on the layout; -1 is kept for a
    // position without a run.
    EXPECT_GT(reader.GetRunWidth(inRun), 0);
    EXPECT_EQ(reader.GetRunWidth(At(0)), -1) << "no run there";

    CEvenSpacingHandler setter(EditRoot(), inRun);
    ASSERT_EQ(setter.ApplyRectWidth({-1, 70000}), 1);
    EXPECT_EQ(HeaderAt(1).word, 0xFFFF);
    EXPECT_EQ(HeaderAt(1).flags, even_spacing::kAbsoluteWidthValue);
    CEvenSpacingHandler back(EditRoot(), inRun);
    // Going back to pitch must replace both the word and the flags; with the old flags, 30 would
    // be read as an absolute width.
    ASSERT_EQ(back.ApplyRectWidth({30, -1}), 1);
    EXPECT_EQ(HeaderAt(1).word, 30);
    EXPECT_EQ(HeaderAt(1).flags, even_spacing::kPitchWidthValue);

    std::unique_ptr<CRangeUnit> range = Range(0, static_cast<int32_t>(BodyText().size()));
    ASSERT_NE(range, nullptr);
    CEvenSpacingHandler cancel(EditRoot(), *range);
    EXPECT_EQ(cancel.Cancel(), 1);
    // Comparing the stored body shows that the run's codes are gone and its characters remain.
    EXPECT_EQ(BodyText(), u"abcd");
}

}  // namespace
}  // namespace vlk::testing
