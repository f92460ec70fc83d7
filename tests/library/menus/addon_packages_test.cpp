// Add-on packages merged into a menubar the host has built: only the active packages' records
// naming that menubar are applied; with no package nothing is read; an unreadable merge table
// gives its code and selections that cannot be made give -21, the menubar unchanged in each case.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/menus/addon_packages.h"
#include "platform/util/local_file.h"
#include "tests/library/menus/definition_project_fixture.h"
#include "tests/library/menus/menu_fixture.h"
#include "tests/library/menus/menubar_set_fixture.h"
#include "tests/library/menus/merge_table_bytes.h"
#include "tests/library/menus/toolbox_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::MacroArray;

// Key of the number field in which a removal record names the item to take out; WriteKeyedTable
// fills it.
constexpr uint32_t kRemovedCommandField = 12;

// Sets up a "Main" menubar of four items and an empty folder for the merge table. A test chooses
// packages with SetPackage, writes a table or leaves it out, then calls the merge procedures and
// compares their code and the item names left.
class AddOnPackagesTest : public ::testing::Test {
protected:
    AddOnPackagesTest() {
        // A writable array and not a pointer to a literal, because mkdtemp puts the real name over
        // the X characters.
        char folder[] = "/tmp/addon_packages_XXXXXX";
        folder_ = ::mkdtemp(folder);
        // The merge looks for its table by the application's path, so this has to be the same
        // folder that TablePath uses.
        application_->path = std::u16string(folder_.begin(), folder_.end()) + u"/";
        kelto::SetApplicationObject(application_->GetDispatch());
        kelto::RegisterGlobalObject(u"MenuBars", menuBars_->GetDispatch());
        kelto::RegisterGlobalObject(u"KeltoStatus", status_->GetDispatch());
        CFakeMenubar& bar = menuBars_->AddBar(u"Main");
        bar_ = &bar;
        // The ids 1 to 4 in the table's removal records stand for these four items in this order.
        for (const char16_t* command : {u"cmd1", u"cmd2", u"cmd3", u"cmd4"}) {
            CFakeMenuItem& item = bar.TopMenus().Add(1, command);
            item.name = command;
        }
    }
    ~AddOnPackagesTest() override {
        // The package list and the allocator live outside the fixture; left as they are, the next
        // test would start with this one's packages active or its allocations failing.
        ClearAddOnPackageList();
        SetMergeSelectionAllocator(nullptr);
        // rmdir takes only an empty folder, so the table goes first. In a test that wrote none,
        // the failed remove is ignored.
        std::remove(TablePath().c_str());
        ::rmdir(folder_.c_str());
        kelto::ResetMacroError();
        kelto::ClearGlobalObjects();
        // These objects are reference counted, so the fixture gives up its reference instead of
        // deleting them, after the global registrations have been cleared.
        menuBars_->ExternalRelease();
        status_->ExternalRelease();
        application_->ExternalRelease();
    }

    std::string TablePath() const { return folder_ + "/KEH_MRG.TBL"; }

    void WriteTable(const std::vector<uint8_t>& bytes) {
        plat::LocalFile out;
        // kCreateAlways replaces a table written earlier in the same test. A failed ASSERT leaves
        // just this helper; the test itself goes on.
        ASSERT_EQ(out.Open(TablePath(), plat::file_access::kWrite, plat::FileSharing::kShared, plat::FileCreation::kCreateAlways), 0);
        ASSERT_EQ(out.Write(bytes), 0);
        ASSERT_EQ(out.Close(), 0);
    }

    // Package 3 removes cmd1 from "Main" and cmd4 from "Other"; package 5 removes cmd2;
    // package 7 removes cmd3.
    void WriteKeyedTable() {
        MergeTableBytes table;
        const auto removal = [](uint32_t key, const char16_t* menubar, int32_t id) {
            return MergeRecordSpec{8, 2, 0, key, {{merge_field::kMenubarName, menubar}}, {{kRemovedCommandField, id}}};
        };
        // Only this section gets records, so the same table offers the toolbar merge nothing to
        // apply.
        table.sections[1] = {removal(3, u"Main", 1), removal(3, u"Other", 4), removal(5, u"Main", 2), removal(7, u"Main", 3)};
        WriteTable(table.Build());
    }

