// The layout's ruled-table fit checks over a document whose body holds a ruled-table row, and
// the row adjuster the document model makes for them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/editing/para_attr_commands.h"
#include "control/editing/style_para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/doc_page_layout_apply.h"
#include "control/layout/pages/object_area_context.h"
#include "control/areas/paragraph_trial.h"
#include "control/areas/text_area_context.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "control/keisen/rows/row_adjust.h"
#include "control/tablerows/keisen_line_grid.h"
#include "tests/control/tablerows/ruled_row_fixture.h"

namespace vlk::testing {
namespace {

class TableFitCheckTest : public RuledRowFixture {
protected:
    // The document's page layout with c characters per line.
    CDocPageLayout LayoutWithChars(int16_t c) {
        auto* model = dynamic_cast<CDocumentModel*>(Control().GetDocumentModel());
        CDocPageLayout record{};
        EXPECT_NE(model, nullptr);
        if (model != nullptr) record = model->GetStyleSheet()->DocPageLayout();
        record.Body.CharCount = c;
        return record;
    }
    // Lays the document out and clears the paragraph-start flag of a table line, so that the
    // paragraph checks test it (every row line starts a paragraph here).
    void LayOutWithLineTestable(int32_t line) {
        ASSERT_EQ(Manager().LayoutAll(), 1);
        CALayoutLine* tableLine = BodyArea()->GetLine(line);
        ASSERT_NE(tableLine->Cells, nullptr);
        tableLine->Flags &= ~line_flag::kParagraphProperty;
    }
    CTextAreaContext* BodyContext() {
        if (context_ == nullptr) context_ = CreateAreaContextFor(Manager(), CAAreaKey{CAAreaKey::kMain, 0, 0, 0});
        return context_.get();
    }
    AreaContextPtr context_;
};

TEST_F(TableFitCheckTest, CountsTheRowAndNeverRefusesALineMarkedAsAParagraphStart) {
    // Two cells of 8 half positions closed below: 16 half positions, 8 full-width ones.
    SetBodyWithRow(u"one\n", {{0, 8, u"ab"}, {8, 16, u"x"}}, true, u"four\n");
    const int32_t rowStart = BodyArea()->GetLine(1)->StartPos();
    ASSERT_EQ(CKeisenLineGrid::ItemCountAt(*Body(), rowStart), 16);
    EXPECT_EQ(Manager().CountLineCells(*BodyContext(), *BodyArea(), 1), 8);
    EXPECT_EQ(Manager().CountLineCells(*BodyContext(), *BodyArea(), 0), -1) << "no row";
    // The row's line starts a paragraph (0x200000): no grid refuses it, nothing is re-fitted.
    ASSERT_NE(BodyArea()->GetLine(1)->Flags & line_flag::kParagraphProperty, 0u);
    for (const int16_t chars : {4, 8, 40}) {
        SCOPED_TRACE(chars);
        EXPECT_EQ(Manager().CheckDocPageLayoutChange(LayoutWithChars(chars)), 1);
        EXPECT_EQ(CKeisenLineGrid::ItemCountAt(*Body(), rowStart), 16);
    }
    EXPECT_EQ(Manager().CheckMainLines(0, BodyArea()->GetLastLineIndex()), 1);
    EXPECT_EQ(Manager().CheckMainLines(3, 1), 1) << "an empty range touches nothing";
}

// The paragraph checks try the change on a table line's paragraph: refused when the row would no
// longer fit, re-fitted when it does. Every line of a row starts a paragraph here (and is never
// tested), so the test clears that flag on one of them.
TEST_F(TableFitCheckTest, ParagraphChecksTryTheChangeOnTheRowsLines) {
    SetBodyWithRow(u"one\n", {{0, 4, u"abcdefgh"}, {4, 16, u"x"}}, true, u"four\n");
    const int32_t tested = 2;
    LayOutWithLineTestable(tested);
    const int32_t rowStart = BodyArea()->GetLine(tested)->StartPos();
    const int32_t cells = Manager().CountLineCells(*BodyContext(), *BodyArea(), tested);
    ASSERT_GT(cells, 1);
    const int32_t halves = CKeisenLineGrid::ItemCountAt(*Body(), rowStart);
    const auto linesOf = [](int32_t chars) {
        ParagraphTrial trial;
        trial.Entries.push_back({2, {0, 0, static_cast<char16_t>(chars)}});
        return trial;
    };

    const ParagraphTrial narrow = linesOf(cells - 1);
    EXPECT_EQ(Manager().CheckParagraphAttributeSet(*BodyArea(), tested, tested, narrow), 0) << "one position more";
    LayOutWithLineTestable(tested);
    EXPECT_EQ(Manager().CheckParagraphAttributes(*BodyArea(), tested, tested, ParagraphTrial{}, narrow), 0);
    EXPECT_EQ(CKeisenLineGrid::ItemCountAt(*Body(), rowStart), halves) << "a refusal changes nothing";
    EXPECT_EQ(Manager().CheckParagraphAttributeSet(*BodyArea(), 0, 0, narrow), 1) << "no row in the lines";
    LayOutWithLineTestable(tested);

    EXPECT_EQ(Manager().CheckParagraphAttributeSet(*BodyArea(), tested, tested, linesOf(cells)), 1);
    LayOutWithLineTestable(tested);
    EXPECT_EQ(Manager().CheckParagraphAttributeSet(*BodyArea(), tested, tested, linesOf(cells + 4)), 1)
        << "fits, the row re-fitted";

    LayOutWithLineTestable(tested);
    EXPECT_EQ(Manager().CheckParagraphs(*BodyArea(), tested, tested), 1) << "the paragraph's own entries dropped";

    ASSERT_EQ(Manager().LayoutAll(), 1);
    EXPECT_EQ(Manager().CheckParagraphAttributeSet(*BodyArea(), 0, BodyArea()->GetLastLineIndex(), narrow), 1)
        << "lines flagged 0x200000 never refuse";
    // The paragraph names no style: a style change passes it by.
    CTextLayoutStyle style{};
    EXPECT_EQ(Manager().CheckStyleItemChange(3, style), 1);
    EXPECT_EQ(Manager().CheckFrameResize(99, 5000, 5000), 0) << "no such frame box";
}

// A new document page layout is taken only when its pages hold text (and the table rows fit
// its grid): a refused one leaves the layout, the rows and the undo journal as they were.
TEST_F(TableFitCheckTest, ANewPageLayoutIsRefusedWhenItsPagesHoldNoText) {
    SetBodyWithRow(u"one\n", {{0, 4, u"abcdefgh"}, {4, 16, u"x"}}, true, u"four\n");
    const int32_t tested = 2;
    LayOutWithLineTestable(tested);
    const int32_t cells = Manager().CountLineCells(*BodyContext(), *BodyArea(), tested);
    ASSERT_GT(cells, 1);
    const int32_t rowStart = BodyArea()->GetLine(tested)->StartPos();
    const int32_t halves = CKeisenLineGrid::ItemCountAt(*Body(), rowStart);
    auto* model = dynamic_cast<CDocumentModel*>(Control().GetDocumentModel());
    ASSERT_NE(model, nullptr);
    CLayoutStyleSheet& sheet = *model->GetStyleSheet();
    CUndoJournal& journal = *Control().GetUndoJournal();
    const CDocPageLayout before = sheet.DocPageLayout();
    const auto byCount = [&](int16_t chars, int16_t lines) {
        CDocPageLayout record = before;
        record.Body.ColumnType = 0;  // the grid from the counts
        record.Body.CharCount = chars;
        record.LineCount = lines;
        return record;
    };
    struct Case {
        const char* what;
        CDocPageLayout record;
    };
    std::vector<Case> refused = {
        {"top and bottom margins as high as the paper", before},
        {"left and right margins wider than the paper", before},
        {"no character size", before},
        {"no character a line", byCount(0, 20)},
        {"more lines than the page is high in units", byCount(20, 32000)},
    };
    refused[0].record.TopMargin = before.PaperHeight / 2;
    refused[0].record.BottomMargin = before.PaperHeight - before.PaperHeight / 2;
    refused[1].record.LeftMargin = before.PaperWidth;
    refused[2].record.Body.CharSize = 0;
    const int32_t steps = journal.GetUndoCount();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        LayOutWithLineTestable(tested);
        EXPECT_EQ(CLayoutPageCheck(Manager()).ApplyDocPageLayout(c.record), 0);
        LayOutWithLineTestable(tested);
        EXPECT_EQ(sheet.SetDocPageLayout(c.record, 0), 0);
        EXPECT_EQ(sheet.DocPageLayout().TopMargin, before.TopMargin);
        EXPECT_EQ(sheet.DocPageLayout().LeftMargin, before.LeftMargin);
        EXPECT_EQ(sheet.DocPageLayout().Body.CharCount, before.Body.CharCount);
        EXPECT_EQ(sheet.DocPageLayout().Body.CharSize, before.Body.CharSize);
        EXPECT_EQ(journal.GetUndoCount(), steps);
        EXPECT_EQ(CKeisenLineGrid::ItemCountAt(*Body(), rowStart), halves);
    }
    // Undo and redo replay a layout as it was: never asked. A change with the journal
    // suspended (a print's own) is not asked either.
    LayOutWithLineTestable(tested);
    ASSERT_EQ(sheet.SetDocPageLayout(byCount(static_cast<int16_t>(cells + 4), 20), 0), 1) << "a grid by count";
    EXPECT_EQ(journal.GetUndoCount(), steps + 1);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(sheet.DocPageLayout().Body.ColumnType, before.Body.ColumnType);
    journal.Suspend();
    EXPECT_EQ(sheet.SetDocPageLayout(refused[1].record, 0), 1);
    EXPECT_EQ(sheet.DocPageLayout().LeftMargin, refused[1].record.LeftMargin);
    EXPECT_EQ(sheet.SetDocPageLayout(before, 0), 1);
    journal.Resume();
}

// The paragraph commands change a table paragraph when the change leaves its grid or its rows
// fit the new one; its indents stay.
TEST_F(TableFitCheckTest, ParagraphCommandsChangeTableParagraphsWhoseRowsFit) {
    SetBodyWithRow(u"one\n", {{0, 8, u"ab"}, {8, 16, u"x"}}, true, u"four\n");
    CStyleParaCursorEx cursor(State());
    ASSERT_EQ(cursor.SelectText(0), 1);
    ASSERT_GE(cursor.SeekPara(1), 0);
    ASSERT_NE(cursor.IsKeisenPara(), 0);
    CParaFormatRequest alignment;
    alignment.mask = CParaFormatRequest::kAlignment;
    alignment.alignment = 2;
    static_cast<void>(cursor.ApplyParaFormat(alignment, 1, 1));
    std::vector<char16_t> value;
    EXPECT_EQ(cursor.GetParaAttrState(para_key::kAlignment, 1, 1, value), 0);
    EXPECT_EQ(value, std::vector<char16_t>{2});

    CParaFormatRequest style;
    style.mask = CParaFormatRequest::kStyle;
    style.styleId = 1;
    static_cast<void>(cursor.ApplyParaFormat(style, 1, 1));
    EXPECT_EQ(cursor.GetParaAttrState(para_key::kAlignment, 1, 1, value), 1) << "the style took it over";

    CParaFormatRequest indent;
    indent.mask = CParaFormatRequest::kIndentHead;
    indent.indentHead = 4;
    static_cast<void>(cursor.ApplyParaFormat(indent, 1, 1));
    EXPECT_EQ(cursor.GetParaAttrState(para_key::kIndent, 1, 1, value), 1) << "a row keeps its indents";
}

// The document model makes the row adjuster for the body text: it re-fits the row to the
// characters per line it is given, wider and narrower, and refuses a text it cannot fit.
TEST_F(TableFitCheckTest, TheModelsRowAdjusterRefitsTheRow) {
    SetBodyWithRow(u"one\n", {{0, 8, u"ab"}, {8, 16, u"x"}}, true, u"four\n");
    const int32_t rowStart = BodyArea()->GetLine(1)->StartPos();
    EXPECT_EQ(CreateRowAdjustFor(Manager(), CAAreaKey{CAAreaKey::kHeaderFooter, 0, 0, 0}), nullptr)
        << "only body and footnote rows are adjusted";
    struct Case {
        int32_t chars;
        int32_t halves;
    };
    for (const Case& c : {Case{12, 24}, Case{6, 12}}) {
        SCOPED_TRACE(c.chars);
        RowAdjustPtr adjust = CreateRowAdjustFor(Manager(), CAAreaKey{CAAreaKey::kMain, 0, 0, 0});
        ASSERT_NE(adjust, nullptr);
        adjust->SetCharsPerLine(c.chars);
        ASSERT_EQ(adjust->AddLine(rowStart), 1);
        EXPECT_EQ(adjust->Apply(), 1);
        EXPECT_EQ(CKeisenLineGrid::ItemCountAt(*Body(), rowStart), c.halves);
        ASSERT_EQ(Manager().ResetLayout(0), 1);
        ASSERT_EQ(Manager().LayoutAll(), 1);
    }
}

// Two rows: fitted together whatever order they were noted in (each once), and one fitter
// finds a later row after fitting an earlier one.
TEST_F(TableFitCheckTest, TheRowAdjusterFitsSeveralRowsInAnyOrder) {
    SetBodyWithRow(u"one\n", {{0, 8, u"ab"}, {8, 16, u"x"}}, true, u"four\n");
    ASSERT_GT(InsertRuledRow(*Body(), 0, {{0, 8, u"cd"}, {8, 16, u"y"}}, true), 0);
    const auto rowStarts = [this] {
        EXPECT_EQ(Manager().ResetLayout(0), 1);
        EXPECT_EQ(Manager().LayoutAll(), 1);
        std::vector<int32_t> starts;
        for (int32_t n = 0; n <= BodyArea()->GetLastLineIndex(); ++n) {
            const CALayoutLine* line = BodyArea()->GetLine(n);
            if (line != nullptr && line->Cells != nullptr && !line->Cells->Cells.empty()) starts.push_back(line->StartPos());
        }
        return starts;
    };
    std::vector<int32_t> rows = rowStarts();
    ASSERT_EQ(rows.size(), 2u);

    RowAdjustPtr adjust = CreateRowAdjustFor(Manager(), CAAreaKey{CAAreaKey::kMain, 0, 0, 0});
    ASSERT_NE(adjust, nullptr);
    adjust->SetCharsPerLine(8);  // the first row's width already: its text stays
    ASSERT_EQ(adjust->AddLine(rows[0]), 1);
    EXPECT_EQ(adjust->Apply(), 1);
    adjust->SetCharsPerLine(12);
    ASSERT_EQ(adjust->AddLine(rows[1]), 1);
    EXPECT_EQ(adjust->Apply(), 1);
    EXPECT_EQ(CKeisenLineGrid::ItemCountAt(*Body(), rows[0]), 16);
    EXPECT_EQ(CKeisenLineGrid::ItemCountAt(*Body(), rows[1]), 24);

    rows = rowStarts();
    ASSERT_EQ(rows.size(), 2u);
    adjust = CreateRowAdjustFor(Manager(), CAAreaKey{CAAreaKey::kMain, 0, 0, 0});
    ASSERT_NE(adjust, nullptr);
    adjust->SetCharsPerLine(6);
    for (const int32_t position : {rows[0], rows[1], rows[0]}) ASSERT_EQ(adjust->AddLine(position), 1);
    EXPECT_EQ(adjust->PendingCount(), 2);
    EXPECT_EQ(adjust->Apply(), 1);
    rows = rowStarts();
    ASSERT_EQ(rows.size(), 2u);
    for (const int32_t position : rows) EXPECT_EQ(CKeisenLineGrid::ItemCountAt(*Body(), position), 12);
}

}  // namespace
}  // namespace vlk::testing
