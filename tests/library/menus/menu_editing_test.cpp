// Merge records carried out on the host's own menubars and toolbars: items added at their
// anchors and in their groups (a positioning record, plain records, a group end), separators
// only where none stands, submenu paths made or refused, and toolbar controls inserted behind
// an anchor with the controls after it taken off and put back as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_error.h"
#include "host/objects/host_menus_object.h"
#include "host/objects/host_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/menu_insert_point.h"
#include "library/menus/menu_merge_record.h"
#include "library/menus/toolbar_editing.h"
#include "library/menus/toolbox_calls.h"
#include "library/startup/required_calls.h"
#include "tests/library/menus/merge_table_bytes.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;

namespace menu_field {
constexpr uint32_t kItem = 12;
constexpr uint32_t kSubmenu = 16;
constexpr uint32_t kAfterId = 48;
constexpr uint32_t kBeforeId = 56;
constexpr uint32_t kBeforeName = 60;
constexpr uint32_t kCaption = 64;
constexpr uint32_t kMessage = 68;
constexpr uint32_t kSeparatorFlag = 72;
constexpr uint32_t kPathName = 76;
constexpr uint32_t kPathCaption = 80;
}  // namespace menu_field

namespace tool_field {
constexpr uint32_t kControl = 12;
constexpr uint32_t kSpaceBefore = 24;
constexpr uint32_t kAfterId = 28;
constexpr uint32_t kBeforeId = 32;
}  // namespace tool_field

// Host commands: 101 AAN, 102 AOP, 103 ASV, 104 APR, 105 DPI, 106 AES, 107 AHP, 201 BCT.
constexpr int32_t kNone = -10;

// One record applied from a table of its own.
class OneRecord {
public:
    // Builds the table from bytes and parses it, so a test's record takes the same way in as a
    // real one. A failed parse is only reported, and the constructor still goes on to take the
    // first record.
    OneRecord(MergeSection section, MergeRecordSpec fields) {
        MergeTableBytes bytes;
        bytes.sections[static_cast<size_t>(section)].push_back(std::move(fields));
        EXPECT_EQ(table_.Parse(bytes.Build()), 0);
        record_ = &table_.Records(section).front();
    }
    const MergeRecord& Record() const { return *record_; }

private:
    MergeTable table_;
    // Points into `table_`, so a record is good only as long as its OneRecord lives, and a copied
    // OneRecord would point into the other's table.
    const MergeRecord* record_ = nullptr;
};

// Applies merge records to a real host menubar named "Main", starting empty for each test. The
// records of a group are separate calls joined by TheMenuInsertPoint(), so the order of the
// Apply() calls in a test matters.
class MenuEditingTest : public ::testing::Test {
protected:
    MenuEditingTest() {
        CMacroValue bar;
        EXPECT_TRUE(CallMethodByName(*RequireGlobal(u"MenuBars"), u"Add", &bar, CMacroArgSpec().SetWide(u"Main"),
                                     CMacroArgSpec().SetLong(0)));
        top_ = &Items(*RequireObjectProperty(*RequireObject(bar), u"Menus"));
    }
    ~MenuEditingTest() override {
        // The insert point is shared by the whole process. A test that stops inside a group would
        // otherwise hand its position to the next one.
        TheMenuInsertPoint() = MenuInsertPoint{};
        kelto::ResetMacroError();
    }

    static khost::CHostMenusObject& Items(kelto::CDispatchPart& menus) {
        // The cast is unchecked: it holds only for a dispatch part whose outer object is a host
        // menus object, as the menubar's `Menus` is.
        return *static_cast<khost::CHostMenusObject*>(menus.GetOuterObject());
    }
    static void Command(khost::CHostMenusObject& menus, const char16_t* name) {
        khost::CMenuItemObject& item = menus.Add();
        // Name and command are the same text, so a command added by hand is found by a record that
        // looks for that command.
        item.name = item.command = name;
    }
    static khost::CHostMenusObject& Submenu(khost::CHostMenusObject& menus, const char16_t* name) {
        khost::CMenuItemObject& item = menus.Add();
        item.type = 2;
        item.name = name;
        // The reference belongs to the item just added, so it is good only while that item stays
        // in the menu.
        return item.Items();
    }
    // Items by Name, "-" for a separator.
    static std::vector<std::u16string> Names(const khost::CHostMenusObject& menus) {
        std::vector<std::u16string> names;
        for (size_t i = 0; i < menus.Size(); ++i) names.push_back(menus.At(i).type == 3 ? u"-" : menus.At(i).name);
        return names;
    }

