/*
 * Carries a page layout from one style sheet through a settings stream into another, once for
 * format code 3 and once for 4. FillBlocks gathers the sheet's values into the saving serializer
 * and Write puts them on the stream; Read then fills a second serializer, from which ApplyBlocks
 * sets the values on a fresh sheet. The two sides have their own text stores, fonts and sheets.
 */
#include <gtest/gtest.h>

#include "control/recordstreams/document_settings.h"
#include "control/settingsrecords/header_footer_setting.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/records/record_body_fixture.h"
#include "tests/control/recordstreams/echo_settings_model.h"

namespace vlk {
namespace {

TEST(SettingsBlocks, PageLayoutGoesThroughTheStreamIntoAnotherSheet) {
    for (const int32_t format : {3, 4}) {
        RecordPass pass;
        pass.kind = record_pass_kind::kMain;
        pass.formatCode = format;
        record_test::EchoSettingsModel model;

        CDocTextStores stores{nullptr};
        CFontTable fonts(nullptr);
        CLayoutStyleSheet sheet;
        ASSERT_EQ(sheet.Attach(nullptr, stores, fonts), 1);
        CDocPageLayout layout{};
        // Starting from the sheet's current layout leaves the fields not set below, such as the
        // paper width, at values the sheet already holds.
        CopyDocPageLayout(layout, sheet.DocPageLayout());
        layout.LeftMargin = 3000;
        layout.TopMargin = 2500;
        layout.FootNote = 1;
        layout.Body.FontIds[0] = 1;
        layout.Body.FontIds[2] = 2;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        CDocSerializer saving;
        saving.SetDefaultFonts(int16_t{1}, int16_t{2});
        CDocumentSettings save(saving, pass, model);
        save.SetLinkedRecords(record_test::EmptyFontList());
        const settings_records::PageSettingDocument writing{&stores, {}, &sheet};
        ASSERT_EQ(save.FillBlocks(sheet, &writing), 1) << format;
        // The record of area fonts belongs to format code 4 only; code 3 has to do without it.
        EXPECT_EQ(saving.HasRecord(SettingsRecordKind::kAreaFonts), format == 4);
        record_test::StreamFixture stream;
        ASSERT_EQ(save.Write(stream.Stream()), 1);

        CDocSerializer loading;
        // The loading serializer takes nothing over from the saving one, so the same default fonts
        // are set on it again.
        loading.SetDefaultFonts(int16_t{1}, int16_t{2});
        CDocumentSettings load(loading, pass, model);
        ASSERT_EQ(load.Read(stream.Stream()), 1);
        CDocTextStores readStores{nullptr};
        CFontTable readFonts(nullptr);
        CLayoutStyleSheet readSheet;
        ASSERT_EQ(readSheet.Attach(nullptr, readStores, readFonts), 1);
        const settings_records::PageSettingDocument reading{&readStores, {}, &readSheet};
        ASSERT_EQ(load.ApplyBlocks(readSheet, &reading), 1);
        const CDocPageLayout& read = readSheet.DocPageLayout();
        EXPECT_EQ(read.LeftMargin, 3000);
        EXPECT_EQ(read.TopMargin, 2500);
        // The paper width was not changed, so this shows only that the trip leaves it alone.
        EXPECT_EQ(read.PaperWidth, layout.PaperWidth);
        EXPECT_EQ(read.FootNote, 1);
    }
}

}  // namespace
}  // namespace vlk
