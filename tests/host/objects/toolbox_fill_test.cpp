// The toolbox's boxes over the host's toolbars after a start from the definitions: the
// font-name box lists the fonts and brings back its career (from the registry's font history
// when the career is empty), is filled once per toolbox start when opened and again after the
// fonts change; the size box lists the sizes; the boxes show a new document's standard texts.
// The dialog the settings name is made and dropped once; a help command hands the dialogs that
// report themselves to the help commander.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialog_operation.h"
#include "library/format/dialogs/font_information.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_fill.h"
#include "library/menus/toolbox_file.h"
#include "library/menus/toolbox_preload.h"
#include "library/menus/toolbox_state.h"
#include "library/messages/message_box_state.h"
#include "library/startup/help_commands.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"
#include "platform/registry/registry.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"
#include "tests/host/objects/help_commander_fixture.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// The history tests write this key through WriteRegistryKey, which uses the same text as the outer
// array key and as the path argument.
constexpr const char16_t* kFontHistoryKey = u"\\KELTOHOME\\1.0\\USER\\System\\Font\\History";

// Gives a test its own registry, its own folder and a toolbox already started from that folder, so
// the test bodies begin with filled toolbars. The registry, start flags, help command state and
// macro error belong to the process, which is why the destructor puts them back.
class ToolboxFillTest : public ::testing::Test {
protected:
    ToolboxFillTest() {
        // Swapped in before the first library call below, so the file setting and the start work
        // on this test's registry. The registry that was in place is kept for the destructor.
        previous_ = plat::InstallRegistry(&registry_);
        // The test name keeps the tests of one run apart. The seed can be the same from run to run
        // (it is 0 without shuffling), so whatever an earlier run left under this name is removed
        // before the folder is made.
        folder_ = std::filesystem::temp_directory_path() /
                  ("toolbox_fill_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::u16string file = plat::Utf8ToUtf16((folder_ / "toolbox.def").string());
        klib::CallProcedure(u"SETREGGENERALFILES", nullptr, CMacroArgSpec().SetWide(u"ToolBox"),
                            CMacroArgSpec().SetWide(file.c_str()));
        // The folder was just emptied, so the test supplies no toolbox.def for this start. EXPECT
        // is used because gtest's ASSERT macros return from the function, which a constructor does
        // not allow.
        EXPECT_EQ(klib::ToolBoxInitialize(), 0);
        // Set by hand after the start; ResetStartFlags in the destructor takes it back.
        klib::TheStartFlags().toolboxReady = true;
    }
    // Runs while the members still exist: the previous registry is installed again before
    // registry_ is destroyed, so the installed pointer is not left on a dead object.
    ~ToolboxFillTest() override {
        klib::ResetStartFlags();
        klib::ClearHelpCommandState();
        std::filesystem::remove_all(folder_);
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    // The control of the format toolbar with that command name.
    Part Control(const char16_t* name) {
        CMacroValue toolBar;
        // Two lookups by default member: the toolbar collection called with the toolbar's name,
        // then that toolbar's Controls called with the command name.
        klib::CallDefaultMember(*klib::GetGlobalObject(u"ToolBars"), toolBar, CMacroArgSpec().SetWide(u"書式１"));
        CMacroValue control;
        klib::CallDefaultMember(*klib::RequireObjectProperty(*klib::ObjectOf(toolBar), u"Controls"), control,
                                CMacroArgSpec().SetWide(name));
        return klib::ObjectOf(control);
    }

    // Reads the box through its late-bound members. Items are numbered from 1, so item i lands at
    // index i - 1 of the result: item 8 is entries[7].
    static std::vector<std::u16string> Entries(const Part& box) {
        std::vector<std::u16string> entries;
        const int32_t count = Long(box, u"GetCount");
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue item;
            EXPECT_TRUE(klib::CallMethodByName(*box, u"GetItem", &item, CMacroArgSpec().SetLong(i)));
            entries.push_back(klib::TextOf(item));
        }
        return entries;
    }

    // A failed read marks the test as failed but does not stop it; the conversion then works on
    // the value as it was left.
    static int32_t Long(const Part& object, const char16_t* name) {
        CMacroValue value;
        EXPECT_TRUE(klib::GetPropertyByName(*object, name, value));
        return value.ToLong();
    }

    // The career is reached through two nested objects, the box's CareerTable and its FontCareers.
    // Faces are numbered from 1 and returned in that order, so comparing the vector also checks
    // the order.
    static std::vector<std::u16string> Career(const Part& box) {
        const Part careers = klib::RequireObjectProperty(*klib::RequireObjectProperty(*box, u"CareerTable"), u"FontCareers");
        std::vector<std::u16string> faces;
        const int32_t count = Long(careers, u"GetFontCount");
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue face;
            EXPECT_TRUE(klib::CallMethodByName(*careers, u"GetFaceName", &face, CMacroArgSpec().SetLong(i)));
            faces.push_back(klib::TextOf(face));
        }
        return faces;
    }