    // Applies a menu record on menubar "Main".
    static int32_t Apply(MergeRecordSpec fields, uint32_t operation = 1) {
        // The menubar name is put in front of whatever strings the test gave, so tests leave it
        // out. Operation 1 adds and 0 removes.
        fields.strings.insert(fields.strings.begin(), {merge_field::kMenubarName, u"Main"});
        const OneRecord one(MergeSection::kMenuByVersion, std::move(fields));
        return ApplyMenuMergeRecord(one.Record(), operation, nullptr);
    }
    // The defaults make a plain record: with kNone for both anchors it follows the open group. An
    // id in `after` or `before` anchors the command by itself, with -1 in the one not used.
    static MergeRecordSpec CommandRecord(int32_t id, int32_t after = kNone, int32_t before = kNone) {
        return {.numbers = {{menu_field::kItem, id}, {menu_field::kAfterId, after}, {menu_field::kBeforeId, before}}};
    }

    // The host objects must exist before the constructor body asks for the global "MenuBars". As a
    // member they are also destroyed only after the destructor body has run.
    const khost::HostObjects objects_;
    khost::CHostMenusObject* top_ = nullptr;
};

TEST_F(MenuEditingTest, ACommandGoesInAtItsAnchorOnceWithItsCaptionAndCommandType) {
    Command(*top_, u"AOP");
    Command(*top_, u"ASV");
    // After 102, which is AOP: the new command lands between the two that stand there.
    EXPECT_EQ(Apply(CommandRecord(104, 102, -1)), 0);
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"AOP", u"APT", u"ASV"}));
    EXPECT_EQ(top_->At(1).caption, u"印刷(&P)...");
    EXPECT_EQ(top_->At(1).commandType, 1);

    // -11 stands for the edge of the menu: as `after` it means the top, as `before` the end.
    EXPECT_EQ(Apply(CommandRecord(105, -11, -1)), 0);  // at the top
    // The command is looked for in the menu first, so its anchor no longer counts: it stays third
    // in the list below instead of moving to the top.
    EXPECT_EQ(Apply(CommandRecord(104, -11, -1)), 0);  // already there: left alone
    EXPECT_EQ(Apply(CommandRecord(106, -1, 103)), 0);  // before ASV
    EXPECT_EQ(Apply(CommandRecord(107, -1, -11)), 0);  // at the end
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"DPI", u"AOP", u"APT", u"AES", u"ASV", u"AHP"}));
}

TEST_F(MenuEditingTest, AGroupKeepsItsOrderAndItsEndDropsADanglingSeparator) {
    Command(*top_, u"AOP");
    Command(*top_, u"ASV");
    // Before ASV: the plain records follow one another, the separator opening the group first.
    EXPECT_EQ(Apply({.strings = {{menu_field::kBeforeName, u"ASV"}}, .numbers = {{menu_field::kItem, kNone},
                                                                            {menu_field::kAfterId, kNone},
                                                                            {menu_field::kBeforeId, kNone}}}),
              0);
    // The separator flag puts a separator before this command, which opens the group: AOP,
    // separator, APT, ASV. The next plain record then goes in behind APT, not before it.
    EXPECT_EQ(Apply({.numbers = {{menu_field::kItem, 104}, {menu_field::kAfterId, kNone}, {menu_field::kBeforeId, kNone},
                                 {menu_field::kSeparatorFlag, 1}}}),
              0);
    EXPECT_EQ(Apply(CommandRecord(105)), 0);
    // The same kind of record with no anchor at all ends the group. The last item of the group is
    // a command, so nothing is dropped.
    EXPECT_EQ(Apply(CommandRecord(kNone)), 0);
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"AOP", u"-", u"APT", u"DPI", u"ASV"}));

    // After the last item: a forced separator and a group end that finds it last.
    EXPECT_EQ(Apply(CommandRecord(kNone, 103, -1)), 0);
    // An item of -1 is a separator. The caption "force" makes it go in at the end of the menu,
    // where the group has nothing behind it yet.
    EXPECT_EQ(Apply({.strings = {{menu_field::kCaption, u"force"}},
                     .numbers = {{menu_field::kItem, -1}, {menu_field::kAfterId, kNone}, {menu_field::kBeforeId, kNone}}}),
              0);
    EXPECT_EQ(Names(*top_).back(), u"-");
    // The group ends with the separator as the last item of the menu, so it is taken away again
    // and the list is as it was before the group.
    EXPECT_EQ(Apply(CommandRecord(kNone)), 0);
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"AOP", u"-", u"APT", u"DPI", u"ASV"}));
}

