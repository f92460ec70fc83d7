// Menubars loaded from the system project into the host's MenuBars: the kept menubar list and
// its names, new and existing menubars, demand-load submenus filled once, and the submenu
// procedure's sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "host/objects/status_object.h"
#include "library/frame/macro_text_value.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/menubar_file.h"
#include "tests/library/menus/definition_project_fixture.h"
#include "tests/library/menus/menubar_set_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::MacroArray;

// The source number for the system project, used for LoadMenubar and for the submenu procedure
// alike.
constexpr int32_t kFromSystem = 0;

// Sets up a system project with three menubars in its caption list but stored elements for only
// two of them, next to a host without menubars. The kept list is read from that caption before
// each test starts.
class MenubarFileTest : public ::testing::Test {
protected:
    MenubarFileTest() {
        systemElements_->Add(u"メインメニュー");
        systemElements_->Add(u"NoMDIChildMenu");
        system_->elements = &systemElements_->DispatchPart();
        system_->caption.MakeArray();
        // The list sits in the caption under "MenuBars": an array by index whose entries are
        // arrays with "Name" and "Kind".
        CMacroValue& list = system_->caption.GetArray()->Slot(MacroArray::Key{std::u16string(u"MenuBars")});
        list.MakeArray();
        Entry(list, 0, u"メインメニュー", 0);
        Entry(list, 1, u"NoMDIChildMenu", 1);
        Entry(list, 2, u"Lost", 1);  // kept, but the system project has no image of it
        projects_->system = system_;
        kelto::RegisterGlobalObject(u"Projects", projects_->GetDispatch());
        kelto::RegisterGlobalObject(u"MenuBars", menuBars_->GetDispatch());
        // This comes last because it is handed no project and has to find the system project, with
        // its finished caption, through the registered Projects object.
        KeepMenubarList(nullptr);
    }
    ~MenubarFileTest() override {
        // The kept list is not a member of the fixture, so it would carry over into the next test
        // if it were not dropped here.
        ForgetMenubarList();
        kelto::ClearGlobalObjects();
        projects_->ExternalRelease();
        system_->ExternalRelease();
        systemElements_->ExternalRelease();
        menuBars_->ExternalRelease();
    }

    // Adds one menubar to the list, so that list[index] becomes an array holding the name as text
    // and the kind as a number.
    static void Entry(CMacroValue& list, int32_t index, const char16_t* name, int32_t kind) {
        CMacroValue& entry = list.GetArray()->Slot(MacroArray::Key{index});
        entry.MakeArray();
        SetTextValue(entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"Name")}), name);
        entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"Kind")}).SetLong(kind);
    }

    // Starts each load with an empty menubar and an empty project value, so a load gets nothing
    // from the one before it.
    int32_t Load(int32_t index, bool replace, bool withSubmenus) {
        CMacroValue bar;
        CMacroValue project;
        return LoadMenubar(index, bar, project, kFromSystem, replace, withSubmenus);
    }

    // Calls the procedure as a macro would, with the menubar as the first argument and the source
    // number as the second, and returns its answer as a bool.
    bool LoadSubmenuProcedure(CFakeMenubar& bar, int32_t source) {
        const CMacroArgSpec specs[] = {CMacroArgSpec().SetObject(&bar.DispatchPart()), CMacroArgSpec().SetLong(source)};
        const CMacroArgSpec* list[] = {&specs[0], &specs[1]};
        kelto::CMacroArgs args(2);
        args.SetFromSpecs(list);
        CMacroValue result;
        MenubarLoadSubmenuProcedure(args, result);
        return result.ToBool();
    }

    CDefinitionProjectsFixture* projects_ = new CDefinitionProjectsFixture;
    CDefinitionProjectFixture* system_ = new CDefinitionProjectFixture;
    CDefinitionElementsFixture* systemElements_ = new CDefinitionElementsFixture;
    CFakeMenubarSet* menuBars_ = new CFakeMenubarSet;
};

TEST_F(MenubarFileTest, TheKeptListNamesTheMainMenuByItsStoredName) {
    EXPECT_EQ(GetKeptMenubarName(0), u"メインメニュー");
    EXPECT_EQ(GetKeptMenubarName(1), u"NoMDIChildMenu");
    // An index outside the list gives an empty name instead of an error.
    EXPECT_EQ(GetKeptMenubarName(7), u"");
    // The main menu is found by its half-width host name and by its full-width stored name. Both
    // lead to index 0.
    EXPECT_EQ(FindKeptMenubar(u"ﾒｲﾝﾒﾆｭｰ"), 0);
    EXPECT_EQ(FindKeptMenubar(u"メインメニュー"), 0);
    EXPECT_EQ(FindKeptMenubar(u"NoMDIChildMenu"), 1);
    // A name that is not in the list gives an error code where an index is expected, so a caller
    // has to tell the two apart.
    EXPECT_EQ(FindKeptMenubar(u"WorkMenu"), definition_file_code::kElementUnreadable);

    // A caption without a menubar list keeps the list as it was.
    system_->caption.MakeArray();
    KeepMenubarList(nullptr);
    EXPECT_EQ(GetKeptMenubarName(1), u"NoMDIChildMenu");
}

