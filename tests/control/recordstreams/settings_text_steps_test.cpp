// The stored texts and the settings stream joined to the serializer over real documents: the page
// setup and the footnote settings of an empty document go through a memory storage into
// another, and a read that fails leaves the document as it was. The other tables' steps are
// the quiet ones of the serializer fixture.
#include "control/recordstreams/settings_text_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "control/core/shell/side_data_store.h"
#include "control/document/document_settings_model.h"
#include "control/document/record_tables_document.h"
#include "control/links/footnote_manager.h"
#include "control/links/page_index_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/text_layout_style.h"
#include "tests/control/recordstreams/record_serializer_fixture.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using record_serializer_test::QuietSteps;
using record_serializer_test::StoredRecord;

// The quiet steps are filled in first and Bind then overwrites the ones under test. In the other
// order the quiet set would replace what Bind had put in.
RecordSerializerSteps SettingsTextStepsOf(CSettingsTextSteps& text) {
    RecordSerializerSteps steps = QuietSteps();
    text.Bind(steps);
    return steps;
}

// The lambda holds the model by reference and asks for its frame table at each call, so the model
// has to outlive every serializer built from this document.
RecordSerializerDocument SettingsTextFramesOf(CDocumentModel& model) {
    RecordSerializerDocument document;
    document.frames = [&model] { return model.GetFrameTable(); };
    return document;
}

// One main pass over a document, composed as the document model composes it.
struct SettingsTextPass {
    // Everything is wired up in the constructor: the serializer is told the kind, format and
    // direction of the pass together with the storage, and only then is the text object attached
    // to it. A test can go straight to PrepareSave, ReadAll or ReadStyleRecords.
    SettingsTextPass(CDocumentModel& model, plat::IStorage* storage, int32_t formatCode, bool saving,
                     int32_t flagsCode = 0)
        : settingsModel(model, saving),
          text(settingsModel, RecordTablesDocumentOf(model, settingsModel)),
          serializer(SettingsTextFramesOf(model), SettingsTextStepsOf(text)) {
        RecordPass pass;
        pass.kind = record_pass_kind::kMain;
        pass.formatCode = formatCode;
        pass.flagsCode = flagsCode;
        pass.saving = saving;
        serializer.Setup(pass, storage);
        text.Attach(serializer);
    }

    // Members are built in the order they are declared, whatever the initializer list says. The
    // text object takes a reference to the settings model, and the serializer takes steps that the
    // text object has already bound, so moving one of these three lines would use an object before
    // it is constructed.
    CDocumentSettingsModel settingsModel;
    CSettingsTextSteps text;
    CRecordSerializer serializer;
};

class SettingsTextStepsTest : public record_serializer_test::SerializerFixture {
protected:
    // The source's page setup, footnote format and side notes.
    void SetUpSource() {
        // A failed ASSERT in this helper returns from the helper only; the calling test goes on
        // with a source that is only partly set up.
        CLayoutStyleSheet& sheet = *source_.Model().GetStyleSheet();
        CDocPageLayout layout{};
        // The whole current layout is copied before two margins change, so the other fields, such
        // as the paper width compared after the load, keep the source's values.
        CopyDocPageLayout(layout, sheet.DocPageLayout());
        layout.LeftMargin = 3000;
        layout.TopMargin = 2500;
        ASSERT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        // The format is set through index 0 here, while the tests read it through index 1 after a
        // load. The page index file name below goes the other way, set through 1 and read through
        // 0.
        ASSERT_EQ(source_.Model().GetFootnoteSettings(0)->SetFormatString(u"注%1"), 1);
        CSideDataStore& sideData = source_.control.SideData();
        ASSERT_TRUE(sideData.CreateOrClear(CSideDataStore::kCellData));
        ASSERT_TRUE(sideData.Append(kCellData));
        sideData.Close();
        source_.Model().GetPageIndexLinks(1)->SetFileName(u"索引.txt");
    }

    // The pass is local, so it is destroyed before a test looks at the storage. The storage
    // belongs to the fixture, and a second Save in the same test writes into it again.
    void Save(int32_t formatCode) {
        SettingsTextPass pass(source_.Model(), storage_.Get(), formatCode, true);
        ASSERT_EQ(pass.serializer.PrepareSave(), 1);
        ASSERT_EQ(pass.serializer.WriteAll(), 1);
    }

    std::vector<uint16_t> SettingsTags() const {
        std::vector<uint16_t> tags;
        for (const StoredRecord& record : Records(record_stream_kind::kSettings)) tags.push_back(record.tag);
        return tags;
    }

    static constexpr std::array<uint8_t, 3> kCellData{7, 8, 9};
    test::TestDocument source_;
    test::TestDocument target_;
};

