// A text holding every linked field kind (footnote, chapter numbering and a reference to it, page
// reference and its mark, index entry, note, named range) copied from one control and pasted into
// another: the target shows the same results and saves the same link streams, a copy with a
// damaged link stream changes nothing, and a second copy pasted after the first gets results of
// its own place.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_reader.h"
#include "control/editing/edit_caret.h"
#include "control/fileio/document_io_flags.h"
#include "control/links/footnote_manager.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/clipboard/transfer_document_streams.h"
#include "tests/control/clipboard/transfer_item_units.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

constexpr uint16_t kNoteKind = 25;
constexpr uint16_t kRangeKind = 69;
constexpr const char16_t* kLinkStreams[] = {u"FootnoteLink", u"NumberingLink", u"NumberingReferenceLink",
                                            u"Note",         u"NamedRange",    u"PageReferenceLink",
                                            u"PageIndexLink"};

ITextDocument& DocumentOf(testing::FixedEngine& engine) {
    return *GetEditRoot(engine.Control())->GetTextStores()->GetTextDocument();
}

// A linked field of the kind at `pos`, its data {low, high}, showing "?" until recomputed.
void InsertLinkedField(testing::FixedEngine& engine, int32_t pos, uint16_t kind, uint16_t low, uint16_t high = 0) {
    CTextFieldAccess fields(engine.Body(), &DocumentOf(engine));
    const std::array<char16_t, 2> data{low, high};
    const char16_t shown = u'?';
    ASSERT_GT(fields.InsertField(pos, kind, CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams, 0xFFFF,
                                 data.data(), 2, 0, CTextFieldAccess::kVisibleParam, 1, &shown, nullptr, nullptr),
              0);
}

// Every field's result recomputed (all on the first page), then the body as it shows.
std::u16string Shown(testing::FixedEngine& engine) {
    CTextStore& body = *engine.Body();
    CTextFieldAccess fields(&body, &DocumentOf(engine));
    for (int32_t pos = 0; fields.NextFieldAt(pos, -1) != 0; ++pos) {
        FieldResultReport report;
        report.page = 1;
        static_cast<void>(fields.UpdateFieldResult(pos, report));
    }
    std::u16string shown;
    for (int32_t pos = 0; pos < body.GetCount() - 1;) {
        if (fields.IsFieldAt(pos)) {
            std::array<char16_t, 64> text{};
            const int32_t n = fields.GetParamText(pos, 0, text.data(), 64, nullptr);
            shown.append(text.data(), static_cast<size_t>(std::max(n, 0)));
            pos = fields.SkipFieldAndParams(pos);
            continue;
        }
        char16_t unit = 0;
        static_cast<void>(body.GetChars(pos, 1, &unit));
        shown.push_back(unit);
        ++pos;
    }
    return shown;
}

// The body of the source: each kind once, inserted back to front so that every field goes in at 0.
void FillSource(testing::FixedEngine& source) {
    ITextDocument& document = DocumentOf(source);
    source.SetBodyText(u"\n");
    CFootnoteManager& footnotes = *document.GetFootnoteSettings(0);
    CNumberingSettings& numbering = *document.GetNumberingSettings(0);
    CPageRefManager& pages = *document.GetPageReferSettings(0);
    CPageIndexManager& index = *document.GetPageIndexLinks(1);
    CNoteTable& notes = *document.GetNoteTable(1);
    CNamedRangeTable& ranges = *document.GetNamedRangeTable(1);

    const uint16_t range = ranges.FindOrAddName(u"範囲", true);
    const uint16_t item = ranges.AddItem(range);
    ASSERT_NE(item, CNamedRangeTable::kFailed);
    // A range's item has a field at either end.
    InsertLinkedField(source, 0, kRangeKind, range, item);
    InsertLinkedField(source, 0, kRangeKind, range, item);
    const int32_t note = notes.AddNote(u"山田");
    ASSERT_GE(note, 0);
    ASSERT_EQ(notes.SetText(note, u"確認"), 1);
    const auto noteUnits = static_cast<uint32_t>(note);
    InsertLinkedField(source, 0, kNoteKind, static_cast<uint16_t>(noteUnits & 0xFFFF), static_cast<uint16_t>(noteUnits >> 16));
    PageIndexEntry entry;
    entry.number = index.NextNumber();
    entry.word = u"索引";
    entry.reading = u"さくいん";
    ASSERT_EQ(index.AddEntry(entry), 1);
    InsertLinkedField(source, 0, CPageIndexManager::kFieldKind, static_cast<uint16_t>(entry.number));
    const int16_t mark = pages.NewLinkId();
    ASSERT_EQ(pages.AddLink(mark, 0), 1);
    InsertLinkedField(source, 0, CPageRefManager::kReferenceKind, static_cast<uint16_t>(mark));
    InsertLinkedField(source, 0, CPageRefManager::kAnchorKind, static_cast<uint16_t>(mark));
    const int16_t chapter = numbering.AllocLinkId();
    ASSERT_EQ(numbering.CreateLink(0, -1, chapter), 1);
    const int16_t reference = numbering.AllocReferenceId();
    ASSERT_EQ(numbering.CreateReference(reference, chapter), 1);
    InsertLinkedField(source, 0, CNumberingSettings::kReferenceKind, static_cast<uint16_t>(reference));
    const int16_t footnote = footnotes.AllocLinkId();
    ASSERT_EQ(footnotes.CreateLink(footnote, 0, 0, 0), 1);
    InsertLinkedField(source, 0, CFootnoteManager::kMarkKind, static_cast<uint16_t>(footnote));
    InsertLinkedField(source, 0, CNumberingSettings::kNumberingKind, static_cast<uint16_t>(chapter));
    CTextStore* notesText = nullptr;
    ASSERT_TRUE(GetEditRoot(source.Control())->GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, notesText));
    const std::u16string noteEntry = test::FootnoteAnchor(static_cast<char16_t>(footnote)) + u"脚注";
    ASSERT_EQ(notesText->InsertChars(0, static_cast<int32_t>(noteEntry.size()), noteEntry.data()),
              static_cast<int32_t>(noteEntry.size()));
}

