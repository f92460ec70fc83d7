// An edit lays out again only the lines it changed and what they reach, keeping the build of
// every other line of its paper: the layout it leaves (every line's start, end, place, height,
// depth and flags, and the lines of every page) is the layout from scratch of the edited text.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/layout/line_table.h"
#include "tests/control/editing/edit_engine_fixture.h"
#include "tests/control/editing/layout_shape.h"

namespace vlk::testing {
namespace {

class EditedPageRelayoutTest : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(ParagraphsOfManyLengths(120));
        ASSERT_GE(Manager().GetPageCount(), 8);
    }

    void TypeKeys(int32_t count) {
        const char16_t typed = u'字';
        for (int32_t i = 0; i < count; ++i) ASSERT_EQ(EditRoot().TypeText({&typed, 1}, true), 1);
        EditRoot().FinishTyping();
    }
};

TEST_F(EditedPageRelayoutTest, EditsLeaveTheLayoutFromScratch) {
    struct Case {
        const char* what;
        int32_t page, line, column;
        std::function<void(CEditPublic&)> edit;
    };
    const auto keys = [this](int32_t count) { return [this, count](CEditPublic&) { TypeKeys(count); }; };
    const auto insert = [](const char16_t* text) {
        return [text](CEditPublic& root) { ASSERT_EQ(root.InsertString(text), 0); };
    };
    const auto backspace = [](int32_t count) {
        return [count](CEditPublic& root) {
            for (int32_t i = 0; i < count; ++i) ASSERT_NE(root.GetEditCursor().BackspaceAtCaret(root.GetCaret(), 1), 0);
        };
    };
    const auto deletes = [](int32_t count) {
        return [count](CEditPublic& root) {
            for (int32_t i = 0; i < count; ++i) ASSERT_NE(root.GetEditCursor().DeleteAtCaret(root.GetCaret(), 1), 0);
        };
    };
    const auto undelete = [](int32_t count) {
        return [count](CEditPublic& root) {
            for (int32_t i = 0; i < count; ++i) ASSERT_NE(root.GetEditCursor().BackspaceAtCaret(root.GetCaret(), 1), 0);
            ASSERT_EQ(root.GetEditCursor().UndeleteAtCaret(root.GetCaret(), true), 1);
        };
    };
    const Case cases[] = {
        {"a key in the middle of a page", 3, 5, 4, keys(1)},
        {"keys until lines move to the next page", 3, 5, 4, keys(90)},
        {"keys on a page's first line", 4, 0, 2, keys(3)},
        {"keys on a page's last line", 4, -1, 3, keys(45)},
        {"a string inserted through the edit object", 5, 7, 1, insert(u"文字列を挿入する")},
        {"a paragraph break inserted", 5, 2, 6, insert(u"\r")},
        {"characters taken back", 6, 9, 10, backspace(8)},
        {"a paragraph joined to the one before", 6, 0, 0, backspace(1)},
        {"characters deleted", 6, 3, 2, deletes(8)},
        {"characters put back", 6, 4, 3, undelete(60)},
        {"characters put back across a page's end", 7, -1, 5, undelete(120)},
        {"a paragraph's break put back", 7, 0, 0, undelete(2)},
        {"paragraphs put back", 8, 2, 3, undelete(190)},
    };
    for (const Case& c : cases) {
        EditRoot().SetCaretPosition(PositionOnPage(Manager(), c.page, c.line, c.column));
        c.edit(EditRoot());
        ExpectLayoutFromScratch(Manager(), c.what);
    }
}

// Delete at a paragraph's end on a page's last lines joins the next paragraph, whose lines come
// back from the next page: their places, in the page view and the draft view, are those of a
// layout from scratch.
TEST_F(EditedPageRelayoutTest, JoinsThatPullLinesBackFromTheNextPage) {
    for (int32_t page = 2; page < 7; ++page) {
        CALineTable& table = Manager().GetMainArea()->Table();
        int32_t joined = -1;
        for (int32_t n = Manager().LastLineOfPage(page); n > Manager().FirstLineOfPage(page); --n) {
            if (table.GetLine(n)->Flags & line_flag::kParagraphStart) {
                joined = n;
                break;
            }
        }
        ASSERT_GT(joined, 0) << page;
        EditRoot().SetCaretPosition(table.GetLine(joined)->StartPos() - 1);
        ASSERT_NE(EditRoot().GetEditCursor().DeleteAtCaret(EditRoot().GetCaret(), 1), 0);
        ExpectLayoutFromScratch(Manager(), "a join on page " + std::to_string(page));
        EditRoot().SetCaretPosition(PositionOnPage(Manager(), page, -1, 0));
        for (int32_t i = 0; i < 40; ++i) ASSERT_NE(EditRoot().GetEditCursor().DeleteAtCaret(EditRoot().GetCaret(), 1), 0);
        ExpectLayoutFromScratch(Manager(), "a page's last line deleted on page " + std::to_string(page));
    }
}

}  // namespace
}  // namespace vlk::testing