TEST_F(MenuEditingTest, SeparatorsGoOnlyWhereNoneStands) {
    khost::CHostMenusObject& empty = Submenu(*top_, u"Empty");
    const MergeRecordSpec separator = {.strings = {{menu_field::kPathName, u"Empty"}},
                                       .numbers = {{menu_field::kItem, -1}, {menu_field::kAfterId, -1}, {menu_field::kBeforeId, -1}}};
    // An empty submenu has nothing to separate. The record still answers 0: adding no separator is
    // no failure.
    EXPECT_EQ(Apply(separator), 0);
    EXPECT_EQ(empty.Size(), 0u);

    Command(empty, u"AOP");
    empty.Add().type = 3;
    Command(empty, u"ASV");
    // After AOP the next item is a separator already; after ASV one goes in.
    MergeRecordSpec afterOpen = separator;
    // Index 1 is the kAfterId entry of `separator`, so the order of that number list must stay as
    // it is.
    afterOpen.numbers[1].second = 102;
    EXPECT_EQ(Apply(afterOpen), 0);
    MergeRecordSpec afterSave = separator;
    afterSave.numbers[1].second = 103;
    // ASV is the last item, and yet a separator goes in behind it: an anchored separator may end
    // the menu, unlike one left over at the end of a group.
    EXPECT_EQ(Apply(afterSave), 0);
    EXPECT_EQ(Names(empty), (std::vector<std::u16string>{u"AOP", u"-", u"ASV", u"-"}));

    // A command put at the top with its separator gets none above the first item.
    MergeRecordSpec top = CommandRecord(104, -11, -1);
    // Replaces the record's strings as a whole. The menubar name is not lost by this, as Apply()
    // puts it into its own copy.
    top.strings = {{menu_field::kPathName, u"Empty"}};
    top.numbers.push_back({menu_field::kSeparatorFlag, 1});
    EXPECT_EQ(Apply(top), 0);
    EXPECT_EQ(Names(empty), (std::vector<std::u16string>{u"APT", u"AOP", u"-", u"ASV", u"-"}));
}

TEST_F(MenuEditingTest, PathsAreMadeWhenAddingAndRefusedWhenRemoving) {
    Command(*top_, u"AOP");
    MergeRecordSpec inTools = CommandRecord(104);
    inTools.strings = {{menu_field::kPathName, u"Tools"}, {menu_field::kPathCaption, u"ツール(&T)"}};
    // Removal does not make the path: with no "Tools" submenu it answers -3, and the menubar still
    // has its one item.
    EXPECT_EQ(Apply(inTools, 0), -3);
    EXPECT_EQ(top_->Size(), 1u);

    // The same record now adds: the submenu is made at the end of the menubar, with its name and
    // caption from the path strings, and the command goes into it.
    EXPECT_EQ(Apply(inTools), 0);
    ASSERT_EQ(Names(*top_), (std::vector<std::u16string>{u"AOP", u"Tools"}));
    EXPECT_EQ(top_->At(1).caption, u"ツール(&T)");
    EXPECT_EQ(Names(top_->At(1).Items()), (std::vector<std::u16string>{u"APT"}));

    MergeRecordSpec throughCommand = CommandRecord(105);
    // AOP is a command and has no items of its own, so a path cannot lead through it. The record
    // is refused with -255.
    throughCommand.strings = {{menu_field::kPathName, u"AOP"}};
    EXPECT_EQ(Apply(throughCommand), -255);

    // Removing the submenu's only command takes the submenu too; the menubar keeps its last menu.
    EXPECT_EQ(Apply(inTools, 0), 0);
    // Answers 0 although AOP stays: emptying the menubar is not counted as an error.
    EXPECT_EQ(Apply(CommandRecord(102), 0), 0);
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"AOP"}));

    // A menubar that does not exist is not made. The temporary OneRecord lives until the whole
    // call is over, so the reference from Record() holds.
    EXPECT_EQ(ApplyMenuMergeRecord(OneRecord(MergeSection::kMenuByVersion,
                                             {.strings = {{merge_field::kMenubarName, u"Other"}}, .numbers = {{menu_field::kItem, 104}}})
                                       .Record(),
                                   1, nullptr),
              -1);
}

