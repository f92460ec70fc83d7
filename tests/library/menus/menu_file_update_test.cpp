// Bringing an 8.0 or 8.1 menu file up to 8.2: the items of its stored menubars converted, the
// reference menubars it lacks copied in, the version stamped, and the failures that leave the
// file's version as it was (of a toolbox file too).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/menu_file_conversion.h"
#include "library/menus/menu_version.h"
#include "library/menus/toolbox_file.h"
#include "platform/util/local_file.h"
#include "platform/win/windows.h"
#include "tests/library/menus/definition_project_fixture.h"
#include "tests/library/menus/menu_fixture.h"
#include "tests/library/menus/menubar_set_fixture.h"
#include "tests/library/menus/merge_table_bytes.h"
#include "tests/library/menus/toolbox_fixture.h"

namespace klib::test {
namespace {

using kelto::MacroArray;

// Runs the menu file version check against fake projects, menubars and a small merge table in a
// temporary folder, then checks what the update left behind. The fixture registers its fakes as
// global objects under the names the library uses, so a test sets state on them, makes one call
// and reads back what they recorded. A test whose update should get past its start must write the
// merge table first. The item conversion tests skip the file and hand a menu tree straight to the
// converter. The global objects are shared by the whole process, so the fixture's destructor
// clears them.
MacroArray::Key Key(const char16_t* name) { return MacroArray::Key{std::u16string(name)}; }

// The list must already be an array, since its array is used unchecked. The slot is made an array
// of its own before Name and Kind can be stored in it.
void MenubarEntry(CMacroValue& list, int32_t index, const char16_t* name, int32_t kind) {
    CMacroValue& entry = list.GetArray()->Slot(MacroArray::Key{index});
    entry.MakeArray();
    SetTextValue(entry.GetArray()->Slot(Key(u"Name")), name);
    entry.GetArray()->Slot(Key(u"Kind")).SetLong(kind);
}

// Gives empty text when the list or the entry is missing, so an expectation fails with a readable
// mismatch. An entry that does exist must have a Name, because that last lookup is not checked.
std::u16string EntryName(const CMacroValue& caption, int32_t index) {
    const CMacroValue* list = caption.GetArray()->Find(Key(u"MenuBars"));
    const CMacroValue* entry = list ? list->GetArray()->Find(MacroArray::Key{index}) : nullptr;
    return entry ? TextOf(*entry->GetArray()->Find(Key(u"Name"))) : u"";
}

// The file and the reference have only the main menu in common. An update therefore has one
// menubar to keep, one to copy in (NoMDIChildMenu) and one that the reference does not list
// (Retired).
class MenuFileUpdateTest : public ::testing::Test {
protected:
    MenuFileUpdateTest() {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/menu_update_XXXXXX";
        folder_ = ::mkdtemp(folder);
        // The path is widened character by character, which works because the folder name is plain
        // ASCII.
        application_->path = std::u16string(folder_.begin(), folder_.end()) + u"/";
        kelto::SetApplicationObject(application_->GetDispatch());

        // The reference: the main menu and the menubar without documents.
        for (const char16_t* name : {u"メインメニュー", u"NoMDIChildMenu", u"Msmac"}) systemElements_->Add(name);
        system_->elements = &systemElements_->DispatchPart();
        system_->caption.MakeArray();
        CMacroValue& list = system_->caption.GetArray()->Slot(Key(u"MenuBars"));
        list.MakeArray();
        MenubarEntry(list, 0, u"メインメニュー", 0);
        MenubarEntry(list, 1, u"NoMDIChildMenu", 1);

        // An 8.1 file, opened read-only, that stores the main menu and a menubar the reference
        // no longer has.
        fileElements_->Add(u"メインメニュー");
        fileElements_->Add(u"Retired");
        file_->elements = &fileElements_->DispatchPart();
        file_->minor = 1;
        file_->caption.MakeArray();
        SetTextValue(file_->caption.GetArray()->Slot(Key(u"CRT")), u"Kelto");
        // An array here plays the part of a filled cache, so that finding the value empty after an
        // update shows that it was dropped.
        file_->caption.GetArray()->Slot(Key(u"CACHE")).MakeArray();

        projects_->project = file_;
        projects_->system = system_;
        kelto::RegisterGlobalObject(u"Projects", projects_->GetDispatch());
        kelto::RegisterGlobalObject(u"MenuBars", menuBars_->GetDispatch());
        kelto::RegisterGlobalObject(u"KeltoStatus", status_->GetDispatch());
    }
    ~MenuFileUpdateTest() override {
        // rmdir removes only an empty folder, so the merge table has to go first. In a test that
        // wrote none, this remove fails without effect.
        std::remove((folder_ + "/KEH_MRG.TBL").c_str());
        ::rmdir(folder_.c_str());
        kelto::ResetMacroError();
        // The global table is emptied before the fixture gives up its own references, so no
        // registered name outlives the objects behind it.
        kelto::ClearGlobalObjects();
        // The fakes are reference counted: each was created with new and is given up through
        // ExternalRelease, never through delete.
        plat::CCmdTarget* objects[] = {projects_, system_,  systemElements_, file_,
                                       fileElements_, menuBars_, status_, application_};
        for (plat::CCmdTarget* object : objects) object->ExternalRelease();
    }