TEST_F(MenubarFileTest, ANewMenubarTakesItsHostNameKindAndStoredImage) {
    EXPECT_EQ(Load(0, false, true), 0);
    // The menubar is made under the half-width name, while its image comes from the element with
    // the full-width name.
    CFakeMenubar* main = menuBars_->Find(u"ﾒｲﾝﾒﾆｭｰ");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->readFrom, u"image of メインメニュー");
    EXPECT_EQ(main->kind, 0);
    EXPECT_EQ(systemElements_->elements[0]->imageGets, 1) << "the image is fetched once for the bar and its submenus";
    EXPECT_EQ(Load(1, false, false), 0);
    ASSERT_NE(menuBars_->Find(u"NoMDIChildMenu"), nullptr);
    // The kind comes from the list entry, where the constructor stored 1 for this menubar.
    EXPECT_EQ(menuBars_->Find(u"NoMDIChildMenu")->kind, 1);

    // No stored image: the menubar is made but reads nothing.
    EXPECT_EQ(Load(2, false, false), definition_file_code::kElementUnreadable);
    ASSERT_NE(menuBars_->Find(u"Lost"), nullptr);
    EXPECT_EQ(menuBars_->Find(u"Lost")->readFrom, u"");
    // This code is also what FindKeptMenubar returns for an unknown name, so a failed lookup can
    // be passed straight on and comes back as the same code.
    EXPECT_EQ(Load(definition_file_code::kElementUnreadable, false, false), definition_file_code::kElementUnreadable);
}

TEST_F(MenubarFileTest, AnExistingMenubarIsKeptOrMadeAnew) {
    // Adding the menubar directly stands for one that the host already has before the load.
    CFakeMenubar& main = menuBars_->AddBar(u"ﾒｲﾝﾒﾆｭｰ");
    CFakeMenuItem& empty = main.AddDemandSubmenu();
    CFakeMenuItem& filled = main.AddDemandSubmenu();
    // One item in this submenu is enough to count as filled, so later loads have to leave it
    // alone.
    dynamic_cast<CFakeMenus*>(filled.menus->GetOuterObject())->Add(1, u"KEEP");
    // The demand-load mark alone must not be enough: this item is a command with no submenu to
    // fill.
    main.TopMenus().Add(1, u"PLAIN").demandLoad = true;

    // Neither replaced nor given its submenus: nothing changes.
    EXPECT_EQ(Load(0, false, false), 0);
    EXPECT_EQ(main.readFrom, u"");
    EXPECT_EQ(empty.submenuLoads, 0);

    // Its submenus: only a demand-load submenu without items is filled, once.
    EXPECT_EQ(Load(0, false, true), 0);
    EXPECT_EQ(Load(0, false, true), 0);
    // Two loads fill it once, because after the first it has an item and is no longer empty.
    EXPECT_EQ(empty.submenuLoads, 1);
    EXPECT_EQ(filled.submenuLoads, 0);
    EXPECT_EQ(main.TopMenus().At(2).submenuLoads, 0) << "a command item is no submenu";
    EXPECT_EQ(dynamic_cast<CFakeMenus*>(empty.menus->GetOuterObject())->At(0).command, u"image of メインメニュー");

    // Replaced: deleted and read anew.
    EXPECT_EQ(Load(0, true, false), 0);
    EXPECT_EQ(menuBars_->deleted, (std::vector<std::u16string>{u"ﾒｲﾝﾒﾆｭｰ"}));
    ASSERT_NE(menuBars_->Find(u"ﾒｲﾝﾒﾆｭｰ"), nullptr);
    EXPECT_EQ(menuBars_->Find(u"ﾒｲﾝﾒﾆｭｰ")->readFrom, u"image of メインメニュー");
}

