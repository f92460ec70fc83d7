// The status display of a pending decoration: which slots each display shows from the saved
// dialog values, and the hiding of its group first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/pending_decoration_display.h"
#include "tests/library/format/status_slots_fixture.h"

namespace klib::test {
namespace {

using Log = std::vector<std::u16string>;

// The constructor registers CStatusSlotsFixture as a procedure library, and the tests read the
// slot calls back from StatusSlotLog(). Each test sets the saved values first, then calls a
// display function and compares the logged lines in order.
class PendingDecorationDisplayTest : public ::testing::Test {
protected:
    // The log is reached through a function and outlives a single test, so it is cleared here
    // before the first call.
    PendingDecorationDisplayTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        StatusSlotLog().clear();
    }
    // The registered library and the macro error state are global, so both are put back for
    // whichever test runs next.
    ~PendingDecorationDisplayTest() override {
        kelto::ClearProcedureLibraries();
        kelto::ResetMacroError();
    }

    // The calls after the hides and the data request.
    static Log Shown() {
        Log shown;
        for (const std::u16string& call : StatusSlotLog()) {
            // rfind with position 0 matches only at the start of the line, so a caption that
            // merely contains "hide " would stay.
            if (call.rfind(u"hide ", 0) != 0 && call.rfind(u"data ", 0) != 0) shown.push_back(call);
        }
        return shown;
    }
};

// The whole log is compared with this list in front, so the order of the hides counts as well as
// their presence.
const Log kLineHides = {u"hide FUNC2_2", u"hide FUNC2_1", u"hide FUNC2_COL", u"hide LINE"};

TEST_F(PendingDecorationDisplayTest, LineSampleColourFieldOrNothing) {
    SetSavedValues({u"3", u"255"});
    DisplayMode_Line(u"Underline", u"OpenUnderline");
    Log expected = kLineHides;
    // The line "caption FUNC2_2 " ends after the blank because the caption text is empty.
    expected.insert(expected.end(), {u"data Underline", u"show LINE 3 255", u"caption FUNC2_2 "});
    EXPECT_EQ(StatusSlotLog(), expected);

    struct Case {
        std::vector<SavedValue> saved;
        Log shown;
    };
    // A missing second value shows as -1 with the caption 色不変. First value 0 with colour 16 fills
    // FUNC2_COL instead of LINE, while 0 alone, or 16 with 4, shows no sample and leaves just the
    // empty caption.
    const Case cases[] = {
        {{u"3"}, {u"show LINE 3 -1", u"caption FUNC2_1 色不変", u"caption FUNC2_2 "}},
        {{u"0", u"16"}, {u"show FUNC2_COL 色 16", u"caption FUNC2_2 "}},
        {{u"0"}, {u"caption FUNC2_2 "}},
        {{u"16", u"4"}, {u"caption FUNC2_2 "}},
    };
    for (const Case& c : cases) {
        StatusSlotLog().clear();
        SetSavedValues(c.saved);
        DisplayMode_Line(u"UpperLine", u"");
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(PendingDecorationDisplayTest, PatternSamplePercentageOrColour) {
    struct Case {
        std::vector<SavedValue> saved;
        Log shown;
    };
    // A first value of 105 shows PATTERN 5, so 100 is taken off; 40 shows as the text 40%, and 0
    // as 色. A plain 5 shows no sample, which keeps it apart from 105.
    const Case cases[] = {
        {{u"105", u"8"}, {u"show PATTERN 5 8", u"caption FUNC2_3 "}},
        {{u"105"}, {u"show PATTERN 5 -1", u"caption FUNC2_2 色不変", u"caption FUNC2_3 "}},
        {{u"40", u"8"}, {u"show FUNC2_COL 40% 8", u"caption FUNC2_3 "}},
        {{u"0", u"8"}, {u"show FUNC2_COL 色 8", u"caption FUNC2_3 "}},
        {{u"5", u"8"}, {u"caption FUNC2_3 "}},
    };
    for (const Case& c : cases) {
        StatusSlotLog().clear();
        SetSavedValues(c.saved);
        DisplayMode_Pattern();
        EXPECT_EQ(StatusSlotLog().front(), u"hide FUNC2_3");
        // Index 5 pins exactly five log entries before the data request, which Shown() would not
        // reveal because it drops both the hides and the request.
        EXPECT_EQ(StatusSlotLog()[5], u"data 塗潰し");
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(PendingDecorationDisplayTest, ColourRotationAndDots) {
    SetSavedValues({});
    DisplayMode_Color(u"文字色", u"");
    EXPECT_EQ(Shown(), (Log{u"show FUNC2_COL 色不変 -1", u"caption FUNC2_1 "}));

    StatusSlotLog().clear();
    SetSavedValues({u"90"});
    DisplayMode_RotateAngle();
    EXPECT_EQ(Shown(), (Log{u"show FUNC2_COL 90 -1", u"caption FUNC2_1 色不変", u"caption FUNC2_2 "}));

    // Kinds 1, 2 and 3 each put their own mark into the FUNC2_1 caption; for kind 3 the mark is a
    // space, so that line ends in blanks.
    for (const auto& [kind, mark] : {std::pair{u"1", u"、"}, {u"2", u"・"}, {u"3", u" "}}) {
        StatusSlotLog().clear();
        SetSavedValues({kind});
        DisplayMode_AsideDot();
        EXPECT_EQ(StatusSlotLog(), (Log{u"hide FUNC2_2", u"hide FUNC2_1", u"data 傍点",
                                        std::u16string(u"caption FUNC2_1 ") + mark, u"caption FUNC2_2 "}));
    }
}

TEST_F(PendingDecorationDisplayTest, ShowingTwiceHidesTheGroupBetween) {
    SetSavedValues({u"2", u"5"});
    DisplayMode_Line(u"文字囲", u"");
    // This is a copy, not a reference, because the second display appends to the same log.
    const Log once = StatusSlotLog();
    DisplayMode_Line(u"文字囲", u"");
    Log twice = once;
    // The second display must add the same lines again, hides included, so the expected log is the
    // first one doubled.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(StatusSlotLog(), twice);
    StatusSlotLog().clear();
    HideMode_Color();
    EXPECT_EQ(StatusSlotLog(), (Log{u"hide FUNC2_1", u"hide FUNC2_COL"}));
}

}  // namespace
}  // namespace klib::test