    // Records that add command 5 to the main menu at its current place, or with operation 0
    // remove it from it.
    void WriteMergeTable(std::initializer_list<std::pair<uint16_t, uint16_t>> menuVersions, uint32_t operation = 1) {
        // The insert points are added only for an operation other than 0, since a removal needs no
        // place. With {{8, 2}} and the default operation, the table holds one record with the
        // numbers 12 = 5, 48 = -10 and 56 = -10.
        constexpr int32_t kKeepInsertPoint = -10;
        MergeTableBytes table;
        for (const auto& [major, minor] : menuVersions) {
            MergeRecordSpec record{major, minor, operation, 0, {{merge_field::kMenubarName, u"メインメニュー"}}, {{12, 5}}};
            if (operation != 0) record.numbers.insert(record.numbers.end(), {{48, kKeepInsertPoint}, {56, kKeepInsertPoint}});
            table.sections[0].push_back(record);
        }
        // A fatal assertion leaves only this helper, not the calling test, so a table that could
        // not be written also shows up in the test's later expectations.
        plat::LocalFile out;
        ASSERT_EQ(out.Open(folder_ + "/KEH_MRG.TBL", plat::file_access::kWrite, plat::FileSharing::kShared,
                           plat::FileCreation::kCreateAlways),
                  0);
        ASSERT_EQ(out.Write(table.Build()), 0);
        ASSERT_EQ(out.Close(), 0);
    }

    // The value takes a reference of its own, which leaves the fixture's reference for the
    // destructor to release.
    int32_t Check() {
        CMacroValue project;
        project.SetObject(&file_->DispatchPart(), kelto::macro_ref::kAddRef);
        return CheckMenuFileVersion(project, 0, true);
    }

