// Pane splitting and linking: the splitter kept with the link mode, its direction, the direct
// link of two panes, the pointing among more (cancelled, the same pane pointed at twice) and the
// release of every link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/view/pane_splitting.h"
#include "tests/library/view/view_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using Lines = std::vector<std::string>;

// Runs the link procedure with the mode as its second argument; no check below looks at the text
// before it. The outcome is read from the script log and the recorded macro lines.
void Link(int32_t mode) {
    RunProcedure(LinkSplitPaneProcedure, CMacroArgSpec().SetWide(u"link"), CMacroArgSpec().SetLong(mode));
}
void Release(int32_t mode) {
    RunProcedure(ReleaseLinkSplitPaneProcedure, CMacroArgSpec().SetWide(u"release"), CMacroArgSpec().SetLong(mode));
}

// One pane links nothing, and two panes link the current one to the other without any pointing.
// With three, the link runs between the two panes pointed at, so pane 1 being current plays no
// part: answers 1, 1, 2 over panes 2, 2, 3 link pane 2 to pane 3, the repeated pane being asked
// for again. An answer of 0 cancels. A link records 1 and its mode, here 4.
TEST(PaneLinkTest, LinksTheOtherPaneOrThePanesPointedAt) {
    struct Case {
        int32_t panes, current;
        std::vector<int32_t> answers, pointed;
        Lines links, records;
    };
    const Case cases[] = {
        {1, 1, {}, {}, {}, {}},
        {2, 1, {}, {}, {"pane1.LINK(pane2,4)"}, {"RECORDMACRO(327,[1,4])"}},
        {2, 2, {}, {}, {"pane2.LINK(pane1,4)"}, {"RECORDMACRO(327,[1,4])"}},
        // The first point cancelled: nothing but the start of the pointing.
        {3, 1, {0}, {}, {}, {"RECORDMACRO(329,[])"}},
        // Pane 2, pane 2 again, then pane 3.
        {3, 1, {1, 1, 2}, {2, 2, 3}, {"pane2.LINK(pane3,4)"},
         {"RECORDMACRO(329,[])", "RECORDMACRO(330,[])", "RECORDMACRO(327,[1,4])"}},
        // The second point cancelled.
        {3, 1, {1, 0}, {2, 2}, {}, {"RECORDMACRO(329,[])", "RECORDMACRO(330,[])"}},
    };
    for (const Case& c : cases) {
        ViewHost host(c.panes);
        host.recording = true;
        host.MakeCurrent(c.current);
        host.pointAnswers = c.answers;
        host.pointedPanes = c.pointed;
        Link(4);
        Lines links;
        for (const std::string& line : ScriptLog()) {
            // The dot keeps lines such as "pane1.RELEASELINK(" from being taken for links.
            if (line.find(".LINK(") != std::string::npos) links.push_back(line);
        }
        EXPECT_EQ(links, c.links) << c.panes << " " << c.answers.size();
        EXPECT_EQ(host.Recorded(), c.records) << c.panes << " " << c.answers.size();
        // The pointing is asked for exactly as often as there are scripted answers: not at all
        // with one or two panes, once more after a repeated pane, and no further after a cancel.
        EXPECT_EQ(LoggedWith("XVLTLPOINTQQ").size(), c.answers.size());
        if (c.panes > 2) {
            EXPECT_EQ(LoggedWith("XVLTLPOINTQQ").front(), "XVLTLPOINTQQ(,1,,,,0)");
            Lines forbid;
            for (const std::string& line : ScriptLog()) {
                // Only the part from "=" on is kept, so the check does not depend on which pane
                // was told.
                if (line.find("FORBIDJUMPPANE") != std::string::npos) forbid.push_back(line.substr(line.find('=')));
            }
            // Jumping is forbidden once and allowed again once, also in the two cancelled cases; a
            // cancel that skipped the second put would leave the pane locked.
            EXPECT_EQ(forbid, (Lines{"=1", "=0"}));
        }
    }
}

// `recording` is not set here, unlike in the test above. The link between panes 1 and 2 is still
// made, but no macro line and no jump lock on pane 1 may appear.
TEST(PaneLinkTest, NothingIsRecordedOrForbiddenWithoutARecording) {
    ViewHost host(3);
    host.pointAnswers = {1, 1};
    host.pointedPanes = {1, 2};
    Link(2);
    EXPECT_EQ(LoggedWith("pane1.LINK"), (Lines{"pane1.LINK(pane2,2)"}));
    EXPECT_TRUE(host.Recorded().empty());
    EXPECT_TRUE(LoggedWith("pane1.FORBIDJUMPPANE").empty());
}