    // Builds a nested array with the path as its one outer key and the given values inside: key 1
    // with Arial becomes {path: {1: Arial}}. A failing ASSERT here leaves this helper, not the
    // calling test.
    void WriteRegistryKey(const char16_t* path, std::initializer_list<std::pair<MacroArray::Key, const char16_t*>> values) {
        CMacroValue keyArray;
        keyArray.MakeArray();
        // The reference stays good while the inner array is filled, because nothing more is added
        // to the outer array.
        CMacroValue& inner = keyArray.GetArray()->Slot(MacroArray::Key{std::u16string(path)});
        inner.MakeArray();
        for (const auto& [key, text] : values) klib::SetTextValue(inner.GetArray()->Slot(key), text);
        ASSERT_TRUE(klib::CallMethodByName(*klib::GetGlobalObject(u"Registry"), u"VLRegSetAArrayBin", nullptr,
                                           CMacroArgSpec().SetWide(path), CMacroArgSpec().SetArray(keyArray.GetArray())));
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    // Declared after registry_, so it is destroyed before it. As a member it is also built before
    // the constructor body installs the test's registry.
    const HostObjects objects_;
    std::filesystem::path folder_;
};

// Compared as a whole vector, so both the order and the absence of duplicates count.
const std::vector<std::u16string> kFontEntries = {u"標準", u"ＭＳ 明朝", u"ＭＳ ゴシック", u"Times New Roman", u"Arial"};

TEST_F(ToolboxFillTest, FontAndSizeBoxesListTheirEntries) {
    const Part fonts = Control(u"CFN");
    const Part sizes = Control(u"CSZ");
    ASSERT_TRUE(fonts && sizes);
    // 221 is the id that fills the font box; the tests below fill with it alone.
    klib::FillControlsById(221);
    klib::FillControlsById(222);
    EXPECT_EQ(Entries(fonts), kFontEntries);
    const auto sizeEntries = Entries(sizes);
    // Must stop the test when the count is wrong, since the next line indexes the vector without a
    // check.
    ASSERT_EQ(sizeEntries.size(), 63u);
    EXPECT_EQ(sizeEntries[7], u"10.5");
}

TEST_F(ToolboxFillTest, AnEmptyCareerIsTakenFromTheHistoryAndThenCarriedOver) {
    // Stored first to last; a face the box does not list is passed over.
    WriteRegistryKey(kFontHistoryKey, {{MacroArray::Key{1}, u"Arial"}, {MacroArray::Key{2}, u"ＭＳ ゴシック"},
                                       {MacroArray::Key{3}, u"No Such Face"}});
    const Part fonts = Control(u"CFN");
    // The career is still empty here, so the fill reads the history: of the three stored faces,
    // the two that the box lists are kept in key order.
    klib::FillControlsById(221);
    EXPECT_EQ(Career(fonts), (std::vector<std::u16string>{u"Arial", u"ＭＳ ゴシック"}));
    // A chosen entry and a different history are set up before the second fill. If that fill went
    // back to the registry, the career would become Times New Roman.
    ASSERT_TRUE(klib::PutPropertyByName(*fonts, u"FocusIndex", CMacroArgSpec().SetLong(3)));
    WriteRegistryKey(kFontHistoryKey, {{MacroArray::Key{1}, u"Times New Roman"}});
    klib::FillControlsById(221);
    EXPECT_EQ(Career(fonts), (std::vector<std::u16string>{u"Arial", u"ＭＳ ゴシック"}));
    EXPECT_EQ(Long(fonts, u"FocusIndex"), 3);
    // Still five entries after two fills, so the second replaced the list and did not append to
    // it.
    EXPECT_EQ(Entries(fonts), kFontEntries);
}

TEST_F(ToolboxFillTest, WithoutAHistoryTheFillEndsAfterTheFontLists) {
    const Part fonts = Control(u"CFN");
    ASSERT_TRUE(klib::PutPropertyByName(*fonts, u"FocusIndex", CMacroArgSpec().SetLong(4)));
    // The test's registry holds no font history, so the face list must not depend on one: the five
    // entries appear while the career stays empty.
    klib::FillControlsById(221);
    EXPECT_EQ(Entries(fonts), kFontEntries);
    EXPECT_TRUE(Career(fonts).empty());
}

TEST_F(ToolboxFillTest, OpeningTheFontListFillsItOncePerStartAndAgainAfterTheFontsChange) {
    const Part fonts = Control(u"CFN");
    // Sends the box as the procedure's object argument, the way its opening is reported.
    const auto preOpen = [&] {
        klib::CallProcedure(u"TBX_DOFONTPREOPEN", nullptr, CMacroArgSpec().SetObject(fonts.Get()));
    };
    preOpen();
    EXPECT_EQ(Entries(fonts).size(), kFontEntries.size());
    // Emptying the box makes a second fill visible: had the next preOpen filled it again, there
    // would be five entries and not none.
    ASSERT_TRUE(klib::CallMethodByName(*fonts, u"RemoveAll", nullptr));
    preOpen();
    EXPECT_TRUE(Entries(fonts).empty());

    // Read before the change, to compare against. The later check asks for a greater serial and
    // not for a fixed step.
    const int32_t serial = Long(Part(&klib::JapaneseFontInfo()), u"Serial");
    klib::CallProcedure(u"ONFONTCHANGED", nullptr);
    // A flag of 0 is what allows the next preOpen to fill the box that was emptied above.
    EXPECT_EQ(klib::TheToolboxState().fontListFlag, 0);
    EXPECT_GT(Long(Part(&klib::JapaneseFontInfo()), u"Serial"), serial);
    preOpen();
    EXPECT_EQ(Entries(fonts), kFontEntries);
}

TEST_F(ToolboxFillTest, BoxesShowANewDocumentsStandardTexts) {
    // Looks the control up again by name at each call and reads the text it shows now.
    const auto shown = [&](const char16_t* name) {
        CMacroValue text;
        EXPECT_TRUE(klib::GetPropertyByName(*Control(name), u"Text", text));
        return klib::TextOf(text);
    };
    klib::ShowStandardBoxTexts();  // no default font set: the fallback
    EXPECT_EQ(shown(u"CFN"), u"ＭＳ 明朝(標準)");
    EXPECT_EQ(shown(u"CSZ"), u"10.5(標準)");
    WriteRegistryKey(u"\\KELTOHOME\\1.0\\USER\\System\\Document",
                     {{MacroArray::Key{std::u16string(u"DocJFont")}, u"ＭＳ ゴシック"}});
    // The boxes are written by this call, so it has to run again after the setting changes. The
    // stored face comes back with the suffix added: ＭＳ ゴシック becomes ＭＳ ゴシック(標準).
    klib::ShowStandardBoxTexts();
    EXPECT_EQ(shown(u"CFN"), u"ＭＳ ゴシック(標準)");
}

TEST_F(ToolboxFillTest, TheSettingsDialogIsMadeAndDroppedOnceWhenNoDialogIsOpen) {
    const Part dialogs = klib::GetGlobalObject(u"Dialogs");
    klib::PreloadDialog();  // no setting: nothing
    EXPECT_EQ(Long(dialogs, u"Count"), 0);
    // The stored value is the name of the dialog to make. The count read after the call shows that
    // no dialog is left open by it.
    WriteRegistryKey(u"\\KELTOHOME\\1.0\\USER\\SYSTEM\\ANYDIALOG_ADD", {{MacroArray::Key{std::u16string()}, u"文字属性"}});
    klib::PreloadDialog();
    EXPECT_EQ(Long(dialogs, u"Count"), 0);
    // No result is checked; the call has to return without throwing.
    klib::PreloadFonts();
}

// Adds a running help command to the started toolbox. A dialog goes through two steps: CONTROLME
// puts it on the command's stack, then StartOperateDialog hands the top one to the commander with
// the next parameter record.
class HelpDialogTest : public ToolboxFillTest {
protected:
    HelpDialogTest() {
        commander_ = new CHelpCommanderFixture;
        klib::HelpCommandState& state = klib::TheHelpCommandState();
        // The state takes over the reference made by new, so the fixture does not delete the
        // object; commander_ stays usable as long as the state holds it.
        state.commander = kelto::AdoptDispatch(commander_);
        state.commandRunning = true;
        // A pending id other than 0, so that a test can see it cleared when the command ends.
        state.pendingCommandId = 301;
    }