    std::string folder_;
    CDefinitionProjectFixture* application_ = new CDefinitionProjectFixture;
    CDefinitionProjectsFixture* projects_ = new CDefinitionProjectsFixture;
    CDefinitionProjectFixture* system_ = new CDefinitionProjectFixture;
    CDefinitionElementsFixture* systemElements_ = new CDefinitionElementsFixture;
    CDefinitionProjectFixture* file_ = new CDefinitionProjectFixture;
    CDefinitionElementsFixture* fileElements_ = new CDefinitionElementsFixture;
    CFakeMenubarSet* menuBars_ = new CFakeMenubarSet;
    CFakeToolStatus* status_ = new CFakeToolStatus;
};

TEST_F(MenuFileUpdateTest, AnEightOneFileIsConvertedCompletedAndStampedEightTwo) {
    WriteMergeTable({{8, 0}});  // a change that the 8.1 file already has
    file_->readOnly = true;

    std::vector<std::u16string> windows;
    // The watcher notes each window as it is created or closed, in order, so the comparison below
    // covers both the title and the fact that nothing else was shown.
    plat::win::SetWindowWatcher([&](plat::win::WindowEvent event, plat::win::WindowHandle window) {
        windows.push_back((event == plat::win::WindowEvent::kCreated ? u"shown " : u"closed ") +
                          plat::win::GetWindowText(window));
    });
    EXPECT_EQ(Check(), 0);
    // The watcher refers to the local list of this test, so it must be removed before that list
    // goes out of scope.
    plat::win::SetWindowWatcher({});

    // The message window stood while the file was updated.
    EXPECT_EQ(windows, (std::vector<std::u16string>{u"shown メニューファイルをアップデートしています",
                                                    u"closed メニューファイルをアップデートしています"}));
    EXPECT_EQ(application_->dispels, 1);
    EXPECT_EQ(file_->major, 8);
    EXPECT_EQ(file_->minor, 2);
    // Opened writable for the update and read-only again after it.
    EXPECT_EQ(projects_->modes, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(file_->readOnly);
    EXPECT_GE(file_->saves, 2);  // the converted layout, then the new version

    // Each stored menubar went through a temporary host menubar.
    EXPECT_EQ(menuBars_->deleted, (std::vector<std::u16string>{u"DummyMenuBar", u"DummyMenuBar"}));

    // The list names the reference entries of what the file stores, plus the menubar it lacked.
    EXPECT_EQ(EntryName(file_->caption, 0), u"メインメニュー");
    EXPECT_EQ(EntryName(file_->caption, 1), u"NoMDIChildMenu");
    // Two elements come from the fixture and the third is the copied one. Retired is still stored,
    // although the list no longer names it.
    ASSERT_EQ(fileElements_->elements.size(), 3u);
    const CDefinitionProjectFixture& added = *fileElements_->elements[2];
    EXPECT_EQ(added.name, u"NoMDIChildMenu");
    EXPECT_EQ(added.elementType, 5);
    EXPECT_EQ(added.subType, 1);
    EXPECT_EQ(added.locationType, 2);
    EXPECT_EQ(added.location, u"NoMDIChildMenu");
    // Index 1 is NoMDIChildMenu, the second name the constructor adds to the reference. Its single
    // output shows that the image was taken from there once.
    EXPECT_EQ(systemElements_->elements[1]->outputs, (std::vector<std::u16string>{u"image of NoMDIChildMenu"}));

    // The grayout cache no longer matches: dropped, so that it is built again.
    EXPECT_EQ(file_->caption.GetArray()->Find(Key(u"CACHE"))->GetType(), kelto::macro_type::kEmpty);
}

TEST_F(MenuFileUpdateTest, TheRecordsOfTheNewerVersionsChangeTheMenubarsTheyName) {
    WriteMergeTable({{8, 2}, {8, 2}}, 0);  // two records on the main menu: loaded and written once
    // The host's menubar has the half-width spelling of the name, while the record and the stored
    // element use the full-width one. The update has to match the two, and the written area must
    // keep the full-width name.
    CFakeMenus& main = menuBars_->AddBar(u"ﾒｲﾝﾒﾆｭｰ").TopMenus();
    main.Add(1, u"cmd5");
    main.Add(1, u"cmd6");

    EXPECT_EQ(Check(), 0);

    EXPECT_EQ(file_->minor, 2);
    // Operation 0 takes command 5 out, so of cmd5 and cmd6 only cmd6 is left. The second,
    // identical record must not remove anything more.
    ASSERT_EQ(main.items.size(), 1u);
    EXPECT_EQ(main.At(0).command, u"cmd6");
    EXPECT_EQ(menuBars_->Find(u"ﾒｲﾝﾒﾆｭｰ")->writtenTo, u"area of メインメニュー");
    EXPECT_EQ(file_->areasDeleted, (std::vector<std::u16string>{u"メインメニュー"}));
}

// Each case breaks one step of the update and expects the same error and an unchanged minor
// version. The number of opens tells how far the update came: 0 means that it stopped before the
// project was opened again.
TEST_F(MenuFileUpdateTest, AFailedUpdateKeepsTheOldVersion) {
    struct Case {
        const char* what;
        bool mergeTable;
        bool writeProtected;
        bool referenceImage;
        bool saveFails;
        int expectedOpens;
    };
    const Case cases[] = {
        {"no merge table", false, false, true, false, 0},
        {"write-protected", true, true, true, false, 2},
        {"reference image missing", true, false, false, false, 1},
        {"save fails", true, false, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so the table of the case before is removed to let each row
        // decide for itself whether there is one.
        std::remove((folder_ + "/KEH_MRG.TBL").c_str());
        // An empty list still writes a valid table, just without records. The update gets past
        // reading it and fails only at the step the case breaks.
        if (c.mergeTable) WriteMergeTable({});
        projects_->writeProtected = c.writeProtected;
        projects_->opens = 0;
        projects_->modes.clear();
        // Renaming the reference element makes the lookup by name fail while its list entry still
        // asks for it. The other cases put the right name back.
        systemElements_->elements[1]->name = c.referenceImage ? u"NoMDIChildMenu" : u"Gone";
        file_->saveFails = c.saveFails;
        // One fixture serves all the cases, so the state that an earlier run may have changed is
        // set again before each check.
        file_->readOnly = true;
        file_->minor = 1;
        application_->dispels = 0;

        EXPECT_EQ(Check(), 0x1030034);
        EXPECT_EQ(file_->minor, 1);
        EXPECT_EQ(projects_->opens, c.expectedOpens);
        // The message window, shown once the merge table is read, is taken down on failure too.
        EXPECT_EQ(application_->dispels, c.mergeTable ? 1 : 0);
    }
}

TEST_F(MenuFileUpdateTest, AnEightOneFileGainsTheItemsTheNewerRecordsAdd) {
    WriteMergeTable({{8, 2}});
    file_->readOnly = true;
    CFakeMenus& main = menuBars_->AddBar(u"ﾒｲﾝﾒﾆｭｰ").TopMenus();
    // Add fills in only the command, so the name is set by hand; lookups by text in the fake menus
    // go by name.
    main.Add(1, u"cmd6").name = u"cmd6";

    EXPECT_EQ(Check(), 0);

    EXPECT_EQ(file_->minor, 2);
    ASSERT_EQ(main.items.size(), 2u);
    // The new item goes in front of cmd6, and its caption and message carry the command number 5
    // from the record.
    EXPECT_EQ(main.At(0).name, u"cmd5");
    EXPECT_EQ(main.At(0).caption, u"caption 5");
    EXPECT_EQ(main.At(0).message, u"help 5");
    EXPECT_EQ(main.At(1).name, u"cmd6");
    EXPECT_EQ(menuBars_->Find(u"ﾒｲﾝﾒﾆｭｰ")->writtenTo, u"area of メインメニュー");
    EXPECT_TRUE(file_->readOnly);
}

// A toolbox file that cannot be brought up to date is refused by the toolbox start with its old
// version kept: without a merge table, or with more toolbars than a toolbox holds, nothing is
// opened again; a write-protected file fails when it is opened writable.
TEST_F(MenuFileUpdateTest, AToolboxFileThatCannotBeUpdatedKeepsItsVersion) {
    // This fake is not among the fixture's members, so the test itself has to release it at the
    // end.
    CFakeToolBars* toolBars = new CFakeToolBars;
    kelto::RegisterGlobalObject(u"ToolBars", toolBars->GetDispatch());
    file_->name = u"TOOLBOX";
    file_->revision = 3;
    SetTextValue(file_->caption.GetArray()->Slot(Key(u"CRT")), u"VL Kelto");
    struct Case {
        const char* what;
        bool mergeTable;
        bool writeProtected;
        // The loop below only ever adds elements, so the rows must stand in order of rising count.
        // The first two rows use the fixture's own 2 elements, and the last one fills up to 1025.
        int32_t elements;
        int expectedOpens;
    };
    const Case cases[] = {
        {"no merge table", false, false, 2, 0},
        {"write-protected", true, true, 2, 2},
        {"too many toolbars", true, false, 1025, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove((folder_ + "/KEH_MRG.TBL").c_str());
        if (c.mergeTable) WriteMergeTable({});
        while (static_cast<int32_t>(fileElements_->elements.size()) < c.elements) fileElements_->Add(u"Extra");
        projects_->writeProtected = c.writeProtected;
        projects_->opens = 0;
        file_->readOnly = true;
        file_->minor = 1;
        CMacroValue project;
        project.SetObject(&file_->DispatchPart(), kelto::macro_ref::kAddRef);

        EXPECT_EQ(ValidateToolBoxFile(project, true), 0x10321A5);
        EXPECT_EQ(file_->minor, 1);
        EXPECT_EQ(projects_->opens, c.expectedOpens);
    }
    // The name is unregistered before the test releases the object behind it. The fixture's
    // destructor clears the table again, which by then holds nothing from this test.
    kelto::ClearGlobalObjects();
    toolBars->ExternalRelease();
}

class MenuItemConversionTest : public MenuFileUpdateTest {
protected:
    // Runs before the base destructor, so the menu tree is given up while the global objects are
    // still registered.
    ~MenuItemConversionTest() override { menus_->ExternalRelease(); }

    // A submenu (type 2) gets an empty menus object at once, so that nested items can be added to
    // it. The returned reference stays valid as long as the menus hold the item.
    static CFakeMenuItem& Item(CFakeMenus& menus, int32_t type, int32_t commandType, std::u16string tag) {
        CFakeMenuItem& item = menus.Add(type, u"");
        item.commandType = commandType;
        item.tag = std::move(tag);
        if (type == 2) item.menus = kelto::AdoptDispatch(new CFakeMenus);
        return item;
    }
    // Works only for an item that has a submenu, as made by Item with type 2; for other items
    // menus is null.
    static CFakeMenus& MenusOf(const CFakeMenuItem& item) {
        return *dynamic_cast<CFakeMenus*>(item.menus->GetOuterObject());
    }

    CFakeMenus* menus_ = new CFakeMenus;
};

// One item of each kind goes through a single call. The nested command shows that the conversion
// also goes down into submenus, and the separator that its tag is left alone.
TEST_F(MenuItemConversionTest, ItemsTakeTheNewKindsAndLoseTheirTags) {
    CFakeMenuItem& oldCommand = Item(*menus_, 1, 0, u"old");
    CFakeMenuItem& macro = Item(*menus_, 1, 2, u"");
    CFakeMenuItem& separator = Item(*menus_, 3, 0, u"kept");
    CFakeMenuItem& objectMenu = Item(*menus_, 2, 0, u"_A");
    CFakeMenuItem& otherSubmenu = Item(*menus_, 2, 0, u"_B");
    CFakeMenuItem& nested = Item(MenusOf(objectMenu), 1, 0, u"inner");

    ConvertMenuItems(menus_->DispatchPart());

    EXPECT_EQ(oldCommand.commandType, 1);
    EXPECT_EQ(oldCommand.tag, u"");
    EXPECT_EQ(macro.commandType, 2);
    EXPECT_EQ(macro.helpContextId, 649003);
    // The fake writes "cleared" when its macros are cleared and appends "+" and the image text
    // when they are read, so this text proves both steps and their order.
    EXPECT_EQ(macro.macros, u"cleared+image of Msmac");
    EXPECT_EQ(separator.tag, u"kept");
    // Only the submenu tagged _A gets a command. The one tagged _B loses its tag like the others
    // but its command stays empty.
    EXPECT_EQ(objectMenu.command, u"AMN");
    EXPECT_EQ(objectMenu.commandType, 1);
    EXPECT_EQ(objectMenu.tag, u"");
    EXPECT_EQ(otherSubmenu.command, u"");
    EXPECT_EQ(otherSubmenu.tag, u"");
    EXPECT_EQ(nested.commandType, 1);
    EXPECT_EQ(nested.tag, u"");
}

TEST_F(MenuItemConversionTest, SubmenusNestedBeyondAnyStoredMenuAreRefused) {
    CFakeMenus* level = menus_;
    // Each pass adds one submenu to the level before and steps into it, which gives a chain 40
    // deep. The converter has to stop with a macro error instead of following it to the end.
    for (int i = 0; i < 40; ++i) level = &MenusOf(Item(*level, 2, 0, u""));
    EXPECT_THROW(ConvertMenuItems(menus_->DispatchPart()), kelto::CMacroException);
}

}  // namespace
}  // namespace klib::test