// Each round saves the same source in one format and loads it into a document made for that round,
// so the second round cannot pass on values the first one loaded.
TEST_F(SettingsTextStepsTest, PageSetupAndFootnoteSettingsOfAnEmptyDocumentTravelIntoAnother) {
    SetUpSource();
    for (const int32_t formatCode : {3, 4}) {
        SCOPED_TRACE(formatCode);
        Save(formatCode);
        const std::vector<uint16_t> tags = SettingsTags();
        const auto has = [&tags](uint16_t tag) { return std::ranges::find(tags, tag) != tags.end(); };
        // Comparing with the format checks both directions: the three tags must be absent for
        // format 3 and present for format 4. A failure prints the tag in decimal, so 0x3056 shows
        // as 12374.
        for (const uint16_t tag : {0x3056, 0x305D, 0x3079}) EXPECT_EQ(has(tag), formatCode == 4) << tag;
        EXPECT_FALSE(has(0x3162));
        EXPECT_TRUE(has(0x30A1));
        EXPECT_TRUE(has(0x3101));
        // An empty document leaves no stored text.
        EXPECT_FALSE(HasStream(record_stream_kind::kStoredTextBytes));

        test::TestDocument target;
        SettingsTextPass load(target.Model(), storage_.Get(), formatCode, false);
        ASSERT_EQ(load.serializer.ReadAll(), 1);
        EXPECT_FALSE(load.serializer.Steps().storedTextsHoldText());
        // FootnoteSettingsRead returns a callable, and the second pair of parentheses asks it.
        // This is checked between ReadAll and FinishLoad, when the reading is done but the load is
        // not yet finished.
        EXPECT_TRUE(load.text.FootnoteSettingsRead()());
        ASSERT_EQ(load.serializer.FinishLoad(), 1);

        const CDocPageLayout& layout = target.Model().GetStyleSheet()->DocPageLayout();
        EXPECT_EQ(layout.LeftMargin, 3000);
        EXPECT_EQ(layout.TopMargin, 2500);
        EXPECT_EQ(layout.PaperWidth, source_.Model().GetStyleSheet()->DocPageLayout().PaperWidth);
        EXPECT_EQ(target.Model().GetFootnoteSettings(1)->GetFormatString(), u"注%1");
        CTextLayoutStyle style{};
        uint16_t id = 0;
        // The style is reached by its name and not by a fixed id. SetUpSource never touches it, so
        // the ratio of 50 below is not a value this test put into the source.
        ASSERT_NE(target.Model().GetStyleSheet()->GetTextStyleByName(CLayoutStyleSheet::kFootnoteStyleNames[0], &id,
                                                                     &style),
                  0);
        EXPECT_EQ(style.CharHRatio, 50);
        const auto blob = target.control.SideData().View(CSideDataStore::kCellData);
        ASSERT_TRUE(blob.has_value());
        EXPECT_TRUE(std::ranges::equal(*blob, kCellData));
        EXPECT_EQ(target.Model().GetPageIndexLinks(0)->FileName(), u"索引.txt");
    }
}

TEST_F(SettingsTextStepsTest, AStyleImportTakesThePageSetupAndFormatsButNoStylesOrDocumentState) {
    constexpr int32_t kStyleImport = 3;
    SetUpSource();
    Save(4);
    // A record no reader knows among the others.
    std::vector<StoredRecord> records = Records(record_stream_kind::kSettings);
    // Placed second, the foreign record has a known record before it and others after it, so the
    // read must step over it and carry on. The insertion needs at least one saved record to stand
    // behind.
    records.insert(records.begin() + 1, StoredRecord{0x3FF1, {1, 2, 3}});
    WriteRecords(record_stream_kind::kSettings, records);

    CDocumentModel& model = target_.Model();
    SettingsTextPass load(model, storage_.Get(), 4, false, kStyleImport);
    int registered = 0;
    // The step is replaced once the pass is set up. It counts its calls and returns 1 as a
    // success, so an unwanted registration shows up in the counter and not as a failed read.
    load.serializer.Steps().registerStyles = [&registered] {
        ++registered;
        return 1;
    };
    ASSERT_EQ(load.serializer.ReadStyleRecords(), 1);
    EXPECT_EQ(registered, 0);
    EXPECT_EQ(model.GetStyleSheet()->DocPageLayout().LeftMargin, 3000);
    EXPECT_EQ(model.GetStyleSheet()->DocPageLayout().TopMargin, 2500);
    const CFootnoteManager* footnotes = model.GetFootnoteSettings(1);
    ASSERT_NE(footnotes, nullptr);
    EXPECT_EQ(footnotes->GetFormatString(), u"注%1");
    // The whole document's settings are not part of an import.
    EXPECT_FALSE(target_.control.SideData().View(CSideDataStore::kCellData).has_value());
}

TEST_F(SettingsTextStepsTest, AReadThatFailsAfterTheSettingsStreamLeavesTheDocumentAsItWas) {
    SetUpSource();
    // The full save comes first so that the settings stream is complete and readable; only the
    // document record stream is then written again with six bytes.
    Save(4);
    // A document record stream whose record runs past its end.
    plat::ComPtr<plat::IStream> stream =
        CreateRecordStream(storage_.Get(), RecordStreamId::OfKind(record_stream_kind::kDocumentRecords));
    ASSERT_TRUE(stream);
    ASSERT_EQ(WriteRecordBytes(stream.Get(), std::vector<uint8_t>{0x40, 0, 0, 0, 0xA1, 0x40}), 1);
    stream.Reset();

    CDocumentModel& model = target_.Model();
    // The layout and the format are copied by value before the load, so nothing the load does to
    // the model can change what it is compared with.
    CDocPageLayout before{};
    CopyDocPageLayout(before, model.GetStyleSheet()->DocPageLayout());
    const std::u16string footnoteFormat = model.GetFootnoteSettings(0)->GetFormatString();
    SettingsTextPass load(model, storage_.Get(), 4, false);
    // Any result other than 1 counts as a failure; the exact code is left open. FinishLoad is not
    // called, so the checks below see the document as ReadAll left it.
    EXPECT_NE(load.serializer.ReadAll(), 1);
    EXPECT_EQ(model.GetStyleSheet()->DocPageLayout().LeftMargin, before.LeftMargin);
    EXPECT_EQ(model.GetFootnoteSettings(0)->GetFormatString(), footnoteFormat);
    EXPECT_FALSE(target_.control.SideData().View(CSideDataStore::kCellData).has_value());
}

}  // namespace
}  // namespace vlk
