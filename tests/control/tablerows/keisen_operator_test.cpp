// The ruled-line operation service: the drawer each operation kind runs with, the error it keeps
// when one fails, the regular forms and the column limits it finds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/text_pos.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/keisen_draw_operation.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_operator.h"
#include "control/textstore/text_store.h"
#include "tests/control/tablerows/ruled_row_fixture.h"

namespace vlk::testing {
namespace {

// An operation of a kind whose figure runs from `from` to `to`.
class StraightOperation final : public IKeisenDrawOperation {
public:
    StraightOperation(int32_t kind, CTextPos from, CTextPos to) : kind_(kind), from_(from), to_(to) {}
    int32_t GetOperationKind() const override { return kind_; }
    int32_t GetCurrentMode() const override { return kModeDraw; }
    int32_t GetColumnSide() const override { return 0; }
    bool IsRoundCorner() const override { return false; }
    int BuildElements(std::vector<CKeisenLineElement>& elements) override {
        elements = {{from_, 1, 0, 0}, {to_, 1, 0, 0}};
        return 1;
    }
    int32_t GetPartitionCount() const override { return 0; }
    int GetDrawerPoints(std::vector<CTextPos>& points) override {
        points = {from_, to_};
        return 1;
    }
    KeisenChangeSettings GetChangeSettings() const override { return {}; }

private:
    int32_t kind_;
    CTextPos from_;
    CTextPos to_;
};

class KeisenOperatorTest : public RuledRowFixture {
protected:
    std::u16string BodyUnits() {
        std::u16string units(static_cast<size_t>(Body()->GetCount()), u'\0');
        units.resize(static_cast<size_t>(Body()->GetChars(0, Body()->GetCount(), units.data())));
        return units;
    }
    // The vertical lines of four columns of width w from half position 1.
    static std::vector<int32_t> FourColumns(int32_t w) { return {1, 1 + 2 * w, 1 + 4 * w, 1 + 6 * w, 1 + 8 * w}; }
    // The column width of a form of four columns across line 0: the line's cells less one, shared.
    int32_t FourColumnWidth() { return (2 * BodyArea()->Lines().GetLineAdvanceAt(0) - 2) / 2 / 4; }
    // The half positions of row's vertical lines (either half); empty for a row without a grid.
    std::vector<int32_t> Verticals(int32_t row) {
        std::vector<int32_t> xs;
        CKeisenLineGrid grid(&EditRoot());
        EXPECT_EQ(grid.BindAtCaret(nullptr, 0), 1);
        EXPECT_EQ(grid.SetRowWhole(row, true, false), 1);
        if (grid.Load() == 0) return xs;
        for (int32_t x = 0; x < grid.GetCount(); ++x)
            if (grid.HasVertical(x, 3)) xs.push_back(x);
        return xs;
    }
    // Whether row carries a horizontal line on its top (1) or bottom (2) edge.
    bool HasHorizontal(int32_t row, uint16_t edge) {
        CKeisenLineGrid grid(&EditRoot());
        EXPECT_EQ(grid.BindAtCaret(nullptr, 0), 1);
        EXPECT_EQ(grid.SetRowWhole(row, true, false), 1);
        if (grid.Load() == 0) return false;
        for (int32_t x = 0; x < grid.GetCount(); ++x)
            if (grid.HasHorizontal(x, edge)) return true;
        return false;
    }
};

TEST_F(KeisenOperatorTest, EachKindRunsItsDrawerOrIsRefused) {
    SetBodyText(u"abc\n\n\njkl\n");
    CKeisenOperator service(Control());
    StraightOperation box(IKeisenDrawOperation::kKindBox, At(1, 0, 0, 0), At(2, 1, 4, 0));
    ASSERT_EQ(service.RunDrawer(box), 1) << service.GetLastError();
    EXPECT_EQ(Verticals(1), (std::vector<int32_t>{1, 9}));
    StraightOperation trace(IKeisenDrawOperation::kKindTrace, At(1, 0, 6, 0), At(2, 1, 6, 0));
    ASSERT_EQ(service.RunDrawer(trace), 1) << service.GetLastError();
    EXPECT_EQ(Verticals(2), (std::vector<int32_t>{1, 9, 13}));
    StraightOperation change(IKeisenDrawOperation::kKindChange, At(1, 0, 6, 0), At(2, 1, 6, 0));
    ASSERT_EQ(service.RunDrawer(change), 1) << service.GetLastError();

    // Braces and free lines have no drawer (they become ruled-line objects): nothing changes.
    const std::u16string drawn = BodyUnits();
    for (const int32_t kind : {3, 4}) {
        StraightOperation other(kind, At(1, 0, 0, 0), At(2, 1, 4, 0));
        EXPECT_EQ(service.RunDrawer(other), 0) << "kind " << kind;
        EXPECT_EQ(service.GetLastError(), 0) << "kind " << kind;
        EXPECT_EQ(BodyUnits(), drawn) << "kind " << kind;
    }

    // A failed drawer leaves its error with the service: a slanted trace leg.
    StraightOperation slanted(IKeisenDrawOperation::kKindTrace, At(0, 0, 0, 0), At(2, 0, 6, 0));
    EXPECT_EQ(service.RunDrawer(slanted), 0);
    EXPECT_EQ(service.GetLastError(), 1);
    EXPECT_EQ(BodyUnits(), drawn);
}

// Form 7 of two lines: a header and a footer row, no body row; columns of the line's cells less
// one, shared by four. A form on a table line, or one whose columns would not be wider than a
// cell, is refused and changes nothing.
TEST_F(KeisenOperatorTest, RegularFormsAreDrawnBelowTheLineOfTheirPosition) {
    SetBodyText(u"\n\n\n\n\n\n");
    CKeisenOperator service(Control());
    ASSERT_EQ(service.DrawRegularForm(7, 2, 4, 0, At(0, 0, 0, 0)), 1) << service.GetLastError();
    EXPECT_TRUE(HasHorizontal(0, 2)) << "the form's top line closes the position's line";
    for (const int32_t row : {1, 2}) EXPECT_EQ(Verticals(row), FourColumns(FourColumnWidth())) << row;
    EXPECT_TRUE(HasHorizontal(1, 2)) << "under the header row";
    EXPECT_TRUE(HasHorizontal(2, 2)) << "the form's bottom";
    EXPECT_TRUE(Verticals(3).empty()) << "no body row";

    const std::u16string form = BodyUnits();
    EXPECT_EQ(service.DrawRegularForm(1, 3, 4, 0, At(1, 0, 0, 0)), 0) << "a table line";
    EXPECT_EQ(service.DrawRegularForm(1, 3, 200, 0, At(4, 0, 0, 0)), 0) << "columns narrower than two cells";
    EXPECT_EQ(BodyUnits(), form);
}

// A form drawn into laid-out text over pages lays out about its paper, not a page for each row
// it prepares or writes.
TEST_F(KeisenOperatorTest, AFormLaysItsPaperOutOnceBeforeItsRowsAreDrawn) {
    std::u16string text;
    for (int32_t i = 0; i < 200; ++i) text += u"line\n";
    SetBodyText(text);
    ASSERT_EQ(Manager().ResetLayout(0), 1);
    ASSERT_EQ(Manager().LayoutAll(), 1);
    constexpr int32_t kAt = 120;
    const int32_t pageLines = Manager().LastLineOfPage(0) + 1;
    ASSERT_LT(pageLines, kAt) << "the form goes onto a later page";
    CKeisenOperator service(Control());
    Manager().ResetFlowCounters();
    ASSERT_EQ(service.DrawRegularForm(1, 20, 10, 0, At(kAt, 0, 0, 0)), 1) << service.GetLastError();
    EXPECT_LT(Manager().GetFlowCounters().LinesBuilt, 3 * pageLines);
    EXPECT_EQ(Verticals(kAt + 1).size(), 11u);
}

TEST_F(KeisenOperatorTest, ColumnLimitsAreFoundInATableRowOnly) {
    SetBodyWithRow(u"abc\n", {{0, 8, u"ab"}, {8, 20, u"cd"}}, true, u"xyz\n");
    CKeisenOperator service(Control());
    CTextPos low;
    CTextPos high;
    EXPECT_EQ(service.FindColumnLimits(0, true, At(0, 0, 1, 0), low, high), 0);
    EXPECT_EQ(service.GetLastError(), 8) << "not a table line";

    const CTextPos boundary = At(1, 0, 3, 1);  // half column 8, between the cells
    low = high = boundary;
    ASSERT_EQ(service.FindColumnLimits(0, false, boundary, low, high), 1) << service.GetLastError();
    EXPECT_LE(low.Item * 2 + low.ColumnHalf + 1, 8);
    EXPECT_GE(high.Item * 2 + high.ColumnHalf + 1, 8);
}

}  // namespace
}  // namespace vlk::testing