    Part OpenDialog(const char16_t* name) {
        CMacroValue dialog;
        EXPECT_TRUE(klib::CallMethodByName(*klib::GetGlobalObject(u"Dialogs"), u"Add", &dialog, CMacroArgSpec().SetWide(name)));
        return klib::ObjectOf(dialog);
    }

    void ControlMe(const Part& dialog) {
        klib::CallProcedure(u"CONTROLME", nullptr, CMacroArgSpec().SetObject(dialog.Get()));
    }

    // Writes one record of the parameter block. Records start 8 bytes in; within one, first is at
    // 0, the text at 4 as little-endian 16-bit units, flag at 68 and value at 72. That leaves room
    // for 32 units of text. Neither the length nor the index is checked, and no terminator is
    // written.
    static void WriteRecord(size_t index, int32_t first, std::u16string_view text, int32_t flag, int32_t value) {
        uint8_t* record = klib::TheHelpCommandState().parameters.data() + 8 + index * klib::kDialogOperationRecordSize;
        plat::StoreLittle<int32_t>(record, first);
        for (size_t i = 0; i < text.size(); ++i) plat::StoreLittle<uint16_t>(record + 4 + 2 * i, text[i]);
        plat::StoreLittle<int32_t>(record + 68, flag);
        plat::StoreLittle<int32_t>(record + 72, value);
    }

