// An edit lays out again only the lines it changed and what they reach, keeping the build of
// every other line of its paper: the layout it leaves (every line's start, end, place, height,
// depth and flags, and the lines of every page) is the layout from scratch of the edited text.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/layout/line_table.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {
namespace {

struct LineShape {
    int32_t start;
    int32_t next;
    int32_t y;
    int32_t draftY;
    int32_t height;
    int32_t depth;
    uint32_t flags;
    bool operator==(const LineShape&) const = default;
};

struct PageShape {
    int32_t first;
    int32_t last;
    bool operator==(const PageShape&) const = default;
};

struct LayoutShape {
    std::vector<LineShape> lines;
    std::vector<PageShape> pages;
};

class EditedPageRelayoutTest : public EditEngineFixture {
protected:
    // Paragraphs of 30 to 250 kanji over many pages, so that edits meet lines in the middle of
    // a page, at its ends and in paragraphs that run on to the next page.
    void SetUp() override {
        EditEngineFixture::SetUp();
        std::u16string text;
        for (int32_t p = 0; p < 120; ++p) {
            const int32_t length = 30 + (p * 37) % 221;
            for (int32_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(u'亜' + (p * 7 + i) % 60));
            text.push_back(u'\r');
        }
        SetBodyText(text);
        ASSERT_GE(Manager().GetPageCount(), 8);
    }

    // The layout once every page is laid out.
    LayoutShape Shape() {
        EXPECT_EQ(Manager().LayoutAll(), 1);
        LayoutShape shape;
        CALineTable& table = BodyArea()->Table();
        for (int32_t n = 0; n < table.LineCount(); ++n) {
            const CALayoutLine& line = *table.GetLine(n);
            // The end mark ends no text: its end is not laid out.
            const int32_t next = n + 1 < table.LineCount() ? line.NextStart : 0;
            shape.lines.push_back({line.StartPos(), next, line.Y, line.DraftY, line.Height, line.Depth, line.Flags});
        }
        for (int32_t page = 0; page <= Manager().GetPageCount(); ++page) {
            shape.pages.push_back({Manager().FirstLineOfPage(page), Manager().LastLineOfPage(page)});
        }
        return shape;
    }

    // The edited layout against the layout from scratch of the same text.
    void ExpectLayoutFromScratch(const std::string& what) {
        const LayoutShape edited = Shape();
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        const LayoutShape fresh = Shape();
        ASSERT_EQ(edited.lines.size(), fresh.lines.size()) << what;
        for (size_t n = 0; n < fresh.lines.size(); ++n) {
            ASSERT_EQ(edited.lines[n], fresh.lines[n]) << what << ": line " << n;
        }
        ASSERT_EQ(edited.pages, fresh.pages) << what;
    }

    // The caret on line `line` of page `page` (negative: from the page's last line), `column`
    // units into it.
    void PlaceCaret(int32_t page, int32_t line, int32_t column) {
        const int32_t n = line >= 0 ? Manager().FirstLineOfPage(page) + line : Manager().LastLineOfPage(page) + line + 1;
        EditRoot().SetCaretPosition(BodyArea()->Table().GetLine(n)->StartPos() + column);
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
    const Case cases[] = {
        {"a key in the middle of a page", 3, 5, 4, keys(1)},
        {"keys until lines move to the next page", 3, 5, 4, keys(90)},
        {"keys on a page's first line", 4, 0, 2, keys(3)},
        {"keys on a page's last line", 4, -1, 3, keys(45)},
        {"a string inserted through the edit object", 5, 7, 1, insert(u"文字列を挿入する")},
        {"a paragraph break inserted", 5, 2, 6, insert(u"\r")},
        {"characters taken back", 6, 9, 10, backspace(8)},
        {"a paragraph joined to the one before", 6, 0, 0, backspace(1)},
    };
    for (const Case& c : cases) {
        PlaceCaret(c.page, c.line, c.column);
        c.edit(EditRoot());
        ExpectLayoutFromScratch(c.what);
    }
}

}  // namespace
}  // namespace vlk::testing
