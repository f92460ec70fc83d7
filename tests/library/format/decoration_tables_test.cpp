// The toolbox attributes' table by command id and the small host reads of the toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/format/decoration_tables.h"
#include "library/frame/procedure_call.h"
#include "tests/library/format/toggle_host_fixture.h"

namespace klib::test {
namespace {

// Checks the lookups keyed by a decoration's command id against one table of expected results,
// then the reads that go through a host. Each host test builds its own ToggleHost, prepares its
// answers (saved values, greyed ids, an empty range) and then calls the library. Results are
// judged by the returned values or by the text of the procedure calls the host collected, so
// argument order counts as well.
TEST(DecorationTablesTest, EveryIdHasItsNamesCodesAndPositions) {
    struct Row {
        int32_t id;
        const char16_t* member;
        const char16_t* colour;
        int32_t dialogIndex;
        const char16_t* dialogName;
        int32_t cancelIndex;
        int32_t code;
        int32_t count;
        int32_t inputIndex;
    };
    // -1: the output is left as it was.
    const Row rows[] = {
        {219, u"Bold", nullptr, 0, u"強調", 219, -1, -1, -1},
        {220, u"Italic", nullptr, 1, u"斜体", 220, -1, -1, -1},
        {588, u"UnderLine", u"DecoColor", 2, u"UnderLine", 7, 828, 3, 3},
        {589, u"UpperLine", u"DecoColor", 3, u"UpperLine", 8, 614, 3, 5},
        {590, u"StrikeThrough", u"DecoColor", 4, u"取消Line", 9, 1721, 3, 4},
        {591, u"CharBorder", u"DecoColor", 6, u"文字囲", 10, 794, 3, 6},
        {592, u"PATTERN", u"DecoColor", 5, u"塗潰し", 11, 815, 4, 7},
        {593, u"AsideDot", nullptr, 12, u"傍点", 15, 606, 3, 11},
        {594, u"OpenFaceEdge", u"CharColor", 11, u"中抜き", 594, 813, 2, 8},
        {595, u"Reverse", u"CharColor", 10, u"反転", 16, 819, 2, 9},
        {596, u"RotateAngle", u"CharColor", 9, u"回転角", 14, 821, 5, 10},
        {597, u"CharColor", u"CharColor", 7, u"文字色", 597, 798, 2, 1},
        {598, u"Shadow", u"ShadowColor", 8, u"影文字", 19, 612, 2, 12},
        {587, nullptr, nullptr, -1, nullptr, 587, -1, -1, -1},
        {600, nullptr, nullptr, -1, nullptr, 600, -1, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // A null name is turned into an empty string before the comparison, because building a
        // string from a null pointer is undefined. 587 and 600 therefore pass with a null or an
        // empty name.
        EXPECT_EQ(DecorationMemberName(row.id) ? std::u16string(DecorationMemberName(row.id)) : u"",
                  row.member ? row.member : u"");
        EXPECT_EQ(DecorationColorMemberName(row.id) ? std::u16string(DecorationColorMemberName(row.id)) : u"",
                  row.colour ? row.colour : u"");
        EXPECT_EQ(DecorationDialogIndex(row.id), row.dialogIndex);
        // The name is looked up by the expected dialog index, not by the id: 588 has index 2 and
        // index 2 gives UnderLine. For 587 and 600 this also asks about index -1, which must give
        // no name.
        const char16_t* name = DecorationDialogDataName(row.dialogIndex);
        EXPECT_EQ(name ? std::u16string(name) : u"", row.dialogName ? row.dialogName : u"");
        // Some ids have a cancel index of their own, such as 7 for 588. The others, among them
        // 219, 597 and the unknown 600, come back unchanged.
        EXPECT_EQ(DecorationCancelIndex(row.id), row.cancelIndex);
        // The outputs are set again for every row. With a value left over from the row before, an
        // id that writes nothing could not be told from one that writes.
        int32_t code = -1;
        int32_t count = -1;
        int32_t index = -1;
        DecorationRecordCode(row.id, code, count);
        DecorationInputStyleIndex(row.id, index);
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(count, row.count);
        EXPECT_EQ(index, row.inputIndex);
    }
}

TEST(DecorationTablesTest, SavedDialogValuesGiveTheValueAndTheColour) {
    ToggleHost host(1);
    // Values are saved under the dialog name, so id 598 finds its own under 影文字.
    host.SaveDialogValues(u"UnderLine", {3, 255});
    host.SaveDialogValues(u"影文字", {128, 7});
    host.SaveDialogValues(u"文字色", {64, 9});
    host.SaveDialogValues(u"強調", {1, 2});
    host.SaveDialogValues(u"傍点", {2});
    struct Case {
        int32_t id;
        int32_t value;
        int32_t colour;
    };
    // The output starts as 5, 6: bold keeps it; an element not saved reads -1.
    const Case cases[] = {{588, 3, 255}, {598, 1, 128}, {597, -1, 64}, {219, 5, 6}, {593, 2, -1}, {589, -1, -1}};
    for (const Case& c : cases) {
        int32_t value = 5;
        int32_t colour = 6;
        ReadDecorationDialogValues(c.id, value, colour);
        EXPECT_EQ(value, c.value) << c.id;
        EXPECT_EQ(colour, c.colour) << c.id;
    }
}

TEST(DecorationTablesTest, HostReadsGiveTheirFallbackAfterAnError) {
    ToggleHost host(2);
    host.greyed = {590};
    std::u16string name;
    EXPECT_TRUE(GetCommandNameIfEnabled(589, name));
    EXPECT_EQ(name, u"name589");
    // A known text goes in first, so the refused read can be seen to leave the caller's string
    // alone.
    name = u"kept";
    EXPECT_FALSE(GetCommandNameIfEnabled(590, name));
    EXPECT_EQ(name, u"kept");
    host.selecting = true;
    EXPECT_TRUE(IsCursorSelectRange());

    // A collection without a Count: 0, and the control's last error shown.
    const auto noCount = MakeScripted("nocount", true);
    ScriptLog().clear();
    // The caller gets the same 0 as for an empty collection and no exception; the message box call
    // alone tells the two apart.
    EXPECT_EQ(GetObjectCount(*noCount), 0);
    EXPECT_EQ(host.ProcedureCalls(), (std::vector<std::string>{"ERRORMSGBOXEXCEPTION()"}));
}

TEST(DecorationTablesTest, TheRangeQueryAllowsEveryUnitFromTheCharacter) {
    ToggleHost host(1);
    QueryDecorationRange();
    // Omitted arguments show as empty places between the commas, so 263 must stand seventh: a
    // right value in the wrong position fails too.
    EXPECT_EQ(host.ProcedureCalls(), (std::vector<std::string>{"PLURALRANGEQ(1,[1,2,3,4,5],0,,,,263,,,,1,0)"}));
}

TEST(DecorationTablesTest, BothSpellingsOfTheEmptyRangeQuestionReachOneProcedure) {
    ToggleHost host(1);
    host.emptyRange = true;
    // The two names differ only in upper and lower case and the host logs one name for both, so
    // the lookup must not depend on case.
    for (const char16_t* name : {u"Exist_EnptyRange?", u"Exist_ENPTYRANGE?"}) EXPECT_TRUE(CallBoolProcedure(name));
    EXPECT_EQ(host.ProcedureCalls(), (std::vector<std::string>{"EXIST_ENPTYRANGEQ()", "EXIST_ENPTYRANGEQ()"}));
}

}  // namespace
}  // namespace klib::test