TEST_F(MenuEditingTest, ASubmenuIsAddedOnceOrNamedWhenItsCaptionStands) {
    Command(*top_, u"AOP");
    khost::CHostMenusObject& old = Submenu(*top_, u"Old");
    // The caption, not the name, is what the later "View" record finds this submenu by.
    top_->At(1).caption = u"表示(&V)";
    static_cast<void>(old);
    const MergeRecordSpec extra = {.strings = {{menu_field::kSubmenu, u"Extra"}, {menu_field::kCaption, u"追加"},
                                               {menu_field::kMessage, u"追加のコマンド"}},
                                   .numbers = {{menu_field::kItem, kNone}, {menu_field::kAfterId, 102}, {menu_field::kBeforeId, -1},
                                               {menu_field::kSeparatorFlag, 1}}};
    EXPECT_EQ(Apply(extra), 0);
    // The second time the submenu is found by its name, so neither it nor its separator is added
    // again: four items, not six.
    EXPECT_EQ(Apply(extra), 0);
    ASSERT_EQ(Names(*top_), (std::vector<std::u16string>{u"AOP", u"-", u"Extra", u"Old"}));
    EXPECT_EQ(top_->At(2).message, u"追加のコマンド");
    EXPECT_EQ(top_->At(2).type, 2);

    // No submenu is named "View", but "Old" has the same caption. It takes the new name in its
    // place and no item is added, so the count stays at four.
    EXPECT_EQ(Apply({.strings = {{menu_field::kSubmenu, u"View"}, {menu_field::kCaption, u"表示(&V)"}},
                     .numbers = {{menu_field::kItem, kNone}, {menu_field::kAfterId, kNone}, {menu_field::kBeforeId, kNone}}}),
              0);
    EXPECT_EQ(Names(*top_), (std::vector<std::u16string>{u"AOP", u"-", u"Extra", u"View"}));
}

// Applies toolbox records to a real host toolbar named "Std". A control goes in by taking off the
// controls behind its place and adding them again, so the tests check both the order and the
// properties of those that came back.
class ToolbarEditingTest : public ::testing::Test {
protected:
    ToolbarEditingTest() {
        CMacroValue bar;
        EXPECT_TRUE(CallMethodByName(*RequireGlobal(u"ToolBars"), u"DemandAdd", &bar, CMacroArgSpec().SetWide(u"Std"),
                                     CMacroArgSpec().SetLong(1)));
        toolbar_ = RequireObject(bar);
        controls_ = RequireObjectProperty(*toolbar_, u"Controls");
    }
    ~ToolbarEditingTest() override {
        // Also drops controls still held from an unfinished group, so they cannot turn up on the
        // next test's toolbar.
        TheMenuInsertPoint() = MenuInsertPoint{};
        kelto::ResetMacroError();
    }

