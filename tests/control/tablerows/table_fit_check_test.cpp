// The layout's ruled-table fit checks over a document whose body holds a ruled-table row: a
// page layout whose lines are too short for the row refuses the change and leaves the row as
// it is; one the row fits lets it go ahead and re-fits the row to the new characters per line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_model.h"
#include "control/layout/line_records.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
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
    // The first examined line of the row: a table line not flagged as a paragraph's first.
    int32_t ExaminedRowLine() {
        for (int32_t n = 0; n <= BodyArea()->GetLastLineIndex(); ++n) {
            const CALayoutLine* line = BodyArea()->GetLine(n);
            if (line != nullptr && line->Cells != nullptr && !line->Cells->Cells.empty() &&
                (line->Flags & line_flag::kParagraphProperty) == 0)
                return n;
        }
        return -1;
    }
};

TEST_F(TableFitCheckTest, Explore) {
    SetBodyWithRow(u"one\n", {{0, 8, u"abcdefghijkl"}, {8, 16, u"x"}}, true, u"four\n");
    for (int32_t n = 0; n <= BodyArea()->GetLastLineIndex(); ++n) {
        const CALayoutLine* line = BodyArea()->GetLine(n);
        if (line == nullptr) continue;
        printf("line %d start %d flags %x pv %u cells %d\n", n, line->StartPos(), line->Flags, line->ParagraphValue,
               line->Cells ? (int)line->Cells->Cells.size() : -1);
    }
    printf("main %d\n", Manager().CheckMainLines(0, 100));
    printf("doc 4 %d\n", Manager().CheckDocPageLayoutChange(LayoutWithChars(4)));
    printf("doc 8 %d\n", Manager().CheckDocPageLayoutChange(LayoutWithChars(8)));
    printf("doc 12 %d\n", Manager().CheckDocPageLayoutChange(LayoutWithChars(12)));
    printf("count %d\n", CKeisenLineGrid::ItemCountAt(*Body(), 4));
}

}  // namespace
}  // namespace vlk::testing