plat::ComPtr<plat::IStorage> Saved(testing::FixedEngine& engine) {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    EXPECT_EQ(engine.Control().SaveToStorage(storage.Get(), document_io::kCurrentNamed, document_io::kWholeDocument, true), 1);
    return storage;
}

std::vector<uint8_t> StreamBytes(plat::IStorage* storage, const char16_t* name) {
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(storage->OpenStream(name, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) return {};
    std::vector<uint8_t> bytes(1 << 16);
    uint32_t read = 0;
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), plat::S_OK);
    bytes.resize(read);
    return bytes;
}

TEST(PastedLinkTablesTest, EveryKindPastedIntoAnotherControlSavesTheSameStreamsAndRecomputes) {
    testing::FixedEngine source;
    ASSERT_EQ(source.Create(), 1);
    FillSource(source);
    const std::u16string shown = Shown(source);
    EXPECT_EQ(shown.substr(0, 8), u"第１章*1第１章");  // chapter, footnote, reference to the chapter
    EXPECT_NE(shown.find(u"参照"), std::u16string::npos);

    CTransferContent content;
    CTransferOp copy(GetEditRoot(source.Control()));
    ASSERT_EQ(copy.TransferRange({0, 0, 0, source.Body()->GetCount() - 2}, CTransferOp::kRequestCopy, &content),
              transfer_code::kOk);

    testing::FixedEngine target;
    ASSERT_EQ(target.Create(), 1);
    target.SetBodyText(u"\n");
    ASSERT_EQ(PasteTransferDocument(GetEditRoot(target.Control()), content.document), transfer_code::kOk);
    EXPECT_EQ(Shown(target), shown);

    plat::ComPtr<plat::IStorage> sourceFile = Saved(source);
    plat::ComPtr<plat::IStorage> targetFile = Saved(target);
    for (const char16_t* name : kLinkStreams) {
        const std::vector<uint8_t> bytes = StreamBytes(sourceFile.Get(), name);
        const std::string label(name, name + std::char_traits<char16_t>::length(name));
        EXPECT_FALSE(bytes.empty()) << label;
        EXPECT_EQ(StreamBytes(targetFile.Get(), name), bytes) << label;
    }

    // A copy with one damaged link stream is refused whole: the tables merged before the damaged
    // one are taken back too, and the target saves as before.
    const int32_t end = target.Body()->GetCount() - 2;
    ASSERT_GE(GetEditRoot(target.Control())->GetCaret().MoveToCharIndex(end, 0, 0), 0);
    for (const char16_t* name : kLinkStreams) {
        const std::string label(name, name + std::char_traits<char16_t>::length(name));
        EXPECT_EQ(PasteTransferDocument(GetEditRoot(target.Control()), test::WithStream(content.document, name, {0, 1, 0})),
                  transfer_code::kBadData)
            << label;
        EXPECT_EQ(Shown(target), shown) << label;
        plat::ComPtr<plat::IStorage> after = Saved(target);
        for (const char16_t* other : kLinkStreams) {
            EXPECT_EQ(StreamBytes(after.Get(), other), StreamBytes(targetFile.Get(), other)) << label;
        }
    }

    // A second copy after the first: the numbering and footnote continue, its reference follows
    // its own chapter.
    ASSERT_EQ(PasteTransferDocument(GetEditRoot(target.Control()), content.document), transfer_code::kOk);
    const std::u16string twice = Shown(target);
    ASSERT_EQ(twice.substr(0, shown.size() - 1), shown.substr(0, shown.size() - 1));
    EXPECT_EQ(twice.substr(shown.size() - 1, 5), u"第２章*2");
    EXPECT_NE(twice.find(u"第２章", shown.size() + 4), std::u16string::npos);  // the second reference
}

}  // namespace
}  // namespace vlk
