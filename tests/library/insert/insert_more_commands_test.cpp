// The other insert commands over the scripted window: the reference's two stages with a Backspace
// that starts over, the contents formats by level with the character unit scaled and position 3
// recorded as 0, the jump that follows the first item of the current character, and the style
// sample's spacing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/frame/typed_arg_frame.h"
#include "library/insert/character_style_sample.h"
#include "library/insert/contents_commands.h"
#include "library/insert/current_character_jump.h"
#include "library/insert/reference_insertion.h"
#include "tests/library/insert/insert_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

void RunWithSpecs(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), const std::vector<CMacroArgSpec>& specs) {
    std::vector<const CMacroArgSpec*> list;
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    list.push_back(nullptr);
    TypedArgFrame frame(ArgSpecList(list.data(), specs.size()));
    CMacroValue result;
    procedure(frame.Get(), result);
}

TEST(ReferenceInsertionTest, BackspaceInTheSecondStageStartsOver) {
    InsertWindowHost host;
    host.SetLong("numberingformats", u"XVLREFERINITIALIZED", 1);
    host.SetText("numberingformats", u"REFERSTYLESHEETNAME", u"標準");
    host.SetLong("edit", u"POINTREFERNUMBERING", 0);
    // First place, Backspace; first place again, two places, the last one ending.
    host.pointAnswers = {1, 100, 1, 2, 1};
    RunWithSpecs(InsertReferNumberingProcedure, {CMacroArgSpec().SetWide(u"参照"), CMacroArgSpec().SetLong(0)});
    EXPECT_EQ(LoggedWith("edit.POINTREFERNUMBERING").size(), 2u);
    EXPECT_EQ(LoggedWith("edit.INSERTREFERNUMBERING").size(), 2u);
    // The standard reference style is not recorded.
    EXPECT_EQ(host.records, (Lines{"945:[]", "945:[]", "941:[]", "941:[]"}));
    // Modal while the places are pointed at, back afterwards; the refer point looked at both times.
    EXPECT_EQ(LoggedWith("window.MODAL="),
              (Lines{"window.MODAL=1", "window.MODAL=0", "window.MODAL=1", "window.MODAL=0"}));
    EXPECT_EQ(LoggedWith("document.REFERPOINT").size(), 2u);
}

TEST(ContentsCommandsTest, PutsEachLevelAndRecordsItsUnit) {
    InsertWindowHost host;
    host.AddObject("windows");
    host.AddObject("target");
    host.AddObject("entries");
    host.AddObject("formats");
    host.AddGlobal(u"Windows", "windows");
    host.AnswerWith("windows", u"ITEM", "target");
    host.AnswerWith("target", u"DOCUMENT", "document");
    host.AnswerWith("document", u"CONTENTENTRIES", "entries");
    host.AnswerWith("entries", u"CONTENTFORMATS", "formats");
    std::vector<std::string> levels;
    for (int32_t level = 1; level <= 6; ++level)
        levels.push_back(host.AddObject("level" + std::to_string(level)).label);
    host.AnswerItems("formats", levels);
    host.SetText("target", u"CAPTION", u"他の文書");
    host.SetText("window", u"CAPTION", u"この文書");
    host.Object("document").behaviours[u"AVERAGESTANDARDFONTWIDTH"] = [](kelto::CMacroArgs&, CMacroValue& result) {
        result.SetDouble(3.5);
    };
    CMacroValue data;
    data.MakeArray();
    CMacroValue& values = data.GetArray()->Slot(kelto::MacroArray::Key{2});
    values.MakeArray();
    const auto set = [&](int32_t k, double v) { values.GetArray()->Slot(kelto::MacroArray::Key{k}).SetDouble(v); };
    set(1, 1);
    for (int32_t level = 1; level <= 6; ++level) {
        const int32_t g = 10 * level - 8;
        set(g, 1);
        set(g + 1, level == 1 ? 3 : 1);
        set(g + 5, 10);
        set(g + 6, 2);
        set(g + 7, level == 1 ? 4 : 0);
    }
    RunWithSpecs(ExecuteCreateContentsProcedure, {CMacroArgSpec().SetValueRef(&data)});
    // Level 1 in characters: 2 x 3.5; the others the length as it is.
    EXPECT_EQ(LoggedWith("level1.RIGHTSPACE="), Lines{"level1.RIGHTSPACE=7"});
    EXPECT_EQ(LoggedWith("level2.RIGHTSPACE="), Lines{"level2.RIGHTSPACE=10"});
    EXPECT_EQ(LoggedWith("level1.PAGENUMBERPOSITION="), Lines{"level1.PAGENUMBERPOSITION=3"});
    ASSERT_EQ(host.records.size(), 1u);
    const std::string& record = host.records.front();
    // The position 3 recorded as 0, the character width with unit code 101, millimetres with 1.
    EXPECT_NE(record.find("3=[0,1,"), std::string::npos) << record;
    EXPECT_NE(record.find("7=[2,10,"), std::string::npos) << record;
    EXPECT_NE(record.find("8=[101,1,"), std::string::npos) << record;
    // Another window's contents are passed to the edit.
    EXPECT_EQ(LoggedWith("edit.INSERTTABLEOFCONTENTS"), Lines{"edit.INSERTTABLEOFCONTENTS(entries)"});
}

