/*
 * Changes a style sheet and then walks the undo journal backwards and forwards, comparing the
 * sheet with the expected state at each stop. Text styles are compared by name and indent. Page
 * styles are also compared by their nine store ids, because an undo has to bring back the same
 * stores and not equal copies. The number of Undo and Redo calls matters throughout: each call is
 * expected to move by exactly one step.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/styles/layout_style_sheet.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

using style_test::PageStyle;
using style_test::StyleSheetTest;
using style_test::TextStyle;

class StyleSheetUndoTest : public StyleSheetTest {
protected:
    // The indent, name and existence of a text style, as a short string.
    std::string TextStyleState(uint16_t id) {
        CTextLayoutStyle record{};
        std::u16string name;
        if (Sheet().GetTextStyleById(id, &record, &name) == 0) return "none";
        // Each UTF-16 unit is narrowed to a char, so this suits ASCII names such as "a" and "b".
        return std::string(name.begin(), name.end()) + ":" + std::to_string(record.IndentHead);
    }
};

TEST_F(StyleSheetUndoTest, TextStyleChangesAreTakenBackAndRedone) {
    uint16_t id = 0;
    // The add reports success with 0, the modify and the remove with 1.
    ASSERT_EQ(Sheet().AddTextStyle(TextStyle(100), u"a", &id, 12), 0);
    const CTextLayoutStyle changed = TextStyle(250);
    ASSERT_EQ(Sheet().ModifyTextStyle(id, &changed, u"b", 0), 1);
    ASSERT_EQ(Sheet().RemoveTextStyle(id), 1);
    ASSERT_EQ(TextStyleState(id), "none");

    // Three changes make three steps. Undoing the remove shows b:250, undoing the modify a:100,
    // undoing the add nothing. The same id is asked for throughout, so a style has to return under
    // its old id.
    const char* const undone[] = {"b:250", "a:100", "none"};
    for (const char* state : undone) {
        ASSERT_EQ(Journal().Undo(), 1);
        EXPECT_EQ(TextStyleState(id), state);
    }
    const char* const redone[] = {"a:100", "b:250", "none"};
    for (const char* state : redone) {
        ASSERT_EQ(Journal().Redo(), 1);
        EXPECT_EQ(TextStyleState(id), state);
    }
    // The last redo removed the style again, so one undo is enough to bring it back, and it is
    // listed once.
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(TextStyleState(id), "b:250");
    EXPECT_EQ(Sheet().GetListedStyleCount(), 1u);
}

// Removing a page style releases all nine of its stores; the undo gives the style its stores
// back with their texts, and the redo releases them again.
TEST_F(StyleSheetUndoTest, RemovingAPageStyleReleasesItsStoresConsistentlyWithUndo) {
    CPageLayoutStyle style = PageStyle(Stores(), 1500);
    const auto stores = style_test::StoreIdsOf(style);
    uint16_t id = 0;
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    // Closes the step of the add, so that the text edits below do not join it and can be undone
    // without losing the style.
    Journal().StoreUndoStep();
    SetText(stores[0], u"- 1 -");
    SetText(stores[4], u"右");

    ASSERT_EQ(Sheet().RemovePageStyle(id), 1);
    for (const int16_t store : stores) EXPECT_FALSE(StoreExists(store));

    // The second round shows that a redo leaves the journal able to restore the same ids and texts
    // once more.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Journal().Undo(), 1);
        CPageLayoutStyle back{};
        ASSERT_EQ(Sheet().GetPageStyleById(id, &back, nullptr), 1);
        EXPECT_EQ(back.TopMargin, 1500);
        EXPECT_EQ(style_test::StoreIdsOf(back), stores);
        EXPECT_EQ(TextOf(stores[0]), u"- 1 -");
        EXPECT_EQ(TextOf(stores[4]), u"右");
        // Area 8 was never given a text and has to come back as an empty store, not as a missing
        // one.
        EXPECT_EQ(TextOf(stores[8]), u"");

        ASSERT_EQ(Journal().Redo(), 1);
        EXPECT_EQ(Sheet().GetPageStyleCount(), 0u);
        for (const int16_t store : stores) EXPECT_FALSE(StoreExists(store));
    }
    // Undoing further takes back the texts and then the add; the stores stay with whoever
    // made them.
    ASSERT_EQ(Journal().Undo(), 1);
    // The undo before this one brought the style back; this one takes back both texts together, as
    // a single step.
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(TextOf(stores[0]), u"");
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Sheet().GetPageStyleCount(), 0u);
    EXPECT_TRUE(StoreExists(stores[0]));
    // The redo of the add finds the stores still there, so the style returns with its old ids.
    ASSERT_EQ(Journal().Redo(), 1);
    CPageLayoutStyle readded{};
    ASSERT_EQ(Sheet().GetPageStyleById(id, &readded, nullptr), 1);
    EXPECT_EQ(style_test::StoreIdsOf(readded), stores);
}

TEST_F(StyleSheetUndoTest, PageStyleAndDocumentLayoutChangesKeepTheirStoresThroughUndo) {
    CPageLayoutStyle style = PageStyle(Stores(), 1500);
    const auto stores = style_test::StoreIdsOf(style);
    uint16_t id = 0;
    ASSERT_EQ(Sheet().AddPageStyle(style, u"p", &id, CLayoutStyleSheet::kAnyStyleId), 0);
    style.TopMargin = 2500;
    // Changes the margin and the name in one call, and so in one step: a single undo below
    // restores both 1500 and "p".
    ASSERT_EQ(Sheet().ModifyPageStyleByName(u"p", &style, u"q"), 1);

    CDocPageLayout layout{};
    Sheet().GetDocPageLayout(layout);
    const int32_t margin = layout.LeftMargin;
    // The new margin is relative to the present one, so the test does not depend on the default
    // value.
    layout.LeftMargin = margin + 300;
    ASSERT_EQ(Sheet().SetDocPageLayout(layout, 0), 1);

    // The newest change goes first: this undo touches the document layout only, the next one the
    // page style.
    ASSERT_EQ(Journal().Undo(), 1);
    EXPECT_EQ(Sheet().DocPageLayout().LeftMargin, margin);
    EXPECT_EQ(Sheet().DocPageLayout().HeaderFooter[2].StoreId, layout.HeaderFooter[2].StoreId);
    EXPECT_EQ(Sheet().DocPageLayout().PageNumberStoreId, layout.PageNumberStoreId);

    ASSERT_EQ(Journal().Undo(), 1);
    CPageLayoutStyle back{};
    std::u16string name;
    ASSERT_EQ(Sheet().GetPageStyleById(id, &back, &name), 1);
    EXPECT_EQ(back.TopMargin, 1500);
    EXPECT_EQ(name, u"p");
    EXPECT_EQ(style_test::StoreIdsOf(back), stores);

    ASSERT_EQ(Journal().Redo(), 1);
    ASSERT_EQ(Journal().Redo(), 1);
    EXPECT_EQ(Sheet().DocPageLayout().LeftMargin, margin + 300);
    ASSERT_EQ(Sheet().GetPageStyleById(id, &back, &name), 1);
    EXPECT_EQ(back.TopMargin, 2500);
    EXPECT_EQ(name, u"q");
}

}  // namespace
}  // namespace vlk