    Part AddControl(const char16_t* type, const char16_t* name) {
        CMacroValue added;
        EXPECT_TRUE(CallMethodByName(*controls_, u"Add", &added, CMacroArgSpec().SetWide(type), CMacroArgSpec().SetWide(name),
                                     CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetLong(-1), CMacroArgSpec().SetLong(0)));
        // Hands back the control itself, so a test can set its properties without looking up its
        // position.
        return RequireObject(added);
    }
    // Positions count from 1, as in the host's own collections.
    Part Control(int32_t position) {
        CMacroValue control;
        CallDefaultMember(*controls_, control, CMacroArgSpec().SetLong(position));
        return RequireObject(control);
    }
    // Control names, each followed by "+" when it has a space before it.
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        // The count is read again on each pass, and the last position is the count itself.
        for (int32_t i = 1; i <= ReadLongMember(*controls_, u"Count"); ++i) {
            const Part control = Control(i);
            names.push_back(ReadTextMember(*control, u"Name") + (ReadLongMember(*control, u"SpaceMode") == 1 ? u"+" : u""));
        }
        return names;
    }
    // Argument order is control, after, before. Operation 0 removes, and `space` 1 asks for a
    // space before the control.
    static int32_t Apply(int32_t control, int32_t after, int32_t before, uint32_t operation = 1, int32_t space = 0) {
        const OneRecord one(MergeSection::kToolboxByVersion,
                            {.strings = {{merge_field::kToolbarName, u"Std"}},
                             .numbers = {{tool_field::kControl, control}, {tool_field::kAfterId, after},
                                         {tool_field::kBeforeId, before}, {tool_field::kSpaceBefore, space}}});
        return ApplyToolboxMergeRecord(one.Record(), operation);
    }

    const khost::HostObjects objects_;
    Part toolbar_;
    Part controls_;
};

TEST_F(ToolbarEditingTest, AnAnchoredControlGoesInAndTheControlsBehindItComeBackAsTheyWere) {
    for (const char16_t* name : {u"AAN", u"AOP", u"ASV", u"APT"}) AddControl(u"BitmapButton", name);
    const Part picker = AddControl(u"VL.IconSelectCtrl.1", u"DPI");
    // Control 4 is APT. Its space and the picker's properties differ from a new control's, so
    // losing them on the way back would show.
    PutLongProperty(*Control(4), u"SpaceMode", 1);
    PutLongProperty(*picker, u"Width", 40);
    PutLongProperty(*picker, u"UseDefaultWidth", 0);
    PutTextProperty(*picker, u"Caption", u"線");
    PutTextProperty(*picker, u"IconName", u"LINE");
    PutBoolProperty(*picker, u"DrawText", true);

    // ASV, APT and DPI have to come off to make room at position 3. They follow AES again
    // afterwards, with APT still carrying its space.
    EXPECT_EQ(Apply(106, -10, 103), 0);  // before the third
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"AAN", u"AOP", u"AES", u"ASV", u"APT+", u"DPI"}));
    const Part added = Control(3);
    EXPECT_EQ(ReadLongMember(*added, u"TagNumber"), 1);
    EXPECT_EQ(ReadTextMember(*added, u"HintText"), u"ESCﾒﾆｭｰ");
    EXPECT_EQ(ReadTextMember(*added, u"IconName"), u"AES");
    // No icon image: the button draws its name, at least 32 wide.
    EXPECT_TRUE(ReadBoolMember(*added, u"DrawText"));
    EXPECT_EQ(ReadTextMember(*added, u"Caption"), u"AES");
    EXPECT_EQ(ReadLongMember(*added, u"Width"), 44);

    // The picker has moved from 5 to 6 and is a new control, so it is fetched again rather than
    // read through `picker`.
    const Part restored = Control(6);
    EXPECT_EQ(ReadLongMember(*restored, u"Width"), 40);
    EXPECT_EQ(ReadLongMember(*restored, u"UseDefaultWidth"), 0);
    EXPECT_EQ(ReadTextMember(*restored, u"Caption"), u"線");
    EXPECT_EQ(ReadTextMember(*restored, u"IconName"), u"LINE");
    EXPECT_TRUE(ReadBoolMember(*restored, u"DrawText"));
    // An anchored record puts the controls back within its own call; only an open group may leave
    // some held.
    EXPECT_TRUE(TheMenuInsertPoint().cutControls.empty());
}