    bool CheckHcmdDlg() { return Long(klib::GetGlobalObject(u"Dialogs"), u"CheckHcmdDlg") != 0; }

    CHelpCommanderFixture* commander_ = nullptr;
};

TEST_F(HelpDialogTest, EachReportedDialogIsOperatedWithTheNextRecordAndAnEmptyRecordEndsTheCommand) {
    // The commander notes an operation as dialog name, flag, value, text, first, so this record
    // given to 書式 reads 書式|1|12|太字|7.
    WriteRecord(0, 7, u"太字", 1, 12);
    WriteRecord(1, 8, u"", 0, 3);
    const Part first = OpenDialog(u"書式");
    ControlMe(first);
    EXPECT_TRUE(CheckHcmdDlg());
    klib::StartOperateDialog();
    // The property was true while the dialog waited on the stack; operating it takes it off again.
    EXPECT_FALSE(CheckHcmdDlg());
    EXPECT_EQ(commander_->operations, (std::vector<std::string>{"書式|1|12|太字|7"}));

    ControlMe(OpenDialog(u"詳細"));
    klib::StartOperateDialog();
    // The second record has no text, which leaves two bars side by side.
    EXPECT_EQ(commander_->operations.back(), "詳細|0|3||8");
    EXPECT_EQ(klib::TheHelpCommandState().TopDialog(), nullptr);
    // The records read are cleared.
    EXPECT_TRUE(klib::TheHelpCommandState().CurrentOperation().IsEnd());

    // This dialog is pushed like the others, but there is no record left for it: the operation
    // count stays at two and the pending id goes from 301 to 0.
    ControlMe(OpenDialog(u"最後"));
    klib::StartOperateDialog();  // the third record is empty: the command ends
    EXPECT_EQ(commander_->operations.size(), 2u);
    EXPECT_EQ(klib::TheHelpCommandState().pendingCommandId, 0);
    EXPECT_EQ(klib::TheHelpCommandState().TopDialog(), nullptr);
}

TEST_F(HelpDialogTest, OutsideAHelpCommandNothingIsPushedOrOperated) {
    klib::HelpCommandState& state = klib::TheHelpCommandState();
    // A record is present, so when nothing is operated the cause is the state being tested and not
    // an empty record.
    WriteRecord(0, 1, u"x", 0, 0);
    state.commandRunning = false;
    ControlMe(OpenDialog(u"書式"));
    EXPECT_EQ(state.TopDialog(), nullptr);
    EXPECT_FALSE(CheckHcmdDlg());

    state.commandRunning = true;
    klib::SetMessageDialogUp(true);  // no dialog is taken over a coded message
    ControlMe(OpenDialog(u"書式"));
    EXPECT_EQ(state.TopDialog(), nullptr);
    klib::SetMessageDialogUp(false);
    EXPECT_FALSE(klib::IsMessageDialogUp());
    // With the command running and no message up, the dialog is pushed. Raising the message
    // afterwards blocks the operating step alone, so the dialog is still on top at the end.
    ControlMe(OpenDialog(u"書式"));
    klib::SetMessageDialogUp(true);
    klib::StartOperateDialog();
    // The message state outlives this call, so it is lowered again before the checks.
    klib::SetMessageDialogUp(false);
    EXPECT_TRUE(commander_->operations.empty());
    EXPECT_NE(state.TopDialog(), nullptr);
}

TEST_F(HelpDialogTest, TheStackHoldsFourDialogsAndPopsNeverBelowItsBase) {
    klib::HelpCommandState& state = klib::TheHelpCommandState();
    // Holds the dialogs for the whole test, so the raw pointers compared below stay valid.
    std::vector<Part> dialogs;
    for (const char16_t* name : {u"1", u"2", u"3", u"4", u"5"}) {
        dialogs.push_back(OpenDialog(name));
        ControlMe(dialogs.back());
    }
    EXPECT_EQ(state.TopDialog(), dialogs[3].Get());  // the fifth has no slot
    // Two pops more than the four dialogs held. The push that follows shows the extra ones left
    // the stack usable.
    for (int i = 0; i < 6; ++i) state.PopDialog();
    EXPECT_EQ(state.TopDialog(), nullptr);
    ControlMe(dialogs[0]);
    EXPECT_EQ(state.TopDialog(), dialogs[0].Get());
}

}  // namespace
}  // namespace khost::test
