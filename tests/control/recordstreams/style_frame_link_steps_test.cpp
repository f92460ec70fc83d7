// The style, frame and link tables joined to the serializer: one document saved through the
// drivers into a memory storage and loaded into another, with the steps of the stored texts and
// the settings stream left quiet; the refusals that come before any stream is written.
#include "control/recordstreams/style_frame_link_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/document/document_model.h"
#include "control/document/document_settings_model.h"
#include "control/document/record_frame_layout.h"
#include "control/document/record_tables_document.h"
#include "control/links/footnote_manager.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/recordstreams/document_records.h"
#include "tests/control/recordstreams/record_serializer_fixture.h"
#include "tests/control/styles/style_sheet_fixture.h"

namespace vlk {
namespace {

// A frame whose kind and type are fixed on construction, so that a test can hand it straight to
// RegisterFrame.
class FrameOfKindAndType : public CDocFrame {
public:
    FrameOfKindAndType(uint16_t kind, int16_t type) {
        SetKind(static_cast<int16_t>(kind));
        SetType(type);
    }
};

// One pass of the serializer over a document model with the style, frame and link tables
// joined; the stored texts and the settings stream succeed without touching anything.
struct JoinedPass {
    // The order matters here: Setup comes first, because the tables are built from
    // serializer.Pass(), and the binding comes last, because it needs the serializer, the tables
    // and the settings model together.
    JoinedPass(CDocumentModel& model, plat::IStorage* storage, bool saving, int32_t formatCode)
        : settingsModel(model, saving), serializer(DocumentOf(model), record_serializer_test::QuietSteps()) {
        RecordPass pass;
        pass.kind = record_pass_kind::kMain;
        pass.formatCode = formatCode;
        pass.saving = saving;
        serializer.Setup(pass, storage);
        tables = std::make_unique<StyleFrameLinkTables>(serializer.Pass());
        BindStyleFrameLinkSteps(serializer, *tables, RecordTablesDocumentOf(model, settingsModel), {});
    }

    // The lambdas hold the model by reference, so it must outlive the serializer. Frames, notes
    // and named ranges are looked up at each call, whereas the layout manager and the style sheet
    // are fetched once, when this function runs.
    static RecordSerializerDocument DocumentOf(CDocumentModel& model) {
        RecordSerializerDocument document;
        document.frames = [&model] { return model.GetFrameTable(); };
        document.notes = [&model](bool create) { return model.GetNoteTable(create ? 1 : 0); };
        document.namedRanges = [&model](bool create) { return model.GetNamedRangeTable(create ? 1 : 0); };
        document.frameLayout = FrameLayoutLookupOf(model.GetLayoutManager());
        document.specialTextStyle = SpecialTextStyleOf(model.GetStyleSheet());
        return document;
    }

    // The save's steps in the order of the document's save.
    int32_t Save() {
        // Each step runs only if the one before gave 1, and the first other code is what the
        // caller gets. A refusal in the steps before WriteAll therefore leaves the storage without
        // streams.
        int32_t saved = serializer.PrepareSave();
        if (saved == 1) saved = serializer.CheckFramesForSave();
        if (saved == 1) saved = serializer.Steps().finishFrameRecords();
        if (saved == 1) saved = serializer.WriteAll();
        return saved;
    }
    int32_t Load() {
        // FinishLoad runs only after a complete read; a failed read returns its own code.
        const int32_t read = serializer.ReadAll();
        return read == 1 ? serializer.FinishLoad() : read;
    }

    CDocumentSettingsModel settingsModel;
    CRecordSerializer serializer;
    std::unique_ptr<StyleFrameLinkTables> tables;
};

class StyleFrameLinkStepsTest : public style_test::StyleSheetTest {
protected:
    // EXPECT is used because a fatal ASSERT returns from its function and so cannot stand in a
    // constructor. The helpers below that return a value have the same limit.
    StyleFrameLinkStepsTest() { EXPECT_FALSE(plat::Failed(plat::CreateMemoryStorage(storage_.Out()))); }

    CDocumentModel& Source() { return document->Model(); }
    void AddPage(const std::u16string& name, int32_t topMargin) {
        CPageLayoutStyle style = style_test::PageStyle(Stores(), topMargin);
        uint16_t id = 0;
        ASSERT_EQ(Sheet().AddPageStyle(style, name, &id, CLayoutStyleSheet::kAnyStyleId), 0);
    }
    std::vector<std::u16string> StreamNames() const {
        std::vector<plat::StatStg> elements;
        EXPECT_FALSE(plat::Failed(storage_->EnumElements(&elements)));
        std::vector<std::u16string> names;
        for (const plat::StatStg& element : elements) names.push_back(element.name);
        return names;
    }
    std::vector<uint16_t> DocumentRecordTags() const {
        std::vector<uint16_t> tags;
        EXPECT_EQ(ReadStreamOfKind(storage_.Get(), record_stream_kind::kDocumentRecords,
                                   [&](plat::IStream* stream) {
                                       // The callback notes the tag and returns 0 without touching
                                       // the body, and the walk must still reach the end of the
                                       // list and give 1.
                                       return ReadRecordList(stream, [&](plat::IStream*, uint16_t tag, uint32_t) {
                                           tags.push_back(tag);
                                           return 0;
                                       });
                                   }),
                  1);
        return tags;
    }