TEST_F(ToolbarEditingTest, APositioningRecordHoldsTheRestUntilTheGroupEnds) {
    for (const char16_t* name : {u"AAN", u"AOP", u"ASV"}) AddControl(u"BitmapButton", name);
    // Positions behind AAN. AOP and ASV are taken off at once, so the group's controls can simply
    // be added at the end.
    EXPECT_EQ(Apply(kNone, 101, kNone), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"AAN"}));
    EXPECT_EQ(Apply(107, kNone, kNone), 0);
    EXPECT_EQ(Apply(102, kNone, kNone), 0);  // held back: counts as present
    // In a toolbar -1 is a space, not a control: it shows as the "+" on BCT, which comes next.
    EXPECT_EQ(Apply(-1, kNone, kNone), 0);
    EXPECT_EQ(Apply(201, kNone, kNone), 0);
    // Here the space comes from the record's own field, so APT gets its "+" without a -1 record
    // before it.
    EXPECT_EQ(Apply(104, kNone, kNone, 1, 1), 0);
    // Ends the group: AOP and ASV go back behind APT. AOP is there once, since record 102 found it
    // among the held controls.
    EXPECT_EQ(Apply(kNone, kNone, kNone), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"AAN", u"AHP", u"BCT+", u"APT+", u"AOP", u"ASV"}));

    // A second positioning record before the first group ended puts the held controls back first.
    EXPECT_EQ(Apply(kNone, -11, kNone), 0);
    // The anchor 102 is itself among the held controls. It can be found only because they are put
    // back before the new position is looked for.
    EXPECT_EQ(Apply(kNone, 102, kNone), 0);
    EXPECT_EQ(Apply(kNone, kNone, kNone), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"AAN", u"AHP", u"BCT+", u"APT+", u"AOP", u"ASV"}));
}

TEST_F(ToolbarEditingTest, RemovalTakesTheCommandsTaggedControlsAndSpaces) {
    EXPECT_EQ(Apply(201, kNone, kNone, 0), -1);  // an empty toolbar
    AddControl(u"BitmapButton", u"AOP");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Apply(201, kNone, kNone), 0);  // the second finds the first
    AddControl(u"BitmapButton", u"BCT");                                 // tag 0 counts as 1
    // Tag 2 marks a control that is not the command's own, so removal must leave it alone.
    PutLongProperty(*AddControl(u"BitmapButton", u"BCT"), u"TagNumber", 2);
    PutLongProperty(*Control(1), u"SpaceMode", 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"AOP+", u"BCT", u"BCT", u"BCT"}));

    // Takes the BCT with tag 1 and the one with tag 0 in a single call: of four controls, AOP and
    // the BCT with tag 2 are left.
    EXPECT_EQ(Apply(201, kNone, kNone, 0), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"AOP+", u"BCT"}));
    // Removing -1 takes away the space before the anchor, here AOP, and leaves the control itself.
    EXPECT_EQ(Apply(-1, kNone, 102, 0), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"AOP", u"BCT"}));
    // With neither a control nor a space to remove, the answer is -1 and the toolbar stays as it
    // is.
    EXPECT_EQ(Apply(kNone, kNone, kNone, 0), -1);
    EXPECT_EQ(Apply(-5, kNone, kNone, 0), -1);

    const OneRecord elsewhere(MergeSection::kToolboxByVersion,
                              {.strings = {{merge_field::kToolbarName, u"Gone"}}, .numbers = {{tool_field::kControl, 201}}});
    // A toolbar that does not exist is not made for the record; the answer is -1.
    EXPECT_EQ(ApplyToolboxMergeRecord(elsewhere.Record(), 1), -1);
}

TEST_F(ToolbarEditingTest, AnItemTheHostDoesNotKnowAddsNothing) {
    ToolboxControlData data;
    EXPECT_EQ(ReadToolboxControlData(u"NOPE", data), -1);
    EXPECT_FALSE(data.valid);
    Part control;
    // The unknown name is found out before a control is made, so the count below stays at 0 and no
    // empty button is left behind.
    EXPECT_EQ(AddToolboxControl(control, *toolbar_, u"NOPE", true), -1);
    EXPECT_EQ(ReadLongMember(*controls_, u"Count"), 0);

    // Fills the same `data` that the failed read left invalid, so `valid` must change with each
    // read. The checks after it mean nothing if the read fails, hence the assert.
    ASSERT_EQ(ReadToolboxControlData(u"CBD", data), 0);
    EXPECT_EQ(data.controlType, u"BitmapButton");
    EXPECT_EQ(data.commandName, u"CBD");
    EXPECT_EQ(data.width, -1);
    EXPECT_EQ(data.toolHint, u"太字");
    EXPECT_TRUE(data.valid);
}

}  // namespace
}  // namespace klib::test
