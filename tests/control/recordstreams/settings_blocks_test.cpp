#include <gtest/gtest.h>

#include "control/recordstreams/document_settings.h"
#include "control/settingsrecords/header_footer_setting.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/records/record_body_fixture.h"

namespace vlk {
namespace {

// The model of a document without caret, panes or linked files: only what the blocks need.
class BlocksOnlyModel : public ISettingsStreamModel {
public:
    std::u16string DocumentPath() const override { return {}; }
    bool GetCaretWords(uint16_t&, uint16_t&) override { return false; }
    void SetPendingCaret(uint16_t, uint16_t) override {}
    uint32_t StateFlags() const override { return 0; }
    int32_t ReadPaneRecord(uint16_t, plat::IStream*, uint32_t, bool) override { return 1; }
    int32_t WritePaneRecord(uint16_t, plat::IStream*, uint32_t* length) override {
        *length = 0;
        return 1;
    }
    int32_t ApplySelectListLevels(const SelectListLevels&) override { return 1; }
    CSideDataStore* SideData() override { return nullptr; }
    std::u16string PageIndexFileName() const override { return {}; }
    int32_t SetPageIndexFileName(std::u16string_view) override { return 1; }
    std::optional<MergeSourceSetting> MergeSource() override { return std::nullopt; }
    std::optional<int32_t> MergeRecordForSave() override { return std::nullopt; }
    bool SetMergeSource(std::u16string_view, bool) override { return false; }
    bool SetMergeRecord(int32_t) override { return false; }
};

LinkedSettingsRecords EmptyFontList() {
    LinkedSettingsRecords linked;
    linked.fontList.write = [](plat::IStream*, uint32_t* length) {
        *length = 0;
        return 1;
    };
    return linked;
}

TEST(SettingsBlocks, PageLayoutGoesThroughTheStreamIntoAnotherSheet) {
    for (const int32_t format : {3, 4}) {
        RecordPass pass;
        pass.kind = record_pass_kind::kMain;
        pass.formatCode = format;
        BlocksOnlyModel model;

        CDocTextStores stores{nullptr};
        CFontTable fonts(nullptr);
        CLayoutStyleSheet sheet;
        ASSERT_EQ(sheet.Attach(nullptr, stores, fonts), 1);
        CDocPageLayout layout{};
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
        save.SetLinkedRecords(EmptyFontList());
        const settings_records::PageSettingDocument writing{&stores, {}, &sheet};
        ASSERT_EQ(save.FillBlocks(sheet, &writing), 1) << format;
        EXPECT_EQ(saving.HasRecord(SettingsRecordKind::kAreaFonts), format == 4);
        record_test::StreamFixture stream;
        ASSERT_EQ(save.Write(stream.Stream()), 1);

        CDocSerializer loading;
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
        EXPECT_EQ(read.PaperWidth, layout.PaperWidth);
        EXPECT_EQ(read.FootNote, 1);
    }
}

}  // namespace
}  // namespace vlk
