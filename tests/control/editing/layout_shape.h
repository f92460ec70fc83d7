#pragma once
// The laid-out shape of a document's main text, to compare the layout an edit (or its undo)
// leaves with the layout from scratch of the same text: every line's start, end, place, height,
// depth and flags, and the lines each page shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk::testing {

// Paragraphs of 30 to 250 kanji, so that a text of many pages has edits meet lines in the
// middle of a page, at its ends and in paragraphs that run on to the next page.
inline std::u16string ParagraphsOfManyLengths(int32_t count) {
    std::u16string text;
    for (int32_t p = 0; p < count; ++p) {
        const int32_t length = 30 + (p * 37) % 221;
        for (int32_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(u'亜' + (p * 7 + i) % 60));
        text.push_back(u'\n');
    }
    return text;
}

// The text position `column` units into line `line` of page `page` (a negative line counts from
// the page's last line).
inline int32_t PositionOnPage(const CALayoutManager& manager, int32_t page, int32_t line, int32_t column) {
    const int32_t n = line >= 0 ? manager.FirstLineOfPage(page) + line : manager.LastLineOfPage(page) + line + 1;
    return manager.GetMainArea()->Table().GetLine(n)->StartPos() + column;
}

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

// The shape once every page is laid out.
inline LayoutShape ShapeOf(CALayoutManager& manager) {
    EXPECT_EQ(manager.LayoutAll(), 1);
    LayoutShape shape;
    CALineTable& table = manager.GetMainArea()->Table();
    for (int32_t n = 0; n < table.LineCount(); ++n) {
        const CALayoutLine& line = *table.GetLine(n);
        // The end mark ends no text: its end is not laid out.
        const int32_t next = n + 1 < table.LineCount() ? line.NextStart : 0;
        shape.lines.push_back({line.StartPos(), next, line.Y, line.DraftY, line.Height, line.Depth, line.Flags});
    }
    for (int32_t page = 0; page <= manager.GetPageCount(); ++page) {
        shape.pages.push_back({manager.FirstLineOfPage(page), manager.LastLineOfPage(page)});
    }
    return shape;
}

// The layout as it stands against the layout from scratch of the same text (which it leaves).
inline void ExpectLayoutFromScratch(CALayoutManager& manager, const std::string& what) {
    const LayoutShape edited = ShapeOf(manager);
    ASSERT_EQ(manager.ResetLayout(0), 1);
    const LayoutShape fresh = ShapeOf(manager);
    ASSERT_EQ(edited.lines.size(), fresh.lines.size()) << what;
    for (size_t n = 0; n < fresh.lines.size(); ++n) {
        ASSERT_EQ(edited.lines[n], fresh.lines[n]) << what << ": line " << n;
    }
    ASSERT_EQ(edited.pages, fresh.pages) << what;
}

}  // namespace vlk::testing