TEST_F(MenubarFileTest, TheSubmenuProcedureLoadsFromTheSystemProjectOrTheFileOnly) {
    CFakeMenubar& main = menuBars_->AddBar(u"ﾒｲﾝﾒﾆｭｰ");
    CFakeMenuItem& submenu = main.AddDemandSubmenu();
    // Source 2 is not an error: the procedure answers true and leaves the submenu empty.
    EXPECT_TRUE(LoadSubmenuProcedure(main, 2)) << "another source loads nothing";
    EXPECT_EQ(submenu.submenuLoads, 0);
    EXPECT_TRUE(LoadSubmenuProcedure(main, kFromSystem));
    EXPECT_EQ(submenu.submenuLoads, 1);
    CFakeMenubar& work = menuBars_->AddBar(u"WorkMenu");
    EXPECT_FALSE(LoadSubmenuProcedure(work, kFromSystem)) << "no stored image of that menubar";
}

TEST_F(MenubarFileTest, AMenubarIsWrittenInPlaceOfTheElementOfItsStoredName) {
    menuBars_->AddBar(u"ﾒｲﾝﾒﾆｭｰ");
    auto* file = new CFakeMenuFile;
    // Takes over the reference from new and keeps the file alive to the end of the test, while the
    // plain pointer is used to reach its fields.
    const auto held = kelto::AdoptDispatch(file);
    auto* other = new CFakeMenuElement;
    other->name = u"NoMDIChildMenu";
    file->elements.push_back(kelto::AdoptDispatch(other));
    // The unrelated element stays first and the new one is added after it, under the full-width
    // stored name and not the host's half-width one.
    EXPECT_EQ(WriteMenubarToFile(file->DispatchPart(), u"ﾒｲﾝﾒﾆｭｰ"), 0);
    ASSERT_EQ(file->elements.size(), 2u);
    const CFakeMenuElement& element = file->Element(1);
    EXPECT_EQ(element.name, u"メインメニュー");
    EXPECT_EQ(element.type, 5);
    EXPECT_EQ(element.subType, 1);
    EXPECT_EQ(element.locationType, 2);
    EXPECT_EQ(element.location, u"メインメニュー");
    // The file's GetArea answers with "area " and the name it was asked for, and the menubar keeps
    // what it was told to write to. This text therefore shows that the area of the stored name
    // reached WriteTo.
    EXPECT_EQ(menuBars_->Find(u"ﾒｲﾝﾒﾆｭｰ")->writtenTo, u"area メインメニュー");
    // Nothing had that name before, so there was no old area to delete.
    EXPECT_TRUE(file->areasDeleted.empty());

    // Written again: the element of that name and its area go first.
    EXPECT_EQ(WriteMenubarToFile(file->DispatchPart(), u"メインメニュー"), 0);
    EXPECT_EQ(file->elements.size(), 2u);
    EXPECT_EQ(file->areasDeleted, (std::vector<std::u16string>{u"メインメニュー"}));

    // No such host menubar; an area that cannot be written.
    EXPECT_EQ(WriteMenubarToFile(file->DispatchPart(), u"WorkMenu"), definition_file_code::kElementUnreadable);
    file->areaFails = true;
    // The error 121/351 that GetArea raises comes back as a result code and does not leave the
    // function as an error.
    EXPECT_EQ(WriteMenubarToFile(file->DispatchPart(), u"ﾒｲﾝﾒﾆｭｰ"), definition_file_code::kAccessDenied);
}

