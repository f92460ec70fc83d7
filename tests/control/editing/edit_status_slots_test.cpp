/*
 * Checks which slots a status view is given and which numbers it is then sent, through a view that
 * stores each call in maps keyed by slot id. The builders are judged by widths and labels, the
 * show calls by numbers. Each check starts with a fresh view, so comparing the whole widths map
 * also fails on a slot too many.
 */
#include "control/editing/edit_status_slots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vlk {
namespace {

class SlotView final : public IEditViewSite {
public:
    std::map<int32_t, std::u16string> labels;
    std::map<int32_t, int32_t> widths;
    std::map<int32_t, int32_t> numbers;

    void AddNumberSlot(int32_t id, int32_t width) override { widths[id] = width; }
    void AddLabelSlot(int32_t id, int32_t width, std::u16string_view text) override {
        widths[id] = width;
        labels[id] = std::u16string(text);
    }
    void SetNumberSlot(int32_t id, int32_t value) override { numbers[id] = value; }
};

TEST(EditStatusSlotsTest, TheSlotsNameRowsAndColumnsOrCharacters) {
    for (const bool columns : {true, false}) {
        SlotView view;
        BuildPositionSlots(view, columns);
        // Number and label slots both write widths, so this one comparison covers the two kinds
        // together.
        EXPECT_EQ(view.widths, (std::map<int32_t, int32_t>{{22, 25}, {23, 20}, {24, 25}, {25, 20}}));
        EXPECT_EQ(view.labels[23], u"行");
        EXPECT_EQ(view.labels[25], columns ? u"列" : u"字");
    }
}

TEST(EditStatusSlotsTest, TheFootnoteTextIsNamedBeforeItsRowAndColumnAndThePageSlotsCountFromOne) {
    SlotView view;
    BuildFootnoteSlots(view, true);
    EXPECT_EQ(view.widths, (std::map<int32_t, int32_t>{{22, 25}, {23, 20}, {24, 25}, {25, 20}, {35, 40}}));
    EXPECT_EQ(view.labels[35], u"脚注");
    EXPECT_EQ(view.labels[25], u"列");

    SlotView pages;
    BuildPageSlots(pages);
    ShowPage(pages, 4);
    EXPECT_EQ(pages.widths, (std::map<int32_t, int32_t>{{20, 25}, {21, 40}}));
    EXPECT_EQ(pages.labels[21], u"\uFF8D\uFF9F\uFF70\uFF7C\uFF9E");
    EXPECT_EQ(pages.numbers[20], 5);
}

TEST(EditStatusSlotsTest, TheRowAndColumnCountFromOneAndHalfCellsCountWhole) {
    struct Case {
        int32_t line;
        int32_t column;
        bool halfCells;
        int32_t row;
        int32_t shownColumn;
    };
    // With half cells the expected values fit (column + 1) / 2 in whole division: 1 gives 1 and 6
    // gives 3. Without them the column is only raised by one, so 7 gives 8.
    const Case cases[] = {{0, 0, false, 1, 1}, {4, 7, false, 5, 8}, {2, 1, true, 3, 1}, {2, 6, true, 3, 3}};
    for (const Case& c : cases) {
        SlotView view;
        ShowCaretRowColumn(view, c.line, c.column, c.halfCells);
        EXPECT_EQ(view.numbers[22], c.row);
        EXPECT_EQ(view.numbers[24], c.shownColumn) << c.column << " " << c.halfCells;
    }
}

}  // namespace
}  // namespace vlk