TEST(CurrentCharacterJumpTest, FollowsTheFirstItemInOrder) {
    const struct {
        std::vector<const char16_t*> items;
        Lines jumps;
        bool beep;
    } cases[] = {
        {{u"NUMBERING", u"FOOTNOTE"}, {"cursor.JUMPREFERNUMBERING()"}, false},
        {{u"REFERPAGE"}, {"cursor.JUMPREFERPAGE()"}, false},
        {{u"FOOTNOTE"}, {"cursor.JUMPFOOTNOTE()"}, false},
        {{}, {}, true},
    };
    for (const auto& c : cases) {
        InsertWindowHost host;
        host.AddObject("cursor");
        host.AddGlobal(u"Cursor", "cursor");
        for (const char16_t* item : c.items) host.HoldAtCursor(item, "item");
        RunWithSpecs(JumpCFrameProcedure, {CMacroArgSpec().SetWide(u"ジャンプ"), CMacroArgSpec().SetLong(0)});
        EXPECT_EQ(LoggedWith("cursor.JUMP"), c.jumps) << c.items.size();
        EXPECT_EQ(!LoggedWith("MESSAGEBEEP").empty(), c.beep);
    }
}

TEST(CharacterStyleSampleTest, SpacingIsAbsoluteElseRelativeToTheShownSize) {
    const struct {
        int32_t absolute, relative;  // -1: left open
        std::string space;
    } cases[] = {{-1, 50, "sample.CHARSPACE=500"}, {2, 50, "sample.CHARSPACE=200"}, {-1, -1, "sample.CHARSPACE=0"}};
    for (const auto& c : cases) {
        InsertWindowHost host;
        host.AddObject("sample");
        host.AddObject("styles");
        host.AddObject("style");
        host.AnswerWith("document", u"STYLEFORMATS", "styles");
        host.AnswerWith("styles", u"ITEM", "style");
        host.SetLong("style", u"CHARSIZE", 10);
        if (c.absolute >= 0) host.SetLong("style", u"ABSCHARSPACE", c.absolute);
        if (c.relative >= 0) host.SetLong("style", u"RELCHARSPACE", c.relative);
        host.SetText("style", u"JAPANESEFONTNAME", u"明朝");
        CMacroValue sample;
        RunWithSpecs(DisplayCharacterStyleProcedure,
                     {CMacroArgSpec().SetObject(&host.Object("sample")), CMacroArgSpec().SetWide(u"見出し"),
                      CMacroArgSpec().SetWide(u"字")});
        EXPECT_EQ(LoggedWith("sample.CHARSPACE="), Lines{c.space});
        EXPECT_EQ(LoggedWith("sample.CHARSIZE="), Lines{"sample.CHARSIZE=1000"});
        // A font name without a comma: empty face and type.
        EXPECT_EQ(LoggedWith("sample.JAPANESEFONTFACE="), Lines{"sample.JAPANESEFONTFACE="});
        EXPECT_EQ(LoggedWith("sample.FREEZE="), (Lines{"sample.FREEZE=1", "sample.FREEZE=0"}));
    }
}

}  // namespace
}  // namespace klib::test