// Mode 3 releases through the collection in one call and asks for no pane, even with four of them.
// Mode 1 releases a single pane: directly with two panes, after a pointing with three, and an
// answer of 0 then releases and records nothing. The recorded pair starts with 0 here, where a
// link records 1.
TEST(PaneLinkTest, ReleasesEveryLinkInModeThreeWhateverThePanes) {
    struct Case {
        int32_t panes, mode;
        std::vector<int32_t> answers;
        Lines releases, records;
    };
    const Case cases[] = {
        {1, 3, {}, {"panes.RELEASELINK()"}, {"RECORDMACRO(327,[0,3])"}},
        {4, 3, {}, {"panes.RELEASELINK()"}, {"RECORDMACRO(327,[0,3])"}},
        {2, 1, {}, {"pane1.RELEASELINK(1)"}, {"RECORDMACRO(327,[0,1])"}},
        {3, 1, {2}, {"pane1.RELEASELINK(1)"}, {"RECORDMACRO(327,[0,1])"}},
        {3, 1, {0}, {}, {}},
    };
    for (const Case& c : cases) {
        ViewHost host(c.panes);
        host.recording = true;
        host.pointAnswers = c.answers;
        Release(c.mode);
        Lines releases;
        for (const std::string& line : ScriptLog()) {
            // Matches both the collection's release and a single pane's, so a call on the wrong
            // object would show up in the comparison.
            if (line.find("RELEASELINK(") != std::string::npos) releases.push_back(line);
        }
        EXPECT_EQ(releases, c.releases) << c.panes << " " << c.mode;
        EXPECT_EQ(host.Recorded(), c.records) << c.panes << " " << c.mode;
    }
}

// Follows one splitter through its life: none yet, made by the split, directed, handed out and
// released. The order matters, as the direction procedures act on the splitter that the split
// before them left behind.
TEST(PaneSplitTest, TheSplitterKeepsTheLinkModeAndTakesTheDirection) {
    ViewHost host;
    // Before any split there is no splitter: the error is shown and nothing is set.
    RunProcedure(HorizontalSplitPaneProcedure);
    EXPECT_EQ(LoggedWith("ERRORMSGBOXEXCEPTION"), (Lines{"ERRORMSGBOXEXCEPTION()"}));

    const auto splitter = MakeScripted("splitter");
    // The scripted pane answers its SPLIT call with this object, which is how the procedure comes
    // by a splitter whose puts are logged.
    host.Object("pane1").behaviours[u"SPLIT"] = AnswerObject(splitter);
    // The mode is set while there is still no splitter, so it has to be kept until the split makes
    // one.
    RunProcedure(SetLinkModeProcedure, CMacroArgSpec().SetLong(2));
    RunProcedure(SplitPaneProcedure, CMacroArgSpec().SetWide(u"split"), CMacroArgSpec().SetLong(1));
    RunProcedure(VerticalSplitPaneProcedure);
    RunProcedure(HorizontalSplitPaneProcedure);
    EXPECT_EQ(LoggedWith("pane1.SPLIT"), (Lines{"pane1.SPLIT(1)"}));
    // The kept mode 2 reaches the new splitter before any direction does. Then vertical puts 0 and
    // horizontal puts 1, in the order of the calls above.
    EXPECT_EQ(LoggedWith("splitter."), (Lines{"splitter.LINK=2", "splitter.DIRECTION=0", "splitter.DIRECTION=1"}));
    EXPECT_EQ(LoggedWith("SETKEYTABLEASSIGN"), (Lines{"SETKEYTABLEASSIGN(15)"}));
    EXPECT_EQ(LoggedWith("DISPLAYGUIDANCE"), (Lines{"DISPLAYGUIDANCE(実行位置を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ))"}));
    kelto::CMacroValue kept;
    kelto::CMacroArgs none(0);
    // Called directly with an empty argument list, since the test needs the answer itself and not
    // just the log.
    GetSplitterProcedure(none, kept);
    EXPECT_EQ(LogText(kept), "splitter");
    ReleaseCurrentSplitter();
    kelto::CMacroValue released;
    GetSplitterProcedure(none, released);
    // The empty object value (the runtime's Nothing).
    EXPECT_EQ(released.GetType(), kelto::macro_type::kObject);
    // The type check alone would also pass if the old splitter were still kept, as that is an
    // object too; its log text tells the two apart.
    EXPECT_NE(LogText(released), "splitter");
    // The link mode outlives a procedure call, so it is put to 0 to keep the 2 set above from
    // reaching a later test.
    RunProcedure(SetLinkModeProcedure, CMacroArgSpec().SetLong(0));
}

}  // namespace
}  // namespace klib::test
