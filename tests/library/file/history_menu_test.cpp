// The File menu's history items: found by looking or trusted from the caller, deleted from the
// end back to the first history item, listed again only for a visible history; a menu bar
// without a File menu is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "library/file/recent_files.h"
#include "tests/library/file/history_menu_fixture.h"

namespace klib::test {
namespace {

using Names = std::vector<std::u16string>;

class HistoryMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFileListCalls() = 0;
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CFakeHistoryProcedures));
        auto* top = new CFakeHistoryMenus;
        barMenus_ = kelto::AdoptDispatch(top);
        topMenus = top;
        auto* bar = new CFakeHistoryMenuItem;
        bar_ = kelto::AdoptDispatch(bar);
        bar->menus = barMenus_;
        auto* items = new CFakeHistoryMenus;
        top->Add(u"File").menus = kelto::AdoptDispatch(items);
        fileMenu = items;
        for (const char16_t* name : {u"New", u"Open", u"Sep", u"History1", u"History2", u"History3"}) items->Add(name);
    }
    void TearDown() override { kelto::ClearProcedureLibraries(); }

    bool Rebuild(bool visible, int32_t mode, bool present) {
        kelto::CMacroValue history;
        history.MakeArray();
        history.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"Visible")}).SetLong(visible ? 1 : 0);
        return RebuildFileHistoryMenu(*bar_, history, mode, present);
    }

    plat::ComPtr<kelto::CDispatchPart> barMenus_;
    CFakeHistoryMenus* topMenus = nullptr;
    plat::ComPtr<kelto::CDispatchPart> bar_;
    CFakeHistoryMenus* fileMenu = nullptr;
};

TEST_F(HistoryMenuTest, HistoryItemsAreDeletedBackToTheFirst) {
    EXPECT_TRUE(Rebuild(false, 1, false));
    EXPECT_EQ(fileMenu->Names(), (Names{u"New", u"Open", u"Sep"}));
    EXPECT_EQ(CreateFileListCalls(), 0);
    // Looked for again: none left, nothing deleted; a visible history is listed again.
    EXPECT_FALSE(Rebuild(true, 1, false));
    EXPECT_EQ(fileMenu->Names(), (Names{u"New", u"Open", u"Sep"}));
    EXPECT_EQ(CreateFileListCalls(), 1);
}

TEST_F(HistoryMenuTest, AnotherModeTrustsThePresenceFlag) {
    EXPECT_FALSE(Rebuild(false, 0, false));
    EXPECT_EQ(fileMenu->Names().size(), 6u);
    EXPECT_TRUE(Rebuild(false, 0, true));
    EXPECT_EQ(fileMenu->Names(), (Names{u"New", u"Open", u"Sep"}));
}

TEST_F(HistoryMenuTest, ABarWithoutAFileMenuStaysAsItIs) {
    topMenus->items.clear();
    EXPECT_FALSE(Rebuild(true, 1, false));
    EXPECT_EQ(CreateFileListCalls(), 0);
}

}  // namespace
}  // namespace klib::test
