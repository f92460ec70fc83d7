// The toolbox start over the host's projects and toolbars: a file saved with images on this
// screen width starts from the images and reads the definitions when asked; on another width it
// starts from the definitions; the image count and the read flag move together; entries made
// from the saved toolbar list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_build.h"
#include "library/menus/toolbox_deferred.h"
#include "library/menus/toolbox_file.h"
#include "library/menus/toolbox_state.h"
#include "platform/registry/registry.h"
#include "platform/util/utf16_string.h"

namespace khost::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Part = plat::ComPtr<kelto::CDispatchPart>;

// Makes a text key, as used for named fields; toolbar lists are keyed by number instead.
MacroArray::Key Key(const char16_t* name) { return MacroArray::Key{std::u16string(name)}; }

// Prepares the registry, the folder and the file setting but does not start the toolbox. A test
// first makes the file and sets the saved width, because ToolBoxInitialize chooses between images
// and definitions from these.
class ToolboxStartTest : public ::testing::Test {
protected:
    ToolboxStartTest() {
        // Has to come before SETREGGENERALFILES, so that the file setting goes to this test's
        // registry.
        previous_ = plat::InstallRegistry(&registry_);
        folder_ = std::filesystem::temp_directory_path() /
                  ("toolbox_start_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Kept as a member because MakeFile creates and opens the file under the same path that is
        // registered here.
        file_ = plat::Utf8ToUtf16((folder_ / "toolbox.def").string());
        klib::CallProcedure(u"SETREGGENERALFILES", nullptr, CMacroArgSpec().SetWide(u"ToolBox"),
                            CMacroArgSpec().SetWide(file_.c_str()));
    }
    ~ToolboxStartTest() override {
        // The toolbox state is the process's: the next test starts from a clean one.
        klib::ResetToolboxState();
        std::filesystem::remove_all(folder_);
        plat::InstallRegistry(previous_);
        kelto::ResetMacroError();
    }

    // A toolbox file made from the system project, stored with ImageSave as given and its
    // caption changed by edit.
    template <class Edit = void (*)(CMacroValue&)>
    void MakeFile(bool imageSave, Edit edit = [](CMacroValue&) {}) {
        // Creates the file, opens it as a project, changes its caption array, puts the array back,
        // then saves and closes. A failing ASSERT leaves this helper alone, so the test goes on to
        // its own checks.
        ASSERT_EQ(klib::CreateToolBoxFile(file_), 0);
        CMacroValue opened;
        ASSERT_TRUE(klib::CallMethodByName(*klib::GetGlobalObject(u"Projects"), u"Open", &opened,
                                           CMacroArgSpec().SetWide(file_.c_str()), CMacroArgSpec().SetLong(0)));
        const Part project = klib::ObjectOf(opened);
        CMacroValue caption;
        ASSERT_TRUE(klib::GetPropertyByName(*project, u"Caption", caption));
        // Set before edit runs, so edit sees the final ImageSave and could still replace it.
        caption.GetArray()->Slot(Key(u"ImageSave")).SetBool(imageSave ? -1 : 0);
        edit(caption);
        // The changed array has to be put back into the project before Save for the file to carry
        // it.
        ASSERT_TRUE(klib::PutPropertyByName(*project, u"Caption", CMacroArgSpec().SetArray(caption.GetArray())));
        ASSERT_TRUE(klib::CallMethodByName(*project, u"Save", nullptr));
        ASSERT_TRUE(klib::CallMethodByName(*project, u"Close", nullptr));
    }

    // Sets the screen width the images count as saved for. A start compares it with the host's
    // width and afterwards leaves the host's width in the property.
    void SetSavedWidth(int32_t width) {
        ASSERT_TRUE(klib::PutPropertyByName(*klib::GetApplication(), u"Resolute", CMacroArgSpec().SetLong(width)));
    }

    // A name without a toolbar gives an empty Part and no failure, which the tests use to check
    // that a toolbar does not exist.
    Part ToolBar(const char16_t* name) {
        CMacroValue found;
        klib::CallDefaultMember(*klib::GetGlobalObject(u"ToolBars"), found, CMacroArgSpec().SetWide(name));
        return klib::ObjectOf(found);
    }

    // Dereferences the object unchecked, so a toolbar that may be missing needs an ASSERT_TRUE
    // first.
    int32_t LongOf(const Part& object, const char16_t* name) {
        CMacroValue value;
        EXPECT_TRUE(klib::GetPropertyByName(*object, name, value));
        return value.ToLong();
    }

    std::u16string TextOf(const Part& object, const char16_t* name) {
        CMacroValue value;
        EXPECT_TRUE(klib::GetPropertyByName(*object, name, value));
        // The klib:: is needed: inside the class the plain name finds this member first.
        return klib::TextOf(value);
    }

    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
    // Comes after registry_ so that the host objects are destroyed while the registry still
    // exists.
    const HostObjects objects_;
    std::filesystem::path folder_;
    std::u16string file_;
};

// The width the host reports in these tests: after a start with 800 saved, Resolute reads 1024.
constexpr int32_t kHostWidth = 1024;

TEST_F(ToolboxStartTest, ImageStartReadsTheDefinitionsOnlyWhenForced) {
    MakeFile(true);
    // Matching width and ImageSave together select the image start.
    SetSavedWidth(kHostWidth);
    ASSERT_EQ(klib::ToolBoxInitialize(), 0);
    // A reference to the live state, so the later checks see what the calls in between changed.
    const klib::ToolboxState& state = klib::TheToolboxState();
    // Two toolbars wait with images, the visible 標準 and 書式１. While the count is above 0 the read
    // flag stays 0.
    EXPECT_EQ(state.imageToolBarCount, 2);
    EXPECT_EQ(state.readFlag, 0);
    // Visible toolbars show their images; of the hidden ones only drawing and ruled lines exist.
    for (const char16_t* name : {u"標準", u"書式１"}) {
        const Part toolBar = ToolBar(name);
        ASSERT_TRUE(toolBar) << plat::Utf16ToUtf8(name);
        EXPECT_NE(LongOf(toolBar, u"ImageMode"), 0);
        EXPECT_EQ(TextOf(toolBar, u"Definition"), u"");
        EXPECT_EQ(LongOf(toolBar, u"MouseEventMode"), 1);
        // No table value yet: the definition has not been read, which fits the empty Definition
        // text above.
        EXPECT_FALSE(klib::ReadTableValue(name));
    }
    for (const char16_t* name : {u"作図", u"罫線"}) {
        const Part toolBar = ToolBar(name);
        ASSERT_TRUE(toolBar) << plat::Utf16ToUtf8(name);
        EXPECT_EQ(LongOf(toolBar, u"Visible"), 0);
    }
    // After an image start the standard toolbar keeps its entry's id.
    EXPECT_EQ(LongOf(ToolBar(u"標準"), u"Id"), 1);

    // Without force the call reports false and the images stay.
    EXPECT_FALSE(klib::CheckReadFrom(false));
    EXPECT_NE(LongOf(ToolBar(u"標準"), u"ImageMode"), 0);

    // With force both waiting toolbars are read in one call, so the count goes from 2 to 0 and the
    // read flag from 0 to 1.
    EXPECT_TRUE(klib::CheckReadFrom(true));
    EXPECT_EQ(state.imageToolBarCount, 0);
    EXPECT_EQ(state.readFlag, 1);
    for (const char16_t* name : {u"標準", u"書式１"}) {
        const Part toolBar = ToolBar(name);
        EXPECT_EQ(LongOf(toolBar, u"ImageMode"), 0);
        EXPECT_NE(TextOf(toolBar, u"Definition"), u"");
        EXPECT_TRUE(klib::ReadTableValue(name));
    }
    // A hidden toolbar is not read.
    EXPECT_EQ(TextOf(ToolBar(u"作図"), u"Definition"), u"");
    EXPECT_FALSE(klib::ReadTableValue(u"作図"));
}

TEST_F(ToolboxStartTest, TimerStepsReadTheStandardToolBarFirstThenOneVisibleAtATime) {
    MakeFile(true);
    SetSavedWidth(kHostWidth);
    ASSERT_EQ(klib::ToolBoxInitialize(), 0);
    const klib::ToolboxState& state = klib::TheToolboxState();
    // Returns 1 while another toolbar still waits. 標準 is done, 書式１ keeps its image and the count
    // goes from 2 to 1.
    EXPECT_EQ(klib::ReadNextToolBarDefinition(), 1);
    EXPECT_EQ(LongOf(ToolBar(u"標準"), u"ImageMode"), 0);
    EXPECT_NE(LongOf(ToolBar(u"書式１"), u"ImageMode"), 0);
    EXPECT_EQ(state.imageToolBarCount, 1);
    // The last waiting toolbar is read: the result is 0, the count reaches 0 and the read flag is
    // set in the same step.
    EXPECT_EQ(klib::ReadNextToolBarDefinition(), 0);
    EXPECT_EQ(LongOf(ToolBar(u"書式１"), u"ImageMode"), 0);
    EXPECT_NE(TextOf(ToolBar(u"書式１"), u"Definition"), u"");
    EXPECT_EQ(state.imageToolBarCount, 0);
    EXPECT_EQ(state.readFlag, 1);
    // Nothing waits: the hidden toolbars stay unread.
    EXPECT_EQ(klib::ReadNextToolBarDefinition(), 0);
    EXPECT_FALSE(klib::ReadTableValue(u"作図"));
}

TEST_F(ToolboxStartTest, ImagesSavedForAnotherWidthStartFromTheDefinitions) {
    MakeFile(true);
    // Differs from the host's 1024, so the saved images are not used although the file has them.
    SetSavedWidth(800);
    ASSERT_EQ(klib::ToolBoxInitialize(), 0);
    EXPECT_EQ(LongOf(klib::GetApplication(), u"Resolute"), kHostWidth);
    // The definitions were read during the start itself, so the flag is set at once and no images
    // wait.
    EXPECT_EQ(klib::TheToolboxState().readFlag, 1);
    EXPECT_EQ(klib::TheToolboxState().imageToolBarCount, 0);
    EXPECT_EQ(LongOf(ToolBar(u"標準"), u"ButtonWidth"), 51);
    EXPECT_EQ(LongOf(ToolBar(u"書式１"), u"ButtonWidth"), 27);
    EXPECT_EQ(LongOf(ToolBar(u"標準"), u"ImageMode"), 0);
    // An image start would have made this hidden toolbar; a start from the definitions leaves it
    // out altogether.
    EXPECT_FALSE(ToolBar(u"作図"));
}

// A saved toolbar list naming each toolbar's id under its key.
void PutSavedList(CMacroValue& caption, int32_t entries, int32_t formatKey) {
    CMacroValue& list = caption.GetArray()->Slot(Key(u"ToolBars"));
    // The caption may already carry a list from the system project. It is dropped so that the keys
    // run from 1 to entries and nothing else remains.
    list.Clear();
    list.MakeArray();
    for (int32_t key = 1; key <= entries; ++key) {
        CMacroValue& saved = list.GetArray()->Slot(MacroArray::Key{key});
        saved.MakeArray();
        // One entry gets the real toolbar name and the rest a filler. formatKey has to lie within
        // 1 to entries, or no entry would name 書式１.
        const char16_t* name = key == formatKey ? u"書式１" : u"other";
        saved.GetArray()->Slot(Key(u"Name")).SetString(kelto::CMacroString::ConstructFromWide(name));
        saved.GetArray()->Slot(Key(u"Visible")).SetBool(-1);
    }
}

TEST_F(ToolboxStartTest, TheSavedListGivesEachToolBarItsId) {
    // Nine entries with 書式１ at key 7: the id must be the key in the list, so 7 is expected.
    MakeFile(false, [](CMacroValue& caption) { PutSavedList(caption, 9, 7); });
    SetSavedWidth(kHostWidth);
    ASSERT_EQ(klib::ToolBoxInitialize(), 0);
    CMacroValue id;
    klib::CallProcedure(u"TBX_GETIDFROMNAME", &id, CMacroArgSpec().SetWide(u"書式１"));
    EXPECT_EQ(id.ToLong(), 7);
    EXPECT_TRUE(ToolBar(u"書式１"));
}

TEST_F(ToolboxStartTest, ASavedListLongerThanAnyToolboxIsRefused) {
    // 書式１ is at key 7 as in the test before, so the length of the list is what makes this start
    // fail.
    MakeFile(false, [](CMacroValue& caption) { PutSavedList(caption, 1025, 7); });
    SetSavedWidth(kHostWidth);
    EXPECT_EQ(klib::ToolBoxInitialize(), klib::toolbox_code::kUnusable);
}

TEST_F(ToolboxStartTest, TheOfferedIndexIsTheSmallestFreeId) {
    const Part toolBars = klib::GetGlobalObject(u"ToolBars");
    const auto offered = [&] {
        CMacroValue index;
        EXPECT_TRUE(klib::CallMethodByName(*toolBars, u"GetEnableIndex", &index));
        return index.ToLong();
    };
    // DemandAdd takes the id from the caller, which lets the test leave gaps on purpose.
    const auto add = [&](const char16_t* name, int32_t id) {
        CMacroValue added;
        ASSERT_TRUE(klib::CallMethodByName(*toolBars, u"DemandAdd", &added, CMacroArgSpec().SetWide(name),
                                           CMacroArgSpec().SetLong(id)));
    };
    // The toolbox is not started in this test, so no toolbar holds an id yet and 1 is offered.
    EXPECT_EQ(offered(), 1);
    add(u"a", 1);
    add(u"b", 3);
    add(u"c", 1000);
    add(u"d", -2);
    // Ids 1, 3, 1000 and -2 are taken. The gap at 2 is offered, and neither the large nor the
    // negative id shifts the result.
    EXPECT_EQ(offered(), 2);
    add(u"e", 2);
    // With 2 filled, 1 to 3 are taken, so the next free id is 4 and not 1001.
    EXPECT_EQ(offered(), 4);
}

TEST_F(ToolboxStartTest, ImageCountSetsTheReadFlagAtOneAndZeroOnly) {
    struct Case {
        int32_t count;
        int32_t countAfter;
        int32_t flagAfter;
    };
    // From 2 the count drops to 1 and the flag stays 0; from 1 it drops to 0 and sets the flag. At
    // 0 it stays 0 and still sets the flag, and -1 is left alone with the flag at 0.
    for (const Case& c : {Case{2, 1, 0}, Case{1, 0, 1}, Case{0, 0, 1}, Case{-1, -1, 0}}) {
        // Reset for each case, since the flag set by the cases 1 and 0 would otherwise still be 1
        // when -1 expects 0.
        klib::ResetToolboxState();
        klib::TheToolboxState().imageToolBarCount = c.count;
        klib::DecreaseImageToolBarCount();
        EXPECT_EQ(klib::TheToolboxState().imageToolBarCount, c.countAfter) << c.count;
        EXPECT_EQ(klib::TheToolboxState().readFlag, c.flagAfter) << c.count;
    }
}

// Needs no fixture: the function works on the values passed in.
TEST(ToolBarEntryTest, EntriesFromTheSavedList) {
    CMacroValue saved;
    saved.MakeArray();
    // Key 2 without a key 1, so the expected id 2 can come from the key and not from the position
    // in the list.
    CMacroValue& second = saved.GetArray()->Slot(MacroArray::Key{2});
    second.MakeArray();
    second.GetArray()->Slot(Key(u"Name")).SetString(kelto::CMacroString::ConstructFromWide(u"書式１"));
    // Stored as a number on purpose: the entry must keep the saved value's type, and a conversion
    // to boolean would fail the type check.
    second.GetArray()->Slot(Key(u"Visible")).SetLong(1);
    second.GetArray()->Slot(Key(u"Fixed")).SetBool(-1);

    CMacroValue entry;
    klib::MakeToolBarEntryFromSaved(saved, u"書式１", entry);
    EXPECT_EQ(entry.GetArray()->Find(Key(u"id"))->ToLong(), 2);
    EXPECT_EQ(entry.GetArray()->Find(Key(u"Visible"))->GetType(), kelto::macro_type::kLong);
    EXPECT_TRUE(entry.GetArray()->Find(Key(u"Fixed"))->ToBool());

    // The same entry value is used again for a name the list lacks. It still held id 2 and Fixed
    // true, so -1 and the two false values show that the old contents were replaced.
    klib::MakeToolBarEntryFromSaved(saved, u"なし", entry);
    EXPECT_EQ(entry.GetArray()->Find(Key(u"id"))->ToLong(), -1);
    EXPECT_FALSE(entry.GetArray()->Find(Key(u"Visible"))->ToBool());
    EXPECT_FALSE(entry.GetArray()->Find(Key(u"Fixed"))->ToBool());
}

}  // namespace
}  // namespace khost::test
