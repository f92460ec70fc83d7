#pragma once
// Pages laid out by hand as the pagination leaves them: area layouts with lines of a fixed
// advance, page roots with their body columns and separators, header boxes and frame boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_object.h"
#include "tests/control/layout/pages/layout_pages_fixture.h"

namespace vlk::testing {

class LaidOutPagesFixture : public LayoutPagesFixture {
protected:
    static constexpr int32_t kLineHeight = 100;
    static constexpr int32_t kLeading = 50;
    static constexpr int32_t kAdvance = kLineHeight + kLeading;

    // Gives an area `count` laid-out lines (the end mark is line `count`); line i stands at
    // Y = (i - boxStart) * kAdvance below the start of its box, boxes starting at the listed lines.
    static void GiveLines(CAAreaLayout& area, int32_t count, std::initializer_list<int32_t> boxStarts = {0}) {
        CALineTable& table = area.Table();
        while (table.LineCount() < count + 1) ASSERT_NE(table.InsertLine(table.LineCount() - 1), nullptr);
        int32_t boxStart = 0;
        for (int32_t i = 0; i < count; ++i) {
            CALayoutLine& line = *table.GetLine(i);
            const bool startsBox = std::find(boxStarts.begin(), boxStarts.end(), i) != boxStarts.end();
            if (startsBox) boxStart = i;
            line.Y = (i - boxStart) * kAdvance;
            line.Height = kLineHeight;
            line.StdHeight = kLineHeight;
            line.Leading = kLeading;
            line.Flags = startsBox ? line_flag::kBoxStart : 0;
        }
    }

    CAAreaLayout* MainArea(int32_t lines, std::initializer_list<int32_t> boxStarts = {0}) {
        CAAreaLayout* area = manager->GetOrCreateMainArea();
        EXPECT_NE(area, nullptr);
        if (area != nullptr) GiveLines(*area, lines, boxStarts);
        return area;
    }

    std::unique_ptr<CALayoutObject> Make(int32_t kind, int32_t number, const CALayoutRect& rect) {
        std::unique_ptr<CALayoutObject> object = manager->CreateObject(kind);
        EXPECT_NE(object, nullptr);
        object->SetKey(CALayoutKey{kind, number, 0, 0, 0}, 0, 0, 0);
        object->SetRect(rect);
        return object;
    }

    // A text box showing lines first..last of the area.
    std::unique_ptr<CALayoutObject> MakeBox(int32_t kind, int32_t number, const CALayoutRect& rect,
                                            const CAAreaKey& areaKey, CAAreaLayout* area, int32_t first,
                                            int32_t last) {
        std::unique_ptr<CALayoutObject> box = Make(kind, number, rect);
        box->SetAreaKey(areaKey);
        box->SetAreaLayout(area);
        box->SetFirstLine(first);
        box->SetLastLine(last);
        return box;
    }

    // The page root of a page, at the head of its main list.
    CALayoutObject* AddRoot(int32_t page, const CALayoutRect& rect) {
        return manager->AddToPage(Make(layout_kind::kPageRoot, 0, rect), page);
    }

    // Body columns of the main text side by side in the root, `width` wide with `gap` between
    // them, each showing a range of lines, chained with separators between them.
    void AddColumns(CALayoutObject& root, std::initializer_list<std::pair<int32_t, int32_t>> ranges, int32_t width,
                    int32_t gap) {
        const int32_t count = static_cast<int32_t>(ranges.size());
        const int32_t height = root.GetRect().Height();
        CALayoutObject* previous = nullptr;
        int32_t i = 0;
        for (const auto& [first, last] : ranges) {
            const int32_t left = i * (width + gap);
            if (previous != nullptr) {
                CALayoutObject& separator =
                    root.AddChild(Make(layout_kind::kColumnSeparator, 0, {left - gap, 0, left, height}));
                Chain(*previous, separator);
                previous = &separator;
            }
            CALayoutObject& column = root.AddChild(MakeBox(layout_kind::kBody, 0, {left, 0, left + width, height},
                                                           CAAreaKey{CAAreaKey::kMain, 0, 0, 0},
                                                           manager->GetMainArea(), first, last));
            column.SetColumnCount(count - 1);
            column.SetColumnIndex(i);
            if (previous != nullptr) Chain(*previous, column);
            previous = &column;
            ++i;
        }
    }

    static void Chain(CALayoutObject& before, CALayoutObject& after) {
        before.SetNext(&after);
        after.SetPrev(&before);
    }

    static CALayoutObject& Child(CALayoutObject& parent, int32_t index) {
        auto node = parent.GetChildren().begin();
        std::advance(node, index);
        return **node;
    }
};

}  // namespace vlk::testing
