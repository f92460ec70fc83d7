// The menubar of an object active in place: the main menu's "File" and "Window" menus around two
// separators, made anew each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "library/menus/in_place_menu.h"
#include "tests/library/menus/menu_fixture.h"
#include "tests/library/menus/menubar_set_fixture.h"

namespace klib::test {
namespace {

// Puts a fake menubar set under the global name "MenuBars", the place from which
// MakeInPlaceMenu(), which takes no arguments, has to get its menubars. Each test fills the main
// menu, makes the in-place menubar and reads the result back from the same set.
class InPlaceMenuTest : public ::testing::Test {
protected:
    InPlaceMenuTest() { kelto::RegisterGlobalObject(u"MenuBars", menuBars_->GetDispatch()); }
    ~InPlaceMenuTest() override {
        // The global entry goes first, while the set is still alive; releasing first could leave
        // the registry with a dangling object.
        kelto::ClearGlobalObjects();
        menuBars_->ExternalRelease();
    }

    CFakeMenus& MainMenu(std::initializer_list<const char16_t*> names) {
        CFakeMenus& main = menuBars_->AddBar(u"ﾒｲﾝﾒﾆｭｰ").TopMenus();
        // The menus are added as type 2, in the order of the names, and told apart by `name`
        // alone.
        for (const char16_t* name : names) main.Add(2, u"").name = name;
        return main;
    }
    // Each item of the in-place menubar: its name, or "-" for a separator.
    std::vector<std::u16string> InPlaceItems() const {
        std::vector<std::u16string> names;
        const CFakeMenubar* bar = menuBars_->Find(u"InplClientMenu");
        // A missing menubar gives an empty list, so a comparison fails instead of crashing.
        if (!bar) return names;
        const CFakeMenus& items = bar->TopMenus();
        for (size_t i = 0; i < items.items.size(); ++i) {
            names.push_back(items.At(i).type == 3 ? u"-" : items.At(i).name);
        }
        return names;
    }

    // Initialised before the constructor body, which already registers it. The raw pointer holds a
    // reference that the destructor gives back.
    CFakeMenubarSet* menuBars_ = new CFakeMenubarSet;
};

using Names = std::vector<std::u16string>;

TEST_F(InPlaceMenuTest, FileAndWindowOfTheMainMenuAroundTwoSeparators) {
    MainMenu({u"File", u"Edit", u"Window", u"Help"});
    // An in-place menubar left from before, with an item that must not show up in the new one.
    menuBars_->AddBar(u"InplClientMenu").TopMenus().Add(1, u"old");

    MakeInPlaceMenu();

    EXPECT_EQ(menuBars_->deleted, Names{u"InplClientMenu"});
    EXPECT_EQ(menuBars_->Find(u"InplClientMenu")->kind, 3);
    EXPECT_EQ(InPlaceItems(), (Names{u"File", u"-", u"-", u"Window"}));
    // Two entries for four items: the two menus were added with an object, the separators without.
    EXPECT_EQ(menuBars_->Find(u"InplClientMenu")->TopMenus().addedObjectKinds, (std::vector<int32_t>{1, 1}));
}

TEST_F(InPlaceMenuTest, AMainMenuWithoutFileGivesTheSeparatorsAndWindow) {
    MainMenu({u"Edit", u"Window"});
    MakeInPlaceMenu();
    EXPECT_EQ(InPlaceItems(), (Names{u"-", u"-", u"Window"}));
}

}  // namespace
}  // namespace klib::test
