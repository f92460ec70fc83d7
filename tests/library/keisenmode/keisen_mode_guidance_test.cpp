// The toolbox buttons and status-bar hints of ruled-line mode: the button of the running
// operation, the hint texts by operation, execution mode and object settings, the size guidance,
// and the status changes that show nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/keisenmode/keisen_mode_guidance.h"
#include "library/keisenmode/keisen_mode_objects.h"
#include "tests/library/keisenmode/keisen_mode_host.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using Lines = std::vector<std::string>;

// Keeps only the calls that press a button. The log also holds the calls that release one, and
// these end in another value than 1.
Lines Pressed() {
    Lines pressed;
    for (const std::string& line : LoggedWith("CHANGETBXCTRLTABLE_BMPBTN")) {
        if (line.ends_with(",1)")) pressed.push_back(line);
    }
    return pressed;
}

// Setting the button state makes ten calls that press nothing, plus one for the button of the
// running operation if it has one. The first case therefore logs eleven calls, and the last, an
// operation without a button, logs ten.
TEST(KeisenModeGuidanceTest, ButtonStateFollowsTheObjectInUse) {
    struct Case {
        bool drawing;
        int32_t operation, execMode;
        Lines pressed;
    };
    const Case cases[] = {
        {true, 2, 1, {"CHANGETBXCTRLTABLE_BMPBTN(386,1)"}},
        {true, 4, 2, {"CHANGETBXCTRLTABLE_BMPBTN(817,1)"}},
        {false, 1, 2, {"CHANGETBXCTRLTABLE_BMPBTN(393,1)"}},
        {false, 2, 1, {"CHANGETBXCTRLTABLE_BMPBTN(395,1)"}},
        {false, 3, 1, {}},
    };
    for (const Case& c : cases) {
        KeisenModeHost host;
        const char* label = c.drawing ? "make" : "modify";
        (c.drawing ? host.makeExists : host.modifyExists) = true;
        host.Keep(c.drawing ? kKeisenMakeProperty : kKeisenModifyProperty, label);
        host.SetLong(label, u"OPERATION", c.operation);
        host.SetLong(label, u"EXECMODE", c.execMode);
        RunKeisenProcedure(KeisenBtnStateSetProcedure);
        EXPECT_EQ(LoggedWith("CHANGETBXCTRLTABLE_BMPBTN").size(), 10u + c.pressed.size()) << c.operation;
        EXPECT_EQ(Pressed(), c.pressed) << c.operation;
    }
}

// A status of 1 asks for the hints of the running operation. The second and third cases differ
// only in the round corner, which takes away the Ctrl hint. For drawing operation 4, execution
// mode 2 with an end arrow leaves a single blank where mode 1 shows the Delete hint.
TEST(KeisenModeGuidanceTest, RunningHintsByOperation) {
    struct Case {
        bool drawing;
        int32_t operation, execMode, roundCorner, endArrow;
        std::string shown;
    };
    const Case cases[] = {
        {false, 1, 0, 0, 0, "DISPLAYMODE_RIGHT( Tab:中罫 )"},
        {true, 1, 1, 0, 0, "DISPLAYMODE_RIGHT(Ctrl:面取 Tab:中罫 Delete:消す)"},
        {true, 1, 1, 1, 0, "DISPLAYMODE_RIGHT( Tab:中罫 Delete:消す)"},
        {true, 4, 1, 0, 0, "DISPLAYMODE_RIGHT(  Delete:消す)"},
        {true, 4, 2, 0, 1, "DISPLAYMODE_RIGHT( )"},
        {true, 3, 1, 0, 0, "DISPLAYMODE_RIGHT(Tab:ﾌﾞﾚｽ Delete:消す)"},
        {true, 2, 2, 0, 0, "DISPLAYMODE_RIGHT()"},
    };
    for (const Case& c : cases) {
        KeisenModeHost host;
        // The first case keeps no drawing object in the window, so its Tab hint has to come
        // without any object settings to read.
        if (c.drawing) {
            host.Keep(kKeisenMakeProperty, "make");
            host.SetLong("make", u"EXECMODE", c.execMode);
            host.SetLong("make", u"ROUNDCORNER", c.roundCorner);
            host.SetLong("make", u"ENDARROW", c.endArrow);
        }
        RunKeisenProcedure(KeisenStatusChangedProcedure, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(c.operation));
        EXPECT_EQ(LoggedWith("DISPLAYMODE_RIGHT"), (Lines{c.shown})) << c.operation << " " << c.execMode;
    }
}

// Status 3 runs first, while the log is still empty, so the whole log can be checked and not just
// the hint calls.
TEST(KeisenModeGuidanceTest, IdleHintsAndStatusesThatShowNothing) {
    KeisenModeHost host;
    host.Keep(kKeisenMakeProperty, "make");
    host.SetLong("make", u"STARTARROW", 1);
    RunKeisenProcedure(KeisenStatusChangedProcedure, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(1));
    EXPECT_TRUE(ScriptLog().empty());
    RunKeisenProcedure(KeisenStatusChangedProcedure, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetLong(4));
    RunKeisenProcedure(KeisenStatusChangedProcedure, CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(1));
    // The two texts are in call order. Status 2 with operation 4 shows an empty text, and status 0
    // with operation 1 shows one blank while the object has a start arrow.
    EXPECT_EQ(LoggedWith("DISPLAYMODE_RIGHT"), (Lines{"DISPLAYMODE_RIGHT()", "DISPLAYMODE_RIGHT( )"}));
}

// The first argument picks the unit, 1 for 行 and 2 for 列, and the second is the count: 2 and 3
// show 3列. A count of 0 shows a blank in place of 0行.
TEST(KeisenModeGuidanceTest, SizeGuidanceShowsTheCountAndItsUnit) {
    const std::pair<std::pair<int32_t, int32_t>, std::string> cases[] = {
        {{1, 12}, "DISPLAYMODE_RIGHT(12行)"},
        {{2, 3}, "DISPLAYMODE_RIGHT(3列)"},
        {{1, 0}, "DISPLAYMODE_RIGHT( )"},
    };
    for (const auto& [arguments, shown] : cases) {
        KeisenModeHost host;
        RunKeisenProcedure(KeisenModifyGuidanceProcedure, CMacroArgSpec().SetLong(arguments.first),
                           CMacroArgSpec().SetLong(arguments.second));
        EXPECT_EQ(LoggedWith("DISPLAYMODE_RIGHT"), (Lines{shown}));
    }
}

}  // namespace
}  // namespace klib::test
