// Cell texts of ruled-line table rows in the export: exported from the document text and placed
// over the spaces of their column, or refused with -160 when wider than the column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/stored_font_map.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "tests/control/styles/font_table_fixture.h"

namespace vlk {
namespace {

// Puts the units with their records into the store and a row "|    |" (a four-column cell between
// two lines) into the stored text, with the context reading the one and writing the other.
void PrepareCellRow(CTextStore& store, StoredTextBuffers& text, CTextExportContext& context, const std::u16string& units,
                    const std::vector<CTextAttrRecord>& records) {
    EXPECT_TRUE(text.Prepare());
    CTextUnitWriter writer;
    EXPECT_TRUE(writer.Attach(&store, -1));
    writer.PutUnits(units, records);
    writer.Detach();
    EXPECT_TRUE(context.Reader().Attach(&store, 0));
    EXPECT_TRUE(context.Writer().Attach(text.bytes.get(), text.words.get()));
    const std::string row = "|    |";
    context.Writer().PutBytesZeroWords(std::span(reinterpret_cast<const uint8_t*>(row.data()), row.size()));
}

class ExportCellTextTest : public ::testing::Test {
protected:
    ExportCellTextTest() {
        const std::u16string units = u"abcdef";
        std::vector<CTextAttrRecord> records(units.size(), CTextAttrRecord::Blank());
        records[0].Pattern = 103;
        PrepareCellRow(store, text, context, units, records);
    }
    std::string Row() {
        context.Writer().Flush();
        std::string bytes(context.Writer().Tell(), '\0');
        context.Writer().ReadBytesAt(0, std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
        return bytes;
    }

    CTextStore store{nullptr, 0, false};
    StoredTextBuffers text;
    CTextExportContext context{StoredTextPass{}, 4, 0};
};

TEST_F(ExportCellTextTest, ASixColumnTextInAFourColumnCellFailsWithTheRowUnchanged) {
    EXPECT_THROW(context.ExportCellText(1, 0, 6, 4, 0), plat::CException);
    EXPECT_EQ(context.Result(), -160);
    EXPECT_EQ(Row(), "|    |");
}

TEST_F(ExportCellTextTest, TextsTakeTheirColumnByAlignmentAndTheCellsAttributes) {
    const CellTextPlacement left = context.ExportCellText(1, 0, 2, 4, 0);
    EXPECT_EQ(Row(), "|ab  |");  // with the trailing space of a text not right aligned
    EXPECT_EQ(left.at, 1u);
    EXPECT_EQ(left.length, 3u);
    context.ApplyCellAttributes(0, left.at, left.length);
    uint32_t word = 0;
    context.Writer().ReadWordsAt(1, std::span(&word, 1));
    EXPECT_EQ(word >> 28, 3u);

    const CellTextPlacement right = context.ExportCellText(3, 4, 5, 2, 2);
    EXPECT_EQ(Row(), "|ab e|");
    EXPECT_EQ(right.at, 4u);
    EXPECT_EQ(context.Result(), 1);
}

class ExportCellFontsTest : public font_test::FontTableTest {
protected:
    // The result of exporting a cell text "ab" whose characters take the face into a row.
    int32_t ExportCellInFace(std::u16string_view face) {
        const int16_t font = Add(face);
        CStoredFontMap fonts(&table, numbering_);
        StoredTextPass pass;
        pass.fonts = &fonts;
        CTextExportContext context(pass, 4, 0);
        CTextStore store{nullptr, 0, false};
        StoredTextBuffers text;
        const std::u16string units = u"ab";
        std::vector<CTextAttrRecord> records(units.size(), CTextAttrRecord::Blank());
        for (CTextAttrRecord& record : records) record.Font = static_cast<uint16_t>(font);
        PrepareCellRow(store, text, context, units, records);
        try {
            static_cast<void>(context.ExportCellText(1, 0, 2, 4, 0));
        } catch (const plat::CException&) {
        }
        return context.Result();
    }

    plat::FontNumbering numbering_{&service_};
};

TEST_F(ExportCellFontsTest, ACellInAFontThatCannotBeStoredStopsTheSave) {
    EXPECT_EQ(ExportCellInFace(u"IPAGothic"), 1);
    EXPECT_EQ(ExportCellInFace(u"NoSuchFace"), -204);
}

}  // namespace
}  // namespace vlk