    void SetPackage(int32_t key, bool active) {
        CMacroValue& list = AddOnPackageList();
        // The array is made on the first call alone, so later calls add to the packages already
        // set.
        if (list.GetType() != kelto::macro_type::kArray) list.MakeArray();
        // True is stored as -1, the automation form. An inactive package keeps an entry with
        // False, which is a different case from a key that is absent.
        list.GetArray()->Slot(MacroArray::Key{key}).SetBool(active ? -1 : 0);
    }

    int32_t MergeMenubar() {
        CMacroValue bar;
        bar.SetObject(&bar_->DispatchPart(), kelto::macro_ref::kAddRef);
        // The menubar value is passed by reference, so bar is declared ahead of the arguments and
        // outlives them.
        const CMacroArgSpec specs[] = {CMacroArgSpec().SetWide(u"Main"), CMacroArgSpec().SetValueRef(&bar)};
        const CMacroArgSpec* list[] = {&specs[0], &specs[1]};
        kelto::CMacroArgs args(2);
        args.SetFromSpecs(list);
        CMacroValue result;
        AddZupakMenubarProcedure(args, result);
        return result.ToLong();
    }

    int32_t MergeToolbar() {
        const CMacroArgSpec spec = CMacroArgSpec().SetWide(u"Std");
        const CMacroArgSpec* list[] = {&spec};
        kelto::CMacroArgs args(1);
        args.SetFromSpecs(list);
        CMacroValue result;
        AddZupakToolbarProcedure(args, result);
        return result.ToLong();
    }

    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (size_t i = 0; i < bar_->TopMenus().items.size(); ++i) names.push_back(bar_->TopMenus().At(i).name);
        return names;
    }

    std::string folder_;
    CDefinitionProjectFixture* application_ = new CDefinitionProjectFixture;
    CFakeMenubarSet* menuBars_ = new CFakeMenubarSet;
    CFakeToolStatus* status_ = new CFakeToolStatus;
    CFakeMenubar* bar_ = nullptr;
};

TEST_F(AddOnPackagesTest, NoActivePackageMergesNothingAndReadsNoTable) {
    WriteTable({1, 2, 3});  // would be refused if it were read
    EXPECT_EQ(MergeMenubar(), 0);
    EXPECT_EQ(MergeToolbar(), 0);
    // The list is now an array with one False entry, where before it held no packages at all; both
    // have to end before the table is read.
    SetPackage(3, false);
    EXPECT_EQ(MergeMenubar(), 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"cmd1", u"cmd2", u"cmd3", u"cmd4"}));
}

TEST_F(AddOnPackagesTest, ActivePackagesRecordsForThisMenubarAreApplied) {
    WriteKeyedTable();
    SetPackage(7, true);
    SetPackage(5, false);
    SetPackage(3, true);
    EXPECT_EQ(MergeMenubar(), 0);
    // Package 3 takes cmd1 and package 7 takes cmd3. Item cmd2 stays because package 5 is
    // inactive, and cmd4 because its record names "Other".
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"cmd2", u"cmd4"}));
    // The toolbox records by key are another section: none here, nothing applied.
    EXPECT_EQ(MergeToolbar(), 0);
}

// Fails in place of the real allocator, whatever size is asked for; the merge has to turn the
// exception into its code -21.
std::vector<MergeSelection> FailingSelections(size_t) { throw std::bad_alloc(); }

TEST_F(AddOnPackagesTest, FailuresGiveTheirCodeAndChangeNothing) {
    // Without an active package the merges would answer 0 before they reach any of the failures
    // below.
    SetPackage(3, true);
    EXPECT_EQ(MergeMenubar(), -1);  // no table
    WriteTable({1, 2, 3});
    EXPECT_EQ(MergeMenubar(), -11);
    EXPECT_EQ(MergeToolbar(), -11);
    // A readable table is needed here, or the merge would stop at -11 and not come to the
    // allocation.
    WriteKeyedTable();
    SetMergeSelectionAllocator(&FailingSelections);
    EXPECT_EQ(MergeMenubar(), -21);
    EXPECT_EQ(MergeToolbar(), -21);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"cmd1", u"cmd2", u"cmd3", u"cmd4"}));
}

}  // namespace
}  // namespace klib::test
