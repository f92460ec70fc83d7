// The application's end over the host's objects: the window's state saved for the next start
// (not in full screen), the font career, the timers and the main window; the toolbox saved into
// its file: the image flag and button size, the bars' visibility table, elements no group names
// removed, a print-only start and a missing file; and the close of the last window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/file/quit_state.h"
#include "library/frame/global_object_access.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/app_state_saving.h"
#include "library/menus/document_unload.h"
#include "library/menus/toolbox_controls.h"
#include "library/menus/toolbox_file.h"
#include "library/menus/toolbox_save.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/full_screen_display.h"
#include "library/startup/registry_settings.h"
#include "library/startup/start_flags.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// Wraps a name as a text key, for use with Slot, which takes a Key.
MacroArray::Key Key(const char16_t* name) { return MacroArray::Key{std::u16string(name)}; }

// Runs the library against the host's objects, with a registry and a folder of its own for each
// test. Tests reach the objects by name, as late-bound calls do, and check what was saved by
// reading the registry or reopening the toolbox file.
class UnloadTest : public ::testing::Test {
protected:
    UnloadTest() {
        // objects_ is already built when this body runs, so procedures can be called here. The
        // test's registry goes in before the first setting is made.
        previous_ = plat::InstallRegistry(&registry_);
        // The test's name in the path keeps tests that run at the same time in separate processes
        // out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("application_unload_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name; a folder that does not
        // exist is no error.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        file_ = plat::Utf8ToUtf16((folder_ / "toolbox.def").string());
        CallProcedure(u"SETREGGENERALFILES", nullptr, CMacroArgSpec().SetWide(u"ToolBox"),
                      CMacroArgSpec().SetWide(file_.c_str()));
    }
    ~UnloadTest() override {
        // The toolbox state, start flags, font career and quit state are kept outside the fixture.
        // Without these resets a test that sets printOnly, for instance, would stop the next one
        // from saving.
        ResetToolboxState();
        ClearFullScreenBars();
        ResetStartFlags();
        ReleaseFontCareerObject();
        ClearQuitState();
        std::filesystem::remove_all(folder_);
        // registry_ dies with the fixture, so the earlier registry has to be back in place before
        // that, or the installed pointer would dangle.
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    static void PutOnApplication(const char16_t* name, const CMacroArgSpec& value) {
        ASSERT_TRUE(PutPropertyByName(*GetApplication(), name, value));
    }
    static void ReadMemberOf(kelto::CDispatchPart& object, const char16_t* name, CMacroValue& value) {
        // EXPECT and not ASSERT: a failed read marks the test as failed but lets the caller carry
        // on with the value.
        EXPECT_TRUE(GetPropertyByName(object, name, value));
    }
    static int32_t LongOf(kelto::CDispatchPart& object, const char16_t* name) {
        CMacroValue value;
        ReadMemberOf(object, name, value);
        return value.ToLong();
    }
    static Part ObjectIn(kelto::CDispatchPart& object, const char16_t* name) {
        CMacroValue value;
        ReadMemberOf(object, name, value);
        return ObjectOf(value);
    }
    static std::u16string TextIn(kelto::CDispatchPart& object, const char16_t* name) {
        CMacroValue value;
        ReadMemberOf(object, name, value);
        return TextOf(value);
    }
    static void SavedState(CMacroValue& state) { ReadProfileSetting(u"\\State", u"", state); }
    // A missing key gives -999, which no test expects. An answer of 0 would hide the loss of a
    // value such as WindowState, which is saved as 0.
    static int32_t LongIn(const CMacroValue& array, const char16_t* key) {
        const CMacroValue* element = KeyedElement(array, key);
        return element ? element->ToLong() : -999;
    }

    // The toolbox file made from the system project and the toolbars started from its
    // definitions.
    void StartToolBox() {
        // The file has to be there before ToolBoxInitialize, which builds the toolbars from it.
        // ASSERT leaves only this helper, so a failure here does not stop the calling test.
        ASSERT_EQ(CreateToolBoxFile(file_), 0);
        PutOnApplication(u"Resolute", CMacroArgSpec().SetLong(1024));
        ASSERT_EQ(ToolBoxInitialize(), 0);
    }
    Part OpenFile() const {
        CMacroValue opened;
        // Each call opens the project anew from the path, and the caller has to close it.
        EXPECT_TRUE(CallMethodByName(*GetGlobalObject(u"Projects"), u"Open", &opened,
                                     CMacroArgSpec().SetWide(file_.c_str()), CMacroArgSpec().SetLong(0)));
        return ObjectOf(opened);
    }
    // The saved file's caption and element names.
    void ReadFile(CMacroValue& caption, std::vector<std::u16string>& names) const {
        const Part project = OpenFile();
        ASSERT_TRUE(project);
        ReadMemberOf(*project, u"Caption", caption);
        const Part elements = ObjectIn(*project, u"Elements");
        const int32_t count = LongOf(*elements, u"Count");
        // Host collections count from 1, so the last index is Count itself.
        for (int32_t i = 1; i <= count; ++i) {
            CMacroValue element;
            CallDefaultMember(*elements, element, CMacroArgSpec().SetLong(i));
            names.push_back(TextIn(*ObjectOf(element), u"Name"));
        }
        // Closed again so that a later save in the same test does not meet a project this check
        // left open.
        ASSERT_TRUE(CallMethodByName(*project, u"Close", nullptr));
    }
    static int32_t GroupIndex(const char16_t* name) {
        // The index is the group's place in the toolbox table, and serves both ArrayElement and
        // SetToolboxTableEntry.
        CMacroValue index;
        CallProcedure(u"GETTOOLBOXINDEX", &index, CMacroArgSpec().SetWide(name));
        return index.ToLong();
    }
    static Part ToolBar(const char16_t* name) {
        CMacroValue found;
        CallDefaultMember(*GetGlobalObject(u"ToolBars"), found, CMacroArgSpec().SetWide(name));
        return ObjectOf(found);
    }
    static std::string Bytes(const std::filesystem::path& path) {
        // Binary mode keeps line ends as they are, so two results compare byte for byte. A file
        // that cannot be opened gives an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    // Declared after registry_, so it is destroyed before it.
    const khost::HostObjects objects_;
    std::filesystem::path folder_;
    std::u16string file_;
};

TEST_F(UnloadTest, UnloadSavesTheWindowStateClearsTheTimersAndHides) {
    // One table serves both the puts and the later check, so a property added here is tested in
    // both directions.
    const struct {
        const char16_t* name;
        int32_t value;
    } kState[] = {{u"WindowState", 0}, {u"Left", 12}, {u"Top", 34}, {u"Width", 640}, {u"Height", 480}, {u"Resolute", 1024}};
    for (const auto& value : kState) PutOnApplication(value.name, CMacroArgSpec().SetLong(value.value));
    const Part timers = ObjectIn(*GetApplication(), u"Timers");
    // With a timer present, the count of 0 after the unload shows that it was removed and not that
    // there was none.
    ASSERT_TRUE(CallMethodByName(*timers, u"Add", nullptr, CMacroArgSpec().SetWide(u"T1")));

    CallProcedure(u"UNLOADAPPPROC", nullptr);

    CMacroValue state;
    SavedState(state);
    // The name goes into the failure message, since the numbers alone would not tell which
    // property was lost.
    for (const auto& value : kState) EXPECT_EQ(LongIn(state, value.name), value.value) << plat::Utf16ToUtf8(value.name);
    EXPECT_EQ(LongOf(*timers, u"Count"), 0);
    EXPECT_FALSE(LongOf(*GetApplication(), u"Visible") != 0);
}

TEST_F(UnloadTest, FullScreenUnloadKeepsTheStateSavedBefore) {
    PutOnApplication(u"Left", CMacroArgSpec().SetLong(5));
    // Puts Left as 5 into the registry. The later 99 reaches only the application, so reading 5 at
    // the end shows that the full-screen unload did not save again.
    SaveAppState();
    PutOnApplication(u"Left", CMacroArgSpec().SetLong(99));
    PutOnApplication(u"DisplayFullScreen", CMacroArgSpec().SetBool(1));

    CallProcedure(u"UNLOADAPPPROC", nullptr);

    CMacroValue state;
    SavedState(state);
    EXPECT_EQ(LongIn(state, u"Left"), 5);
    EXPECT_FALSE(LongOf(*GetApplication(), u"Visible") != 0);
}

TEST_F(UnloadTest, FontCareerIsSavedInTheCareersOrderOnlyWhenTheObjectWasMade) {
    const std::u16string path = std::u16string(ProfileKeyPrefix(StoredHostEdition())) + u"\\Font\\History";
    // The registry call answers an array keyed by path, from which the values of this one key are
    // picked. When the key does not exist, history stays cleared and counts 0 elements.
    const auto readHistory = [&](CMacroValue& history) {
        CMacroValue keyArray;
        EXPECT_TRUE(CallMethodByName(*GetGlobalObject(u"Registry"), u"VLRegGetAArrayBin", &keyArray,
                                     CMacroArgSpec().SetWide(path.c_str())));
        history.Clear();
        if (const CMacroValue* values = KeyValuesOf(keyArray, path)) history.Copy(*values);
    };
    CMacroValue history;
    // Runs before GetFontCareerObject has been called, which makes the object; saving must neither
    // make it nor write a history.
    SaveFontCareer();
    readHistory(history);
    EXPECT_EQ(kelto::ArrayCount(history), 0u);

    const Part careers = ObjectIn(GetFontCareerObject(), u"FontCareers");
    // Added in this order, the faces are stored newest first: the third becomes element 1 and the
    // first becomes element 3.
    for (const char16_t* face : {u"明朝", u"ゴシック", u"丸ゴシック"}) {
        ASSERT_TRUE(CallMethodByName(*careers, u"Add", nullptr, CMacroArgSpec().SetLong(0), CMacroArgSpec().SetWide(face),
                                     CMacroArgSpec().SetLong(0)));
    }
    SaveFontCareer();
    readHistory(history);
    ASSERT_EQ(kelto::ArrayCount(history), 3u);
    EXPECT_EQ(TextOf(*ArrayElement(history, 1)), u"丸ゴシック");
    EXPECT_EQ(TextOf(*ArrayElement(history, 3)), u"明朝");
}

TEST_F(UnloadTest, ToolBoxSaveStoresTheImageFlagAndTheSizeOnlyWithImages) {
    // Each pass makes the file and the toolbars anew, so the second does not build on what the
    // first saved.
    for (const bool images : {false, true}) {
        StartToolBox();
        // Gives one bar a width of its own. The saved size is compared with the last bar's width,
        // so it would be 33 only if this bar were also the last.
        ASSERT_TRUE(PutPropertyByName(*ToolBar(u"書式１"), u"ButtonWidth", CMacroArgSpec().SetLong(33)));
        const int32_t lastWidth = [] {
            const Part bars = GetGlobalObject(u"ToolBars");
            CMacroValue last;
            // The collection is 1-based, so its Count is the index of the last bar.
            CallDefaultMember(*bars, last, CMacroArgSpec().SetLong(LongOf(*bars, u"Count")));
            return LongOf(*ObjectOf(last), u"ButtonWidth");
        }();
        ASSERT_EQ(SaveToolBox(images), toolbox_save_code::kSaved);

        CMacroValue caption;
        std::vector<std::u16string> names;
        ReadFile(caption, names);
        EXPECT_EQ(KeyedElement(caption, u"ImageSave")->ToBool(), images);
        const CMacroValue* size = KeyedElement(caption, u"Size");
        // Compares presence with the flag: saved without images, the caption must have no Size at
        // all, not a Size of 0.
        EXPECT_EQ(size != nullptr, images);
        if (size) EXPECT_EQ(size->ToLong(), lastWidth);
        EXPECT_TRUE(KeyedElement(caption, u"Hint"));
        EXPECT_TRUE(KeyedElement(caption, u"Status"));
        // Drops the toolbars held in memory, so that the next pass starts them from its new file.
        ResetToolboxState();
    }
}

TEST_F(UnloadTest, ToolBoxSaveListsEachGroupsVisibilityAndAFullScreenHiddenBarAsShown) {
    StartToolBox();
    ASSERT_TRUE(LongOf(*ToolBar(u"書式１"), u"Visible") != 0);
    // Hides the visible bars as full screen does and remembers them. The checks on both sides
    // prove that the bar was shown before and is hidden when the save runs, so a save that took
    // the current state would write False.
    CollectVisibleToolBars(true);
    ASSERT_FALSE(LongOf(*ToolBar(u"書式１"), u"Visible") != 0);

    ASSERT_EQ(SaveToolBox(false), toolbox_save_code::kSaved);
    CMacroValue caption;
    std::vector<std::u16string> names;
    ReadFile(caption, names);
    const CMacroValue* list = KeyedElement(caption, u"ToolBars");
    ASSERT_TRUE(list);
    // The saved list is indexed by toolbox id, not by the order of the bars on the screen.
    const CMacroValue* format = ArrayElement(*list, ToolboxIdOfName(u"書式１"));
    ASSERT_TRUE(format);
    EXPECT_EQ(TextOf(*KeyedElement(*format, u"Name")), u"書式１");
    EXPECT_TRUE(KeyedElement(*format, u"Visible")->ToBool());
    EXPECT_FALSE(KeyedElement(*format, u"Fixed")->ToBool());
    // This bar was not shown before full screen, so it has to stay False; a save that listed all
    // bars as shown would fail here.
    const CMacroValue* drawing = ArrayElement(*list, ToolboxIdOfName(u"作図"));
    ASSERT_TRUE(drawing);
    EXPECT_FALSE(KeyedElement(*drawing, u"Visible")->ToBool());

    // Saved with images, the next start shows them.
    ASSERT_EQ(SaveToolBox(true), toolbox_save_code::kSaved);
    // With the state in memory gone, a count above 0 can come only from the file just saved.
    ResetToolboxState();
    ASSERT_EQ(ToolBoxInitialize(), 0);
    EXPECT_GT(TheToolboxState().imageToolBarCount, 0);
}

TEST_F(UnloadTest, ToolBoxSaveRemovesElementsNoGroupNamesAnyMore) {
    StartToolBox();
    // An element added to the file after the start has no group.
    {
        const Part project = OpenFile();
        CMacroValue added;
        ASSERT_TRUE(CallMethodByName(*ObjectIn(*project, u"Elements"), u"Add", &added, CMacroArgSpec().SetWide(u"旧ツール")));
        ASSERT_TRUE(PutPropertyByName(*ObjectOf(added), u"Location", CMacroArgSpec().SetWide(u"旧ツール")));
        // The element must be in the file, and the project closed, before SaveToolBox works on the
        // same file; the block also ends the test's hold on the project.
        ASSERT_TRUE(CallMethodByName(*project, u"Save", nullptr));
        ASSERT_TRUE(CallMethodByName(*project, u"Close", nullptr));
    }
    // A group whose file name differs from its own name no longer keeps its element.
    CMacroValue entry;
    // The entry is copied, changed and then put back with SetToolboxTableEntry, which is the step
    // that gives the table the new name.
    entry.Copy(*ArrayElement(TheToolboxState().table, GroupIndex(u"作図")));
    // With ORG set to 描画 no group names the element 作図 any longer, so the save removes it just
    // like the one added by hand.
    SetTextValue(entry.GetArray()->Slot(Key(u"ORG")), u"描画");
    SetToolboxTableEntry(GroupIndex(u"作図"), entry);

    ASSERT_EQ(SaveToolBox(false), toolbox_save_code::kSaved);
    CMacroValue caption;
    std::vector<std::u16string> names;
    ReadFile(caption, names);
    // std::u16string compares with a char16_t pointer by content, so the plain literals below work
    // in std::find.
    const auto has = [&](const char16_t* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_FALSE(has(u"旧ツール"));
    EXPECT_FALSE(has(u"作図"));
    // The elements that groups still name must survive; otherwise a save that emptied the file
    // would pass the two checks above.
    EXPECT_TRUE(has(u"標準"));
    EXPECT_TRUE(has(u"書式１"));
}

TEST_F(UnloadTest, PrintOnlyStartWritesNothingAndAMissingFileAnswersOne) {
    StartToolBox();
    const std::string before = Bytes(plat::Utf16ToUtf8(file_));
    TheStartFlags().printOnly = true;
    // Images are asked for, which would change the file in a normal start. The answer is still
    // kSaved, so the code alone does not tell a caller whether something was written.
    EXPECT_EQ(SaveToolBox(true), toolbox_save_code::kSaved);
    EXPECT_EQ(Bytes(plat::Utf16ToUtf8(file_)), before);

    TheStartFlags().printOnly = false;
    // Set to 1 beforehand so that the check after the failed save can show the flag was left
    // alone.
    TheToolboxState().iconOpenFlag = 1;
    std::filesystem::remove(plat::Utf16ToUtf8(file_));
    EXPECT_EQ(SaveToolBox(false), toolbox_save_code::kFailed);
    EXPECT_EQ(TheToolboxState().iconOpenFlag, 1);
    // The failed save must not create a new file in place of the missing one.
    EXPECT_FALSE(std::filesystem::exists(plat::Utf16ToUtf8(file_)));
}

TEST_F(UnloadTest, OnlyTheLastWindowsCloseLeavesNoDocumentsAndASavedInPlaceOneEndsTheApplication) {
    const Part windows = GetGlobalObject(u"Windows");
    const Part keys = GetGlobalObject(u"Keys");
    const Part timers = ObjectIn(*GetApplication(), u"Timers");
    // Returns the new window as a counted pointer, which keeps it usable for the unload call and
    // the close that follow.
    const auto addWindow = [&](const char16_t* caption) {
        CMacroValue added;
        EXPECT_TRUE(CallMethodByName(*windows, u"Add", &added, CMacroArgSpec().SetWide(caption)));
        return ObjectOf(added);
    };
    const Part first = addWindow(u"a.qkd");
    const Part last = addWindow(u"b.qkd");
    // Read before any unload, as the value that the first window's unload must not change.
    const int32_t keyMode = LongOf(*keys, u"Mode");
    // Set before both unloads. The first must still leave Quitting at 0, which shows that the flag
    // takes effect only with the last window.
    CurrentQuitState().lastWindowSaved = 1;

    CallProcedure(u"ONUNLOADDOC", nullptr, CMacroArgSpec().SetObject(first.Get()));
    EXPECT_EQ(LongOf(*keys, u"Mode"), keyMode);
    EXPECT_EQ(LongOf(*timers, u"Count"), 0);
    EXPECT_EQ(LongOf(*GetApplication(), u"Quitting"), 0);
    // ONUNLOADDOC runs while its window is still in the collection, so the window is closed here
    // to make the next one the last.
    ASSERT_TRUE(CallMethodByName(*first, u"Close", nullptr));

    CallProcedure(u"ONUNLOADDOC", nullptr, CMacroArgSpec().SetObject(last.Get()));
    EXPECT_EQ(LongOf(*keys, u"Mode"), kNoDocumentKeyMode);
    CMacroValue timer;
    // Looked up by name: the last unload has to have added this timer, since the count was 0 after
    // the first.
    CallDefaultMember(*timers, timer, CMacroArgSpec().SetWide(kPreloadTimer));
    EXPECT_EQ(LongOf(*ObjectOf(timer), u"Interval"), kPreloadTimerInterval);
    // Compared with 0 and not with 1, because an automation True reads as -1.
    EXPECT_NE(LongOf(*GetApplication(), u"Quitting"), 0);
    // The host's quit query that follows passes unasked.
    EXPECT_EQ(CurrentQuitState().forceQuit, 1);
}

}  // namespace
}  // namespace klib::test