    plat::ComPtr<plat::IStorage> storage_;
};

TEST_F(StyleFrameLinkStepsTest, PageAndTextStylesOfAnEmptyDocumentComeBackInAnother) {
    // This name contains an ideographic space and the next an ordinary one; both must be found
    // again under exactly the same spelling.
    AddPage(u"B5\u3000縦", 3000);
    AddPage(u"A4 横", 2500);
    CTextLayoutStyle heading = style_test::TextStyle(2);
    heading.IndentMode = 0;
    uint16_t headingId = 0;
    ASSERT_EQ(Sheet().AddTextStyle(heading, u"見出し", &headingId, CLayoutStyleSheet::kAnyStyleId), 0);

    JoinedPass save(Source(), storage_.Get(), true, 4);
    ASSERT_EQ(save.Save(), 1);
    const std::vector<uint16_t> tags = DocumentRecordTags();
    // Only the first two tags are compared: page styles must come before text styles, while later
    // records are left open.
    EXPECT_EQ(std::vector<uint16_t>(tags.begin(), tags.begin() + 2),
              (std::vector<uint16_t>{document_record_tag::kPageStyles, document_record_tag::kTextStyles}));

    // The second document never had these styles added, so finding them by name shows that they
    // came through the storage.
    test::TestDocument target;
    JoinedPass load(target.Model(), storage_.Get(), false, 4);
    ASSERT_EQ(load.Load(), 1);
    CLayoutStyleSheet& sheet = *target.Model().GetStyleSheet();
    uint16_t id = 0;
    CPageLayoutStyle page{};
    ASSERT_NE(sheet.GetPageStyleByName(u"B5\u3000縦", &id, &page), 0);
    EXPECT_EQ(page.TopMargin, 3000);
    ASSERT_NE(sheet.GetPageStyleByName(u"A4 横", &id, &page), 0);
    EXPECT_EQ(page.TopMargin, 2500);
    CTextLayoutStyle text{};
    ASSERT_NE(sheet.GetTextStyleByName(u"見出し", &id, &text), 0);
    EXPECT_EQ(text.IndentHead, 2);
}

TEST_F(StyleFrameLinkStepsTest, WhatTheFormatCannotKeepStopsTheSaveBeforeAnyStreamIsWritten) {
    {
        SCOPED_TRACE("seventeen page styles");
        // The names run from "page a" to "page q", all different, so the refusal comes from the
        // number of styles and not from a name clash.
        for (char16_t i = 0; i < 17; ++i) AddPage(std::u16string(u"page ") + static_cast<char16_t>(u'a' + i), 2000);
        JoinedPass save(Source(), storage_.Get(), true, 4);
        EXPECT_EQ(save.Save(), -187);
        // The three blocks share one storage, so each of these checks also depends on the earlier
        // blocks having written nothing.
        EXPECT_TRUE(StreamNames().empty());
    }
    {
        SCOPED_TRACE("a layout box in the text");
        // The document is reopened so that the page styles of the block before cannot decide this
        // result.
        Reopen();
        ASSERT_EQ(Source().GetFrameTable()->RegisterFrame(std::make_unique<FrameOfKindAndType>(CDocFrame::kLayoutBox, 0)),
                  0);
        JoinedPass save(Source(), storage_.Get(), true, 4);
        EXPECT_EQ(save.Save(), -164);
        EXPECT_TRUE(StreamNames().empty());
    }
    {
        SCOPED_TRACE("a free layout box the page layout does not place");
        Reopen();
        // The kind is the same as in the block before and only the type changes, from 0 to 1; that
        // alone moves the refusal from -164 to -202.
        ASSERT_EQ(Source().GetFrameTable()->RegisterFrame(std::make_unique<FrameOfKindAndType>(CDocFrame::kLayoutBox, 1)),
                  0);
        JoinedPass save(Source(), storage_.Get(), true, 4);
        EXPECT_EQ(save.Save(), -202);
        EXPECT_TRUE(StreamNames().empty());
    }
}

TEST_F(StyleFrameLinkStepsTest, NumberingMarksAndFootnotesComeBackInAnotherDocument) {
    // Only id and level are filled in. The loaded chain is walked through its next members below
    // and must give the levels in this order.
    std::vector<NumberingLink> marks(3);
    for (int16_t i = 0; i < 3; ++i) {
        marks[static_cast<size_t>(i)].id = i;
        marks[static_cast<size_t>(i)].level = i;
    }
    ASSERT_EQ(Source().GetNumberingSettings(0)->AdoptLinkChain(marks), 1);
    std::vector<FootnoteLink> footnotes(2);
    // The ids run against the positions, 1 before 0. Finding the numbered note first and the fixed
    // one second after the load thus shows that the order of the chain survives, not the order of
    // the ids.
    footnotes[0].id = 1;
    footnotes[0].numbered = 1;
    footnotes[1].id = 0;
    footnotes[1].fixed = 1;
    footnotes[1].fixedNumber = 7;
    ASSERT_EQ(Source().GetFootnoteSettings(0)->AdoptLinkChain(footnotes), 1);

    // This round trip uses format code 3 where the page-style test uses 4. No page style was
    // added, and the tags below accordingly hold no page-style record.
    JoinedPass save(Source(), storage_.Get(), true, 3);
    ASSERT_EQ(save.Save(), 1);
    // The link records with nothing to write (references, page references) leave no trace.
    EXPECT_EQ(DocumentRecordTags(), (std::vector<uint16_t>{document_record_tag::kTextStyles,
                                                           document_record_tag::kFootnoteLinks,
                                                           document_record_tag::kNumberingLinks}));

    test::TestDocument target;
    JoinedPass load(target.Model(), storage_.Get(), false, 3);
    // The read leaves the document's managers alone: a load that stops after it changes nothing.
    ASSERT_EQ(load.serializer.ReadAll(), 1);
    const CNumberingSettings* untouched = target.Model().GetNumberingSettings(1);
    // A missing manager and an empty one both count as untouched.
    EXPECT_TRUE(untouched == nullptr || untouched->GetCount() == 0);
    const CFootnoteManager* noFootnotes = target.Model().GetFootnoteSettings(1);
    EXPECT_TRUE(noFootnotes == nullptr || noFootnotes->GetCount() == 0);
    ASSERT_EQ(load.serializer.FinishLoad(), 1);
    CNumberingSettings& numbering = *target.Model().GetNumberingSettings(0);
    std::vector<int16_t> levels;
    // The walk ends at a negative id. The limit of five keeps a chain that runs in a circle from
    // looping forever: it would stop with five levels and fail the comparison with {0, 1, 2}.
    for (int16_t id = numbering.GetFirst(); id >= 0 && levels.size() < 5;) {
        NumberingLink link;
        ASSERT_EQ(numbering.ReadLink(id, link), 1);
        levels.push_back(link.level);
        id = link.next;
    }
    EXPECT_EQ(levels, (std::vector<int16_t>{0, 1, 2}));
    const CFootnoteManager& loaded = *target.Model().GetFootnoteSettings(0);
    // The count is asserted first, so that first.next can be followed to a second link.
    ASSERT_EQ(loaded.GetCount(), 2);
    FootnoteLink last;
    FootnoteLink first;
    ASSERT_EQ(loaded.ReadLink(loaded.GetFirst(), first), 1);
    ASSERT_EQ(loaded.ReadLink(first.next, last), 1);
    EXPECT_EQ(first.numbered, 1);
    EXPECT_EQ(last.fixed, 1);
    EXPECT_EQ(last.fixedNumber, 7);
}

TEST_F(StyleFrameLinkStepsTest, ASpecialStyleIndexFindsOrMakesItsRankedStyle) {
    JoinedPass load(Source(), storage_.Get(), false, 4);
    // The style must be absent at the start; otherwise the lookup below could succeed without
    // making anything.
    ASSERT_EQ(Sheet().FindTextStyleRecord(0xFFF0), nullptr);
    // The index counts down from 0xFFFE: 0xFFFE - 0xFFF0 is 14, and index 14 gives style 0xFFF0,
    // which the sheet holds from then on. Index 0 gives -1.
    EXPECT_EQ(load.serializer.SpecialStyleId(0xFFFE - 0xFFF0), 0xFFF0);
    EXPECT_NE(Sheet().FindTextStyleRecord(0xFFF0), nullptr);
    EXPECT_EQ(load.serializer.SpecialStyleId(0), -1);
    // Here the lookup is called directly, not through the serializer, and it also answers -1 for a
    // value it does not accept.
    EXPECT_EQ(SpecialTextStyleOf(&Sheet())(0xFFDE), -1);
}

}  // namespace
}  // namespace vlk