TEST_F(MenubarFileTest, ANewMenuFileHoldsEveryKeptMenubarAndTheMainMenusCache) {
    kelto::RegisterGlobalObject(u"KeltoStatus", kelto::AdoptDispatch(new khost::CStatusObject));
    // Only this menubar exists beforehand, so it is the only one that may be left when the copy is
    // done.
    menuBars_->AddBar(u"NoMDIChildMenu");
    // The host's menubars carry over from the first pass to the second, so the second also checks
    // that the first left them as it found them.
    for (const bool saveFails : {false, true}) {
        auto* file = new CFakeMenuFile;
        const auto held = kelto::AdoptDispatch(file);
        file->saveFails = saveFails;
        // Projects gets a plain pointer to a file that lives for one pass. It is replaced in the
        // next pass and cleared after the loop.
        projects_->added = &file->DispatchPart();
        menuBars_->deleted.clear();
        EXPECT_EQ(CreateMenuFile(u"menu.def"), saveFails ? 1 : 0);
        EXPECT_EQ(projects_->addedNames.back(), u"MENU");
        EXPECT_EQ(file->savedAs, u"menu.def");
        ASSERT_EQ(file->elements.size(), 3u);
        EXPECT_EQ(file->Element(0).name, u"メインメニュー");
        EXPECT_EQ(file->Element(1).name, u"NoMDIChildMenu");
        EXPECT_EQ(file->Element(2).name, u"Lost");
        // Packs the three numbers into one: major 8, minor 2 and revision 2 give 800 + 20 + 2 =
        // 822.
        EXPECT_EQ(file->major * 100 + file->minor * 10 + file->revision, 822);
        // The file has to be closed even when saving fails.
        EXPECT_EQ(file->closes, 1);
        // Save raises its error before it counts, so a failed save leaves 0.
        EXPECT_EQ(file->saves, saveFails ? 0 : 1);
        // The menubars made for the copy go again; the one without documents is rebuilt and kept
        // while a stand-in was active.
        EXPECT_EQ(menuBars_->deleted,
                  (std::vector<std::u16string>{u"ﾒｲﾝﾒﾆｭｰ", u"NoMDIChildMenu", u"Lost", u"DummyMenuBar"}));
        ASSERT_EQ(menuBars_->bars.size(), 1u);
        EXPECT_NE(menuBars_->Find(u"NoMDIChildMenu"), nullptr);
        const MacroArray& caption = *file->caption.GetArray();
        const CMacroValue* creator = caption.Find(MacroArray::Key{std::u16string(u"CRT")});
        ASSERT_NE(creator, nullptr);
        EXPECT_EQ(TextOf(*creator), u"VL Kelto");
        const CMacroValue* cache = caption.Find(MacroArray::Key{std::u16string(u"CACHE")});
        ASSERT_NE(cache, nullptr);
        // The cache is a real array here, unlike the plain Long that the version check adds to a
        // file of revision 1.
        EXPECT_EQ(cache->GetType(), kelto::macro_type::kArray);
        const CMacroValue* list = caption.Find(MacroArray::Key{std::u16string(u"MenuBars")});
        ASSERT_NE(list, nullptr);
        // "Lost" is in the new file's list too, although the system project has no image of it.
        EXPECT_EQ(list->GetArray()->Count(), 3u);
    }
    projects_->added = nullptr;
}

TEST_F(MenubarFileTest, ASubmenuIsFilledOnRequestFromTheMenuFilesElementOfItsMenu) {
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeMenuProcedures));
    auto* fileElements = new CDefinitionElementsFixture;
    // The element has the full-width name, while the menu items below ask for it by half-width
    // names.
    fileElements->Add(u"ガイド");
    auto* file = new CDefinitionProjectFixture;
    file->elements = &fileElements->DispatchPart();
    projects_->project = file;

    // The first argument gives the name to look for and the second is the submenu to fill.
    const auto call = [](CFakeMenuItem& source, CFakeMenuItem& target) {
        const CMacroArgSpec specs[] = {CMacroArgSpec().SetObject(&source.DispatchPart()),
                                       CMacroArgSpec().SetObject(&target.DispatchPart())};
        const CMacroArgSpec* list[] = {&specs[0], &specs[1]};
        kelto::CMacroArgs args(2);
        args.SetFromSpecs(list);
        CMacroValue result;
        OnMenubarsLoadSubmenuProcedure(args, result);
        return result.ToBool();
    };
    const auto source = kelto::AdoptDispatch(new CFakeMenuItem);
    const auto target = kelto::AdoptDispatch(new CFakeMenuItem);
    CFakeMenuItem& from = *dynamic_cast<CFakeMenuItem*>(source->GetOuterObject());
    CFakeMenuItem& into = *dynamic_cast<CFakeMenuItem*>(target->GetOuterObject());
    // The target needs a menu list of its own to take the loaded items.
    into.menus = kelto::AdoptDispatch(new CFakeMenus);
    // The name matches only once the "(&G)" is dropped and the half-width letters are widened. A
    // half-width voiced mark is a character of its own, so the five characters before the bracket
    // become the three of the element's name.
    from.name = u"ｶﾞｲﾄﾞ(&G)";
    EXPECT_TRUE(call(from, into));
    EXPECT_EQ(into.submenuLoads, 1);
    // The menu file is opened once for the request, with mode 1.
    EXPECT_EQ(projects_->modes, (std::vector<int32_t>{1}));
    EXPECT_EQ(file->closes, 1);

    from.name = u"ﾂｰﾙ";  // no element of that name: the file is closed again
    EXPECT_FALSE(call(from, into));
    EXPECT_EQ(into.submenuLoads, 1);
    EXPECT_EQ(file->closes, 2);

    // The link from Projects is cut before the file it points to is released.
    projects_->project = nullptr;
    file->ExternalRelease();
    fileElements->ExternalRelease();
    // The fixture's destructor does not clear procedure libraries, so the test that registered one
    // does it here.
    kelto::ClearProcedureLibraries();
}

}  // namespace
}  // namespace klib::test
