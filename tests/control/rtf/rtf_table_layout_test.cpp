// RTF table rows laid out in a document's body: each row's line places the cells' text, so the
// caret can reach every cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "control/areas/body_area_contexts.h"
#include "control/document/document_model.h"
#include "control/layout/area_line_context.h"
#include "control/layout/area_measure_context.h"
#include "control/layout/font_line_measure.h"
#include "control/layout/japanese_break_rules.h"
#include "control/layout/line_row_rules.h"
#include "control/layout/line_table.h"
#include "control/rtf/rtf_import.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "tests/support/memory_stream.h"

namespace vlk {
namespace {

// Rows without rule data: enough for the layout to read the rows' cells.
class NoRuleData final : public ILineRowRules {
public:
    int32_t ReadRowColumns(CTextStore& /*text*/, int32_t /*markerPos*/, int32_t /*rightEdge*/,
                           std::vector<uint16_t>& flags) override {
        // The caller's vector is emptied, so no flags of an earlier row remain, and 0 reports that
        // there are no columns.
        flags.clear();
        return 0;
    }
    int32_t WriteRowColumns(CTextStore& /*text*/, int32_t /*markerPos*/, const std::vector<uint16_t>& /*flags*/) override {
        return kWriteFailed;
    }
    bool AllowsTableEdits() const override { return false; }
    void MoveObjectAnchors(CTextStore& /*text*/, int32_t /*first*/, int32_t /*end*/, int32_t /*target*/,
                           bool /*keepSide2*/) override {}
};

class RtfTableLayout : public ::testing::Test {
protected:
    // bodyOpen and store are declared last because they use the body, which in turn needs the
    // opened model. Members are set up in the order of their declaration, not of this list.
    RtfTableLayout() : bodyOpen(body.Open() == 1), store(*body.GetTextStore()) { EXPECT_TRUE(modelOpen && bodyOpen); }

    // Has to run before RowItemPositions, which relies on the bindings made here. The text is
    // imported before the line table is reset and bound to the store. A failed ASSERT leaves only
    // this function, and the test goes on.
    void Import(std::string_view rtf) {
        ASSERT_EQ(ImportRtf(test_support::MemoryStreamOf(rtf).Get(), store, *model.GetFontTable()), kRtfImported);
        ASSERT_EQ(table.Reset(0), 1);
        table.BindText(&store, body.GetFieldAccess());
        table.BindBuilding(&lineContext, &measure, &rules);
        table.BindRowRules(&rowRules);
    }

    // Builds every line; the text positions of the items of the lines that are table rows.
    std::set<int32_t> RowItemPositions(int32_t& rowLines) {
        std::set<int32_t> positions;
        rowLines = 0;
        // The first line has no line before it, so its start flags are set by hand.
        table.GetLine(0)->Flags |= line_flag::kParagraphStart | line_flag::kBoxStart;
        // The limit of 100 keeps a layout that never reaches the end of the text from looping for
        // ever.
        for (int32_t i = 0; i < 100; ++i) {
            CALayoutLine& line = *table.GetLine(i);
            if (line.StartPos() > table.TextEnd()) break;
            const int32_t next = table.BuildLine(i);
            EXPECT_GT(next, line.StartPos()) << i;
            // A line that doesn't advance would be built again at the same position, so the walk
            // stops after reporting it.
            if (next <= line.StartPos()) break;
            if (line.Cells && !line.Cells->Cells.empty()) {
                ++rowLines;
                // Read before the next line is built, while Fill and ItemArray still describe this
                // one. Items with a negative position stand for no text and are left out.
                for (int32_t k = 0; k < table.Fill.ItemIndex; ++k) {
                    const CALineItem* item = table.ItemArray->RecordOfItem(k);
                    if (item != nullptr && item->Pos >= 0) positions.insert(item->Pos);
                }
            }
            CALayoutLine* following = table.GetOrAppendNextLine(i);
            // The builder doesn't link the lines itself; without this the next line would not know
            // where its text begins.
            following->Segments.front().StartPos = next;
        }
        return positions;
    }

    // The position of the first ordinary character that is unit (the values of items pass).
    int32_t Find(char16_t unit) {
        CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
        for (int32_t pos = 0; pos < cursor.TextLength();) {
            const item_scan::Element element = item_scan::ReadElement(cursor, pos);
            if (element.kind == item_scan::ElementKind::kDamaged) break;
            char16_t found = 0;
            if (element.kind == item_scan::ElementKind::kOrdinary && cursor.At(pos, found) && found == unit) return pos;
            pos += std::max(element.length, 1);
        }
        return -1;
    }

    // The font services and the scopes over them come first, so they are in place while the model
    // opens and are destroyed after everything that follows.
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuringService};
    CDocumentModel model;
    const bool modelOpen = model.Open(nullptr) == 1;
    CBodyAreaContext body{model, AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}};
    CALineTable table{nullptr, nullptr};
    CAreaMeasureContext measureContext{table, body, *model.GetFontTable(), MeasureSettings{}};
    CMeasuringDevice devices;
    CFontLineMeasure measure{measureContext, devices};
    CJapaneseBreakRules rules;
    CAreaLineContext lineContext{body};
    NoRuleData rowRules;
    const bool bodyOpen;
    CTextStore& store;
};

TEST_F(RtfTableLayout, EveryCellsTextHasItsPlaceInTheRowsLine) {
    // The text area is 11906 - 2 * 1701 = 8504 twips wide. The second row starts with an empty
    // cell, so "S" is found only if a cell without text still keeps its place.
    Import("{\\rtf1\\ansi\\paperw11906\\margl1701\\margr1701"
           "\\pard before\\par"
           "\\trowd\\cellx3000\\cellx6000\\pard\\intbl P\\cell QR\\cell\\row"
           "\\trowd\\cellx3000\\cellx6000\\pard\\intbl \\cell S\\cell\\row"
           "\\pard after\\par}");
    // The row's paragraph gives half as many characters per line as its grid has half positions.
    CAttrBlock block(&store);
    int32_t rowStart = -1;
    // Goes back from "P" to the nearest position where a block attaches, which is the start of the
    // row's paragraph settings.
    for (int32_t at = Find(u'P'); at >= 0 && rowStart < 0; --at)
        if (block.Attach(at) == 1) rowStart = at;
    ASSERT_GE(rowStart, 0);
    CParaAttrData data;
    ASSERT_EQ(ReadParaAttrBlock(block, store, data), 1);
    EXPECT_EQ(CParaAttrData::GetSwitch(data.Switches1, CParaAttrData::kLineLengthShift), CParaAttrData::kSwitchOff);
    // 160 / 2 = 80 characters. The line length switch is off, so this value is the paragraph's
    // own.
    EXPECT_EQ(data.LineValue, 80) << "160 half positions over 8504 twips, two for each half-width character";

    int32_t rowLines = 0;
    const std::set<int32_t> positions = RowItemPositions(rowLines);
    // The paragraphs before and after the table also become lines, but they have no cells and
    // don't count.
    EXPECT_EQ(rowLines, 2);
    for (const char16_t unit : std::u16string(u"PQRS")) {
        EXPECT_TRUE(positions.count(Find(unit))) << static_cast<char>(unit);
    }
}

}  // namespace
}  // namespace vlk
