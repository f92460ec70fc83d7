// Upright runs in vertical text: runs of the chosen classes wrapped over a range, cancelled, and
// the range test.

#include "control/fieldhandlers/cross_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/editing/range_unit.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"
#include "tests/support/test_allocator.h"

namespace vlk::testing {
namespace {

// Each test fills the body with text, opens a character range over part of it, hands the range to
// a handler and compares the body read back or the code returned. The helpers build range and
// handler for one call, the range first because the handler takes it by reference. Marked() turns
// the wrapped body into a string with brackets, so one comparison covers both where the runs are
// and how their fields are made up. Positions count UTF-16 units of the stored body, where a
// field's codes take up units too, so ranges are measured after fields go in.
constexpr CCrossArgs kDigits{1, 0, 0, 2};
constexpr uint16_t kFootnoteMarkKind = 14;
constexpr uint16_t kRubyKind = 5;

class CrossHandlerTest : public FieldTextFixture {
protected:
    // The span runs from start up to but not including end: 2 to 4 of "1234" covers "34". The
    // caller owns the unit and must keep it alive while a handler uses it; null means that no span
    // could be opened.
    std::unique_ptr<CRangeUnit> Range(int32_t start, int32_t end) {
        std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(EditRoot());
        if (unit == nullptr || unit->BeginSpan(CRangeUnit::kTypeCharacters, 0, start, end) != 1) return nullptr;
        return unit;
    }
    // Without a range the answer is -1, which no test expects, and refusal keeps its old value.
    // The refusal is asked for after the run because the handler itself ends with this call.
    int32_t SetCross(int32_t start, int32_t end, const CCrossArgs& args, int32_t* refusal = nullptr) {
        std::unique_ptr<CRangeUnit> range = Range(start, end);
        EXPECT_NE(range, nullptr);
        if (range == nullptr) return -1;
        CCrossHandler handler(EditRoot(), *range);
        const int32_t done = handler.SetCross(args);
        if (refusal != nullptr) *refusal = handler.GetRefusal();
        return done;
    }
    int32_t Check(int32_t start, int32_t end) {
        std::unique_ptr<CRangeUnit> range = Range(start, end);
        EXPECT_NE(range, nullptr);
        if (range == nullptr) return -1;
        CCrossHandler handler(EditRoot(), *range);
        return handler.Check();
    }
    // The body with every upright run written as [run]; any other field fails the read.
    std::u16string Marked() {
        CTextFieldAccess fields(Body(), nullptr);
        const std::u16string text = BodyText();
        std::u16string out;
        // The header has no step because the two branches advance differently: plain text by one
        // unit, a field by its whole length, so that its codes and result are not copied as text.
        for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
            if (!fields.IsFieldAt(at)) {
                out += text[static_cast<size_t>(at++)];
                continue;
            }
            FieldHeader header;
            uint16_t result = 0, run = 0;
            const std::optional<std::u16string> shown = fields.ReadParamText(at, cross_field::kRunKey);
            // The field must match in full: kind, attributes, an empty word and no data, then
            // parameter 0 with the result value and its single unit, then the run parameter with
            // its text. The header is read first since the tests after it use its values, and
            // shown is dereferenced only once this has passed.
            if (!fields.ReadFieldHeader(at, header) || header.kind != cross_field::kKind ||
                header.flags != cross_field::kAttributes || header.word != 0 || header.dataLength != 0 ||
                fields.GetParamValue(at, result, 0) == 0 || result != cross_field::kResultValue ||
                fields.ReadParamText(at, 0) != std::u16string(1, cross_field::kResultUnit) ||
                fields.GetParamValue(at, run, cross_field::kRunKey) == 0 || run != cross_field::kRunValue || !shown) {
                // What was gathered so far is dropped, so a malformed field cannot match an
                // expected string by accident.
                return u"<bad field>";
            }
            out += u"[" + *shown + u"]";
            at = fields.SkipFieldAndParams(at);
        }
        return out;
    }
};

TEST_F(CrossHandlerTest, RunsOfTheChosenClassesNotLongerThanTheLengthGoUpright) {
    struct Case {
        const char16_t* text;
        CCrossArgs args;
        // Written as Marked() writes it; equal to text where nothing is to be wrapped.
        const char16_t* expected;
    };
    // The arguments choose digits, letters and Japanese and end with the longest run allowed. With
    // digits and length 2, "a12b345" has the runs "12", which fits, and "345", which is one too
    // long and stays. Signs join a run of a chosen class, so letters take "it's" whole, and "A-"
    // ends before the unchosen digit.
    const Case cases[] = {
        {u"a12b345", kDigits, u"a[12]b345"},
        {u"a12b34", kDigits, u"a[12]b[34]"},
        {u"(1)x", {1, 0, 0, 3}, u"[(1)]x"},
        {u"\uFF11\uFF12x12", kDigits, u"\uFF11\uFF12x[12]"},             // full width needs Japanese
        {u"\uFF11\uFF12x12", {1, 0, 1, 2}, u"[\uFF11\uFF12]x[12]"},
        {u"\u3008\uFF11\u3009", {1, 0, 1, 3}, u"[\u3008\uFF11\u3009]"},
        {u"it's A-1", {0, 1, 0, 4}, u"[it's] [A-]1"},
        {u"\uFF41\u2019\uFF42 ab", {0, 1, 1, 3}, u"[\uFF41\u2019\uFF42] [ab]"},
        {u"ab12c", {1, 1, 0, 5}, u"[ab12c]"},                            // the classes join
        {u"\u4E00\u4E8C", {0, 0, 1, 2}, u"\u4E00\u4E8C"},               // Japanese alone takes nothing
        {u"ab cd\u4E00", {0, 0, 0, 6}, u"[ab cd\u4E00]"},               // no class: every character
        {u"ab cd\u4E00", {0, 0, 0, 3}, u"ab cd\u4E00"},                 // only the first run counts
        {u"1\t2", {1, 0, 0, 3}, u"[1 2]"},                              // tabs become spaces
        {u"12", {1, 0, 0, 0}, u"12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << std::u16string(c.text).size());
        SetBodyText(c.text);
        const auto length = static_cast<int32_t>(std::u16string(c.text).size());
        const int32_t done = SetCross(0, length, c.args);
        EXPECT_EQ(Marked(), c.expected);
        // The handler must answer 1 exactly when a run was wrapped and 0 otherwise; the expected
        // answer is derived from the body, so the cases need no column for it.
        EXPECT_EQ(done, Marked() != c.text ? 1 : 0);
    }
}

TEST_F(CrossHandlerTest, ARangeFromTheMiddleOfALineStartsAtItsOwnFirstCharacter) {
    SetBodyText(u"1234");
    // Seen from the line's start the digits would be one run of four, too long for kDigits. Only a
    // scan that begins at unit 2 finds "34", which fits.
    ASSERT_EQ(SetCross(2, 4, kDigits), 1);
    EXPECT_EQ(Marked(), u"12[34]");
    // A ruby's base is scanned as text.
    SetBodyText(u"x");
    ASSERT_GT(AddField(0, kRubyKind, u"12", CTextFieldAccess::kShowsParamText), 0);
    // The range covers just the two units of the base, "12", inside the ruby's result.
    ASSERT_EQ(SetCross(ResultOf(0), ResultOf(0) + 2, kDigits), 1);
    CTextFieldAccess fields(Body(), nullptr);
    // The new field starts where the base's first unit stood, and the ruby's codes before it do
    // not move, so ResultOf(0) still finds it. Marked() would not do here, as it rejects the ruby
    // around the run.
    EXPECT_EQ(fields.GetFieldKind(ResultOf(0)), cross_field::kKind);
    EXPECT_EQ(fields.ReadParamText(ResultOf(0), cross_field::kRunKey), u"12");
}

TEST_F(CrossHandlerTest, CancelLeavesTheRunsText) {
    SetBodyText(u"a12b34");
    ASSERT_EQ(SetCross(0, 6, kDigits), 1);
    // The end is measured again because the wrapped fields made the body longer than its six
    // characters.
    std::unique_ptr<CRangeUnit> range = Range(0, static_cast<int32_t>(BodyText().size()));
    ASSERT_NE(range, nullptr);
    CCrossHandler handler(EditRoot(), *range);
    EXPECT_EQ(handler.Cancel(), 1);
    // The stored body is compared, not the shown text, so a field code left behind would fail the
    // test.
    EXPECT_EQ(BodyText(), u"a12b34");
}

TEST_F(CrossHandlerTest, TheRangeTestAnswersTheFirstRefusal) {
    struct Case {
        const char16_t* text;
        uint16_t fieldKind;  // a field of the kind put in at unit 1; 0 none
        int32_t expected;
    };
    // Eight characters pass and nine do not, and a tab counts as one of them. The field cases hold
    // only four digits and a field showing one character, so it is the field's kind that refuses,
    // each with its own code.
    const Case cases[] = {
        {u"12345678", 0, 0},
        {u"123456789", 0, cross_rule::kTooManyChars},
        {u"1\t345678", 0, 0},
        {u"12\n34", 0, cross_rule::kBreakInside},
        {u"1234", kFootnoteMarkKind, 0x01010FE0},
        {u"1234", kRubyKind, 0x01010FE2},
        {u"1234", 49, 0x01010FE5},
        {u"1234", 72, 0x01010FD9},
        {u"1234", 9, 0x01010FE6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.fieldKind);
        SetBodyText(c.text);
        if (c.fieldKind != 0) ASSERT_GT(AddField(1, c.fieldKind, u"9", 0), 0);
        // The size is read after the field went in, so the range reaches over its codes to the end
        // of the text.
        EXPECT_EQ(Check(0, static_cast<int32_t>(BodyText().size())), c.expected);
    }
    // A piece that starts in a ruby's base refuses as the ruby does.
    SetBodyText(u"x");
    ASSERT_GT(AddField(0, kRubyKind, u"12", CTextFieldAccess::kShowsParamText), 0);
    // The range begins behind the ruby's own start and so contains no field code; the refusal has
    // to come from the field around it.
    EXPECT_EQ(Check(ResultOf(0), ResultOf(0) + 2), 0x01010FE2);
}

TEST_F(CrossHandlerTest, AFailingAllocationLeavesTheTextWholeOrRefusesWithItsCode) {
    SetBodyText(u"a12b");
    std::unique_ptr<CRangeUnit> range = Range(0, 4);
    ASSERT_NE(range, nullptr);
    // Both live outside the lambdas: the first writes them, the second judges them, and done is
    // tested once more after the last run.
    int32_t done = 0;
    int32_t refusal = 0;
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            // Making the handler can itself throw; caught here, that counts as a run that did
            // nothing, and the -1 leads to the check for unchanged text.
            try {
                CCrossHandler handler(EditRoot(), *range);
                done = handler.SetCross(kDigits);
                refusal = handler.GetRefusal();
            } catch (const std::bad_alloc&) {
                done = -1;  // the handler was not made
            }
        },
        [&](bool failed) {
            if (done == 1) {
                EXPECT_EQ(Marked(), u"a[12]b");
            } else {
                EXPECT_EQ(BodyText(), u"a12b");
                // A run that changed nothing may leave the refusal at 0, but one that gives a code
                // must give this one.
                if (refusal != 0) EXPECT_EQ(refusal, cross_rule::kPieceUnreadable);
            }
            if (!failed) return;
            // Text and range are renewed after every failed allocation, whatever done says, since
            // a run may have wrapped the digits all the same and the next must start from plain
            // text.
            SetBodyText(u"a12b");
            range = Range(0, 4);
            ASSERT_NE(range, nullptr);
        });
    EXPECT_GT(failures, 0u);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace vlk::testing
