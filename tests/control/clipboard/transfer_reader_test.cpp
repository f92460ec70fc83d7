#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/paste_property.h"
#include "control/clipboard/paste_text.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_copy.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/clipboard/transfer_reader.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/editing/text_pos.h"
#include "control/fileio/format_codes.h"
#include "control/links/footnote_manager.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/font_table.h"
#include "control/styles/grouping_file_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/attr_block_ids.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "platform/storage/memory_storage.h"
#include "platform/transfer/ole_data_source.h"
#include "platform/transfer/stg_medium.h"
#include "tests/control/clipboard/transfer_document_streams.h"
#include "tests/control/clipboard/transfer_item_units.h"
#include "tests/control/styles/font_table_fixture.h"
#include "tests/control/styles/style_sheet_fixture.h"
#include "tests/support/fixed_engine.h"

namespace vlk {
namespace {

namespace code = transfer_code;

using test::FootnoteAnchor;
using test::FootnoteReference;

std::u16string UnitsOf(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount() - 1), u'\0');
    EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, units.data()), store.GetCount() - 1);
    return units;
}

class TransferReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(source.Create(), 1);
        ASSERT_EQ(target.Create(), 1);
    }

    static CEditPublic& Root(testing::FixedEngine& engine) { return *GetEditRoot(engine.Control()); }
    static CTextStore& Footnotes(testing::FixedEngine& engine) {
        CTextStore* notes = nullptr;
        EXPECT_TRUE(Root(engine).GetTextStores()->GetStore(CDocTextStores::kFootnoteStoreId, notes));
        return *notes;
    }
    static CFontTable& Fonts(testing::FixedEngine& engine) {
        return *Root(engine).GetTextStores()->GetTextDocument()->GetFontTable();
    }
    static CLayoutStyleSheet& Styles(testing::FixedEngine& engine) {
        return *Root(engine).GetTextStores()->GetTextDocument()->GetStyleSheet();
    }
    static void AddFootnotes(testing::FixedEngine& engine, const std::u16string& entries) {
        CTextStore& notes = Footnotes(engine);
        ASSERT_EQ(notes.InsertChars(0, static_cast<int32_t>(entries.size()), entries.data()),
                  static_cast<int32_t>(entries.size()));
    }
    static void PlaceCaret(testing::FixedEngine& engine, int32_t index) {
        ASSERT_GE(Root(engine).GetCaret().MoveToCharIndex(index, 0, 0), 0);
        ASSERT_EQ(Root(engine).GetCaret().GetCharIndex(), index);
    }
    CTransferContent Copy(int32_t type, int32_t start, int32_t end) {
        CTransferContent content;
        CTransferOp operation(&Root(source));
        EXPECT_EQ(operation.TransferRange({type, 0, start, end}, CTransferOp::kRequestCopy, &content), code::kOk);
        return content;
    }

    testing::FixedEngine source;
    testing::FixedEngine target;
};

CPageRefManager& PageReferences(testing::FixedEngine& engine) {
    return *GetEditRoot(engine.Control())->GetTextStores()->GetTextDocument()->GetPageReferSettings(0);
}

CNumberingSettings& Numberings(testing::FixedEngine& engine) {
    return *GetEditRoot(engine.Control())->GetTextStores()->GetTextDocument()->GetNumberingSettings(0);
}

CFootnoteManager& FootnoteLinks(testing::FixedEngine& engine) {
    return *GetEditRoot(engine.Control())->GetTextStores()->GetTextDocument()->GetFootnoteSettings(0);
}

// The id a linked field of the kind holds, at its nth place in the body.
uint16_t LinkIdAt(testing::FixedEngine& engine, uint16_t kind, size_t nth) {
    CTextStore& body = *engine.Body();
    CFieldItem field(&body);
    int32_t pos = 0;
    for (size_t i = 0;; ++i, pos = field.Position() + field.ItemLength()) {
        EXPECT_NE(field.FindNextOfKind(pos, -1, kind, 1), 0) << kind << " " << nth;
        if (i == nth) break;
    }
    char16_t id = 0;
    EXPECT_EQ(field.ReadData(0, 1, &id, nullptr), 1);
    return id;
}

// A page reference copied with its anchor travels with its link: every pasted copy gets a link
// of its own in the target, anchor and reference sharing it. A reference copied without its
// anchor gets no link in another control, nor in its own while its old link is whole. Undo takes
// the pasted links back with the text.
TEST_F(TransferReaderTest, PageReferencesGetLinksOfTheirOwn) {
    constexpr uint16_t kAnchor = CPageRefManager::kAnchorKind;
    constexpr uint16_t kReference = CPageRefManager::kReferenceKind;
    CPageRefManager& sourceLinks = PageReferences(source);
    const int16_t id = sourceLinks.NewLinkId();
    ASSERT_EQ(sourceLinks.AddLink(id, 0), 1);
    const std::u16string reference = test::Field(kReference, 0, {static_cast<char16_t>(id)});
    const std::u16string pair = u"a" + reference + u"b" + test::Field(kAnchor, 0, {static_cast<char16_t>(id)});
    source.SetBodyText(pair + u"\nc");
    const CTransferContent whole = Copy(0, 0, static_cast<int32_t>(pair.size()));
    const CTransferContent referenceOnly = Copy(0, 1, 1 + static_cast<int32_t>(reference.size()));

    CPageRefManager& targetLinks = PageReferences(target);
    const int16_t taken = targetLinks.NewLinkId();  // the target's first id is in use
    ASSERT_EQ(targetLinks.AddLink(taken, 0), 1);
    target.SetBodyText(u"XY");
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), whole.document, 2), code::kOk);
    EXPECT_EQ(targetLinks.GetCount(), 3);
    const uint16_t first = LinkIdAt(target, kReference, 0);
    const uint16_t second = LinkIdAt(target, kReference, 1);
    EXPECT_NE(first, static_cast<uint16_t>(taken));
    EXPECT_NE(second, static_cast<uint16_t>(taken));
    EXPECT_NE(first, second);
    EXPECT_EQ(LinkIdAt(target, kAnchor, 0), first);
    EXPECT_EQ(LinkIdAt(target, kAnchor, 1), second);
    PageRefLink link;
    ASSERT_TRUE(targetLinks.ReadLink(static_cast<int16_t>(first), link));
    EXPECT_EQ(link.paired, 1);

    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");
    EXPECT_EQ(targetLinks.GetCount(), 1);

    PlaceCaret(target, 0);
    ASSERT_EQ(PasteTransferDocument(&Root(target), referenceOnly.document), code::kOk);
    EXPECT_EQ(LinkIdAt(target, kReference, 0), CPageRefManager::kNoLink);
    EXPECT_EQ(targetLinks.GetCount(), 1);
    PlaceCaret(source, 0);
    ASSERT_EQ(PasteTransferDocument(&Root(source), referenceOnly.document), code::kOk);
    EXPECT_EQ(LinkIdAt(source, kReference, 0), CPageRefManager::kNoLink);
    EXPECT_EQ(LinkIdAt(source, kReference, 1), static_cast<uint16_t>(id));
    EXPECT_EQ(sourceLinks.GetCount(), 1);
}

// A page reference and its anchor pasted into the text of a box placed after the first page: the
// anchor stands on the box's page at once, not on the page it was copied from, and again when
// the paste is undone and redone.
TEST_F(TransferReaderTest, AnAnchorPastedIntoABoxsTextTakesTheBoxsPage) {
    constexpr uint16_t kAnchor = CPageRefManager::kAnchorKind;
    constexpr uint16_t kReference = CPageRefManager::kReferenceKind;
    constexpr uint32_t kLinked = CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams;
    CPageRefManager& sourceLinks = PageReferences(source);
    const int16_t id = sourceLinks.NewLinkId();
    ASSERT_EQ(sourceLinks.AddLink(id, 0), 1);
    const auto link = static_cast<char16_t>(id);
    const std::u16string pair = u"a" + test::Field(kReference, kLinked, {link}) + test::Param(u"P.1参照") + u"b" +
                                test::Field(kAnchor, kLinked, {link}) + test::Param(u" ", 0);
    source.SetBodyText(pair + u"\nc");
    const CTransferContent whole = Copy(0, 0, static_cast<int32_t>(pair.size()));

    std::u16string paragraphs;
    for (int32_t n = 0; n < 200; ++n) paragraphs += u"あいうえおかきくけこさしすせそたちつてと\n";
    target.SetBodyText(paragraphs);
    CDocumentModel& model = *GetDocumentModel(target.Control());
    uint16_t store = 0;
    CTextStore* boxText = nullptr;
    ASSERT_TRUE(model.GetTextStores()->CreateStore(0, store, boxText));
    const std::u16string own = u"枠の文";
    ASSERT_EQ(boxText->InsertChars(0, static_cast<int32_t>(own.size()), own.data()), static_cast<int32_t>(own.size()));
    CDocFrameTable& frames = *model.GetFrameTable();
    const int32_t frame = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(store));
    ASSERT_GE(frame, 0);
    frames.SetType(frame, 1);
    frames.SetSize(frame, 3000, 2000);
    CEditParaCursor cursor(Root(target).GetLayoutState());
    ASSERT_NE(cursor.SelectText(CDocTextStores::kBodyStoreId), 0);
    ASSERT_GT(cursor.InsertFrameAnchor(150 * 21, frame, false, true), 0);
    CALayoutManager& layout = *model.GetLayoutManager();
    ASSERT_EQ(layout.ResetLayout(0), 1);
    ASSERT_EQ(layout.LayoutAll(), 1);
    Root(target).SyncViewState();
    const int32_t page = layout.GetFramePage(frame);
    ASSERT_GE(page, 1) << "the box stands after the first page";

    ASSERT_EQ(Root(target).GetCaret().SwitchText(store), 1);
    target.Control().GetUndoJournal()->StoreUndoStep();
    ASSERT_EQ(PasteTransferDocument(&Root(target), whole.document), code::kOk);
    const std::vector<int16_t> pasted = PageReferences(target).LinkIds();
    ASSERT_EQ(pasted.size(), 1U);
    PageRefLink entry;
    ASSERT_TRUE(PageReferences(target).ReadLink(pasted.front(), entry));
    EXPECT_EQ(entry.page, page + 1);

    // Undone, the pasted pair and its link go; redone, the anchor is back in the box's text on
    // the box's page before any pass of the pagination.
    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_TRUE(PageReferences(target).LinkIds().empty());
    ASSERT_EQ(target.Control().GetUndoJournal()->Redo(), 1);
    ASSERT_EQ(PageReferences(target).LinkIds(), pasted);
    ASSERT_TRUE(PageReferences(target).ReadLink(pasted.front(), entry));
    EXPECT_EQ(entry.page, page + 1);
}

// Numbering fields and their references travel with their links: every pasted copy of a
// numbering gets a link of its own in the target (none of the target's ids), a reference copied
// with its numbering refers to the new numbering. A reference copied alone gets no link in another
// control; pasted back into its own, it refers to its old numbering again. Undo takes the pasted
// links back with the text.
TEST_F(TransferReaderTest, NumberingLinksGetLinksOfTheirOwn) {
    constexpr uint16_t kNumbering = CNumberingSettings::kNumberingKind;
    constexpr uint16_t kReference = CNumberingSettings::kReferenceKind;
    CNumberingSettings& sourceLinks = Numberings(source);
    const int16_t chapter = sourceLinks.AllocLinkId();
    ASSERT_EQ(sourceLinks.CreateLink(0, -1, chapter), 1);
    const int16_t referenceId = sourceLinks.AllocReferenceId();
    ASSERT_EQ(sourceLinks.CreateReference(referenceId, chapter), 1);
    const std::u16string numbering = test::Field(kNumbering, 0, {static_cast<char16_t>(chapter)});
    const std::u16string reference = test::Field(kReference, 0, {static_cast<char16_t>(referenceId)});
    source.SetBodyText(numbering + u"a" + reference + u"\nc");
    const auto whole = static_cast<int32_t>(numbering.size() + 1 + reference.size());
    const CTransferContent both = Copy(0, 0, whole);
    const CTransferContent referenceOnly = Copy(0, whole - static_cast<int32_t>(reference.size()), whole);

    CNumberingSettings& targetLinks = Numberings(target);
    const int16_t taken = targetLinks.AllocLinkId();  // the target's first id is in use
    ASSERT_EQ(targetLinks.CreateLink(3, -1, taken), 1);
    target.SetBodyText(u"XY" + test::Field(kNumbering, 0, {static_cast<char16_t>(taken)}));
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), both.document, 2), code::kOk);
    EXPECT_EQ(targetLinks.GetCount(), 3);
    EXPECT_EQ(targetLinks.GetReferenceCount(), 2);
    for (size_t copy = 0; copy < 2; ++copy) {
        const uint16_t pasted = LinkIdAt(target, kNumbering, copy);
        EXPECT_NE(pasted, static_cast<uint16_t>(taken));
        NumberingLink link;
        ASSERT_EQ(targetLinks.ReadLink(static_cast<int16_t>(pasted), link), 1);
        EXPECT_EQ(link.level, 0);
        NumberingReference pastedReference;
        ASSERT_EQ(targetLinks.ReadReference(static_cast<int16_t>(LinkIdAt(target, kReference, copy)), pastedReference), 1);
        EXPECT_EQ(pastedReference.target, static_cast<int16_t>(pasted));
        EXPECT_EQ(pastedReference.resolved, 1);
    }
    EXPECT_NE(LinkIdAt(target, kNumbering, 0), LinkIdAt(target, kNumbering, 1));
    EXPECT_EQ(LinkIdAt(target, kNumbering, 2), static_cast<uint16_t>(taken));

    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(targetLinks.GetCount(), 1);
    EXPECT_EQ(targetLinks.GetReferenceCount(), 0);

    PlaceCaret(target, 0);
    ASSERT_EQ(PasteTransferDocument(&Root(target), referenceOnly.document), code::kOk);
    EXPECT_EQ(LinkIdAt(target, kReference, 0), CPageRefManager::kNoLink);
    EXPECT_EQ(targetLinks.GetReferenceCount(), 0);
    PlaceCaret(source, whole + 1);
    ASSERT_EQ(PasteTransferDocument(&Root(source), referenceOnly.document), code::kOk);
    EXPECT_EQ(LinkIdAt(source, kReference, 0), static_cast<uint16_t>(referenceId));
    const uint16_t back = LinkIdAt(source, kReference, 1);
    EXPECT_NE(back, static_cast<uint16_t>(referenceId));
    NumberingReference again;
    ASSERT_EQ(sourceLinks.ReadReference(static_cast<int16_t>(back), again), 1);
    EXPECT_EQ(again.target, chapter);
    EXPECT_EQ(sourceLinks.GetReferenceCount(), 2);
}

// An index entry, a note and a named range's item travel with their fields: every pasted copy
// gets an entry, a note and an item of its own in the target (the item under the target's name
// of the same name); undo takes them back with the text.
TEST_F(TransferReaderTest, IndexEntriesNotesAndNamedRangesTravel) {
    constexpr uint16_t kEntryKind = CPageIndexManager::kFieldKind;
    constexpr uint16_t kNoteKind = 25;
    constexpr uint16_t kRangeKind = 69;
    ITextDocument& from = *Root(source).GetTextStores()->GetTextDocument();
    CPageIndexManager& index = *from.GetPageIndexLinks(1);
    PageIndexEntry entry;
    entry.number = index.NextNumber();
    entry.word = u"索引";
    ASSERT_EQ(index.AddEntry(entry), 1);
    CNoteTable& notes = *from.GetNoteTable(1);
    const int32_t note = notes.AddNote(u"me");
    ASSERT_GE(note, 0);
    ASSERT_EQ(notes.SetText(note, u"memo"), 1);
    CNamedRangeTable& ranges = *from.GetNamedRangeTable(1);
    const uint16_t name = ranges.FindOrAddName(u"範囲", true);
    const uint16_t item = ranges.AddItem(name);
    ASSERT_NE(item, CNamedRangeTable::kFailed);
    const auto noteUnits = static_cast<uint32_t>(note);
    const std::u16string fields =
        test::Field(kEntryKind, 0, {static_cast<char16_t>(entry.number)}) + u"a" +
        test::Field(kNoteKind, 0, {static_cast<char16_t>(noteUnits & 0xFFFF), static_cast<char16_t>(noteUnits >> 16)}) +
        u"b" + test::Field(kRangeKind, 0, {name, item});
    source.SetBodyText(fields + u"\nc");
    const CTransferContent content = Copy(0, 0, static_cast<int32_t>(fields.size()));

    ITextDocument& to = *Root(target).GetTextStores()->GetTextDocument();
    to.GetNamedRangeTable(1)->FindOrAddName(u"他", true);
    target.SetBodyText(u"XY");
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document, 2), code::kOk);
    CPageIndexManager& targetIndex = *to.GetPageIndexLinks(0);
    EXPECT_EQ(targetIndex.Count(CPageIndexManager::kDocumentList), 2);
    EXPECT_NE(LinkIdAt(target, kEntryKind, 0), LinkIdAt(target, kEntryKind, 1));
    for (size_t copy = 0; copy < 2; ++copy) {
        const PageIndexEntry* pasted = targetIndex.FindEntry(LinkIdAt(target, kEntryKind, copy), CPageIndexManager::kDocumentList);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->word, u"索引");
        const Note* pastedNote = to.GetNoteTable(0)->Find(LinkIdAt(target, kNoteKind, copy));
        ASSERT_NE(pastedNote, nullptr);
        EXPECT_EQ(pastedNote->text, u"memo");
    }
    EXPECT_EQ(to.GetNoteTable(0)->Count(), 2u);
    CNamedRangeTable& targetRanges = *to.GetNamedRangeTable(0);
    const uint16_t targetName = LinkIdAt(target, kRangeKind, 0);
    ASSERT_NE(targetRanges.Find(targetName), nullptr);
    EXPECT_EQ(targetRanges.Find(targetName)->name, u"範囲");
    EXPECT_EQ(LinkIdAt(target, kRangeKind, 1), targetName);

    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");
    EXPECT_EQ(targetIndex.Count(CPageIndexManager::kDocumentList), 0);
    EXPECT_EQ(to.GetNoteTable(0)->Count(), 0u);
}

// The files that copied fields name by id travel with them: a file the target does not hold
// joins its list under an id of its own, one it holds already is named by the target's entry, and
// every field and copy naming one file names one entry. Files no copied field names stay behind;
// undo takes the joined file out with the text.
TEST_F(TransferReaderTest, FilesNamedByFieldsTravelOnce) {
    constexpr uint16_t kFileKind = CGroupingFileTable::kFieldKind;
    CGroupingFileTable& files = *Root(source).GetTextStores()->GetTextDocument()->GetGroupingFileNames(1);
    uint16_t ids[4] = {};
    const char16_t* paths[] = {u"C:\\u1", u"C:\\u2", u"C:\\a", u"C:\\b"};
    for (size_t i = 0; i < 4; ++i) ASSERT_EQ(files.AddFile(paths[i], CGroupingFileTable::kRootId, ids[i], true), 1);
    const char16_t a = ids[2];
    const char16_t b = ids[3];
    const std::u16string fields =
        test::Field(kFileKind, 0, {a}) + u"x" + test::Field(kFileKind, 0, {b}) + test::Field(kFileKind, 0, {a});
    source.SetBodyText(fields + u"\nc");
    const CTransferContent content = Copy(0, 0, static_cast<int32_t>(fields.size()));
    EXPECT_EQ(files.Find(a)->flags, 0);  // the copy leaves no marks

    CGroupingFileTable& targetFiles = *Root(target).GetTextStores()->GetTextDocument()->GetGroupingFileNames(1);
    uint16_t held = 0;
    ASSERT_EQ(targetFiles.AddFile(u"C:\\b", CGroupingFileTable::kRootId, held, true), 1);
    target.SetBodyText(u"XY");
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document, 2), code::kOk);
    EXPECT_EQ(targetFiles.GetCount(), 3u);
    const uint16_t joined = LinkIdAt(target, kFileKind, 0);
    std::u16string path;
    ASSERT_TRUE(targetFiles.GetPathText(joined, path));
    EXPECT_EQ(path, u"C:\\a");
    EXPECT_NE(joined, a);
    EXPECT_EQ(targetFiles.Find(joined)->flags, 0);
    for (const size_t nth : {1u, 4u}) EXPECT_EQ(LinkIdAt(target, kFileKind, nth), held) << nth;
    for (const size_t nth : {2u, 3u, 5u}) EXPECT_EQ(LinkIdAt(target, kFileKind, nth), joined) << nth;

    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");
    EXPECT_EQ(targetFiles.GetCount(), 2u);
    EXPECT_NE(targetFiles.Find(held), nullptr);
}

// A pasted index entry whose field shows its word takes its field's place in the target at
// once, each copy its own.
TEST_F(TransferReaderTest, PastedIndexEntriesTakeTheirPlaces) {
    constexpr uint16_t kEntryKind = CPageIndexManager::kFieldKind;
    ITextDocument& from = *Root(source).GetTextStores()->GetTextDocument();
    CPageIndexManager& index = *from.GetPageIndexLinks(1);
    PageIndexEntry entry;
    entry.number = index.NextNumber();
    entry.word = u"索引";
    ASSERT_EQ(index.AddEntry(entry), 1);
    source.SetBodyText(u"\nc");
    CTextFieldAccess sourceFields(source.Body(), &from);
    const auto data = static_cast<char16_t>(entry.number);
    ASSERT_GT(sourceFields.InsertField(0, kEntryKind, CTextFieldAccess::kComputedResult | CTextFieldAccess::kHasParams,
                                       0xFFFF, &data, 1, 0, CTextFieldAccess::kVisibleParam, 2, entry.word.data(),
                                       nullptr, nullptr),
              0);
    const CTransferContent content = Copy(0, 0, source.Body()->GetCount() - 3);

    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document, 2), code::kOk);
    ITextDocument& to = *Root(target).GetTextStores()->GetTextDocument();
    CPageIndexManager& targetIndex = *to.GetPageIndexLinks(0);
    CTextFieldAccess fields(target.Body(), &to);
    int32_t pos = 0;
    for (size_t copy = 0; copy < 2; ++copy, ++pos) {
        ASSERT_NE(fields.FindFieldOfKind(pos, -1, kEntryKind), 0);
        const PageIndexEntry* pasted = targetIndex.FindEntry(LinkIdAt(target, kEntryKind, copy), CPageIndexManager::kDocumentList);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->pos, pos) << copy;
        EXPECT_EQ(pasted->word, u"索引");
    }
}

// A styled range with a footnote reference, copied from one control, goes in at the other's caret:
// its text, its font (added to the target's table), and the footnote under a fresh id with its
// text before the text of the target's footnote that follows it. Undo takes all of it back in one
// step.
TEST_F(TransferReaderTest, CopiedRangeArrivesWithFontAndFootnote) {
    const std::u16string copied = u"ab\rc" + FootnoteReference(1) + u"d";
    source.SetBodyText(copied + u"\nrest");
    AddFootnotes(source, FootnoteAnchor(1) + u"source note");
    CFontDescription font = font_test::RequestedFont(u"IPAMincho", u"Bold");
    int16_t fontId = CFontTable::kNoFont;
    ASSERT_TRUE(Fonts(source).FindOrAddFont(fontId, font));
    CTextAttrRecord styled = CTextAttrRecord::Blank();
    styled.Font = static_cast<uint16_t>(fontId);
    ASSERT_EQ(source.Body()->SetCharAttrs(0, 1, &styled), 1);
    const CTransferContent content = Copy(0, 0, static_cast<int32_t>(copied.size()));

    target.SetBodyText(u"XY" + FootnoteReference(1));
    AddFootnotes(target, FootnoteAnchor(1) + u"target note");
    const std::u16string bodyBefore = UnitsOf(*target.Body());
    const std::u16string notesBefore = UnitsOf(Footnotes(target));
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 1);

    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);
    // The footnote's new id is a link of the target, not the id its old text keeps.
    const char16_t fresh = LinkIdAt(target, CFootnoteManager::kMarkKind, 0);
    FootnoteLink link;
    EXPECT_EQ(FootnoteLinks(target).ReadLink(static_cast<int16_t>(fresh), link), 1);
    EXPECT_NE(fresh, 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"Xab\nc" + FootnoteReference(fresh) + u"dY" + FootnoteReference(1));
    EXPECT_EQ(UnitsOf(Footnotes(target)), FootnoteAnchor(fresh) + u"source note" + notesBefore);
    EXPECT_EQ(Root(target).GetCaret().GetCharIndex(), 1 + static_cast<int32_t>(copied.size()));
    CTextAttrRecord pasted{};
    ASSERT_EQ(target.Body()->GetCharAttrs(1, 1, &pasted), 1);
    CWString face;
    ASSERT_TRUE(Fonts(target).GetFaceName(static_cast<int16_t>(pasted.Font), face));
    EXPECT_EQ(std::u16string(face.View()), u"IPAMincho");

    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), bodyBefore);
    EXPECT_EQ(UnitsOf(Footnotes(target)), notesBefore);
}

// The four fonts of an attribute block travel with it and name the target's ids for them.
TEST_F(TransferReaderTest, AnAttributeBlockNamesTheTargetsFonts) {
    int16_t gothic = CFontTable::kNoFont;
    int16_t mincho = CFontTable::kNoFont;
    CFontDescription font = font_test::RequestedFont(u"IPAGothic", u"Regular");
    ASSERT_TRUE(Fonts(source).FindOrAddFont(gothic, font));
    font = font_test::RequestedFont(u"IPAMincho", u"Regular");
    ASSERT_TRUE(Fonts(source).FindOrAddFont(mincho, font));
    source.SetBodyText(u"ab");
    CAttrBlock block(source.Body());
    int32_t length = 0;
    ASSERT_EQ(block.Create(0, length), 1);
    const char16_t ids[4] = {static_cast<char16_t>(mincho), static_cast<char16_t>(mincho),
                             static_cast<char16_t>(gothic), 0xFFFF};
    int32_t delta = 0;
    ASSERT_EQ(block.SetValue(kBlockFontsKey, 4, ids, delta), 1);
    const auto copied = static_cast<int32_t>(UnitsOf(*source.Body()).size());
    const CTransferContent content = Copy(0, 0, copied);

    // The target knows another font first, so that the ids differ.
    font = font_test::RequestedFont(u"IPAPGothic", u"Regular");
    int16_t own = CFontTable::kNoFont;
    ASSERT_TRUE(Fonts(target).FindOrAddFont(own, font));
    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);

    std::vector<std::u16string> faces;
    ASSERT_TRUE(VisitBlockFonts(*target.Body(), [&](std::span<int16_t, 4> pasted) {
        for (const int16_t id : pasted) {
            CWString face;
            faces.emplace_back(Fonts(target).GetFaceName(id, face) ? std::u16string(face.View()) : u"-");
        }
    }));
    EXPECT_EQ(faces, (std::vector<std::u16string>{u"IPAMincho", u"IPAMincho", u"IPAGothic", u"-"}));
}

// A character style of the source arrives under the target's id for it: a style of a name and
// record the target has is the target's, another is added. Undo removes the style that came; a
// style of a name the target has with another record refuses the paste.
TEST_F(TransferReaderTest, TextStylesAreMergedByName) {
    uint16_t taken = 0;
    ASSERT_EQ(Styles(target).AddTextStyle(style_test::TextStyle(100), u"first", &taken, CLayoutStyleSheet::kAnyStyleId), 0);
    uint16_t shared = 0;
    ASSERT_EQ(Styles(target).AddTextStyle(style_test::TextStyle(200), u"shared", &shared, CLayoutStyleSheet::kAnyStyleId), 0);
    uint16_t sourceShared = 0;
    ASSERT_EQ(Styles(source).AddTextStyle(style_test::TextStyle(200), u"shared", &sourceShared, CLayoutStyleSheet::kAnyStyleId), 0);
    uint16_t brought = 0;
    ASSERT_EQ(Styles(source).AddTextStyle(style_test::TextStyle(400), u"brought", &brought, CLayoutStyleSheet::kAnyStyleId), 0);
    source.SetBodyText(u"st");
    std::vector<CTextAttrRecord> records(2, CTextAttrRecord::Blank());
    records[0].StyleFormatId = sourceShared;
    records[1].StyleFormatId = brought;
    ASSERT_EQ(source.Body()->SetCharAttrs(0, 2, records.data()), 2);
    const CTransferContent content = Copy(0, 0, 2);

    target.SetBodyText(u"");
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 0);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document), code::kOk);
    ASSERT_EQ(target.Body()->GetCharAttrs(0, 2, records.data()), 2);
    EXPECT_EQ(records[0].StyleFormatId, shared);
    CTextLayoutStyle record{};
    ASSERT_EQ(Styles(target).GetTextStyleById(shared, &record, nullptr), 1);
    EXPECT_EQ(record.IndentHead, 200);
    std::u16string name;
    ASSERT_EQ(Styles(target).GetTextStyleById(records[1].StyleFormatId, &record, &name), 1);
    EXPECT_EQ(name, u"brought");
    EXPECT_EQ(record.IndentHead, 400);

    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"");
    EXPECT_NE(Styles(target).GetTextStyleByName(u"brought", nullptr, nullptr), 1);

    uint16_t clash = 0;
    ASSERT_EQ(Styles(target).AddTextStyle(style_test::TextStyle(500), u"brought", &clash, CLayoutStyleSheet::kAnyStyleId), 0);
    PlaceCaret(target, 0);
    EXPECT_EQ(PasteTransferDocument(&Root(target), content.document), -129);
    EXPECT_EQ(UnitsOf(*target.Body()), u"");
}

// A repeat count of 3 puts three copies in a row, each footnote under its own id.
TEST_F(TransferReaderTest, RepeatedPasteInsertsEveryCopy) {
    source.SetBodyText(u"n" + FootnoteReference(1));
    AddFootnotes(source, FootnoteAnchor(1) + u"x");
    const CTransferContent content = Copy(0, 0, 1 + static_cast<int32_t>(FootnoteReference(1).size()));
    target.SetBodyText(u"Z");
    PlaceCaret(target, 1);
    ASSERT_EQ(PasteTransferDocument(&Root(target), content.document, 3), code::kOk);
    const char16_t ids[] = {LinkIdAt(target, CFootnoteManager::kMarkKind, 0), LinkIdAt(target, CFootnoteManager::kMarkKind, 1),
                            LinkIdAt(target, CFootnoteManager::kMarkKind, 2)};
    EXPECT_EQ(UnitsOf(*target.Body()),
              u"Zn" + FootnoteReference(ids[0]) + u"n" + FootnoteReference(ids[1]) + u"n" + FootnoteReference(ids[2]));
    EXPECT_EQ(FootnoteLinks(target).GetCount(), 3);
    const std::u16string notes = UnitsOf(Footnotes(target));
    for (char16_t id : ids) EXPECT_NE(notes.find(FootnoteAnchor(id) + u"x"), std::u16string::npos) << int(id);
}

// A paste of the clipboard's document object inserts it as many times in a row as the control's
// paste count says, a count below 1 once, all in one undo step.
TEST_F(TransferReaderTest, ClipboardPasteRepeatsByThePasteCount) {
    source.SetBodyText(u"ab\nc");
    ASSERT_EQ(CopyRangesToClipboard(Root(source), std::vector<CTransferRange>{{0, 0, 0, 2}}), code::kOk);
    const struct {
        int32_t times;
        std::u16string body;
    } cases[] = {{3, u"XabababY"}, {1, u"XabY"}, {0, u"XabY"}, {-4, u"XabY"}};
    for (const auto& c : cases) {
        target.SetBodyText(u"XY");
        target.Control().GetUndoJournal()->StoreUndoStep();
        PlaceCaret(target, 1);
        target.Control().SetPasteTimes(c.times);
        ASSERT_EQ(CClipboardCommands().Paste(Root(target)), 0) << c.times;
        EXPECT_EQ(UnitsOf(*target.Body()), c.body) << c.times;
        EXPECT_EQ(Root(target).GetCaret().GetCharIndex(), static_cast<int32_t>(c.body.size()) - 1) << c.times;
        ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1) << c.times;
        EXPECT_EQ(UnitsOf(*target.Body()), u"XY") << c.times;
    }
    // A great many copies of a short text are refused at once, the target unchanged.
    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);
    target.Control().SetPasteTimes(1 << 20);
    EXPECT_NE(CClipboardCommands().Paste(Root(target)), 0);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");
}

// Bytes that are no transfer document, or whose streams do not hold what they claim, are refused
// with -2 and the target stays as it was; a document without "PasteProperty" is a character
// range; a rectangle whose rows do not cut the text into runs is damaged; frame lists are not
// pasted yet.
TEST_F(TransferReaderTest, DamagedOrUnsupportedDocumentsChangeNothing) {
    source.SetBodyText(u"abc");
    CTextAttrRecord styled = CTextAttrRecord::Blank();
    styled.Font = 0;
    ASSERT_EQ(source.Body()->SetCharAttrs(0, 1, &styled), 1);
    const CTransferContent content = Copy(0, 0, 3);
    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);

    const auto withStream = [&](const char* name, const std::vector<uint8_t>& bytes) {
        return test::WithStream(content.document, std::u16string(name, name + std::char_traits<char>::length(name)),
                                bytes);
    };
    CPasteProperty rectangle;
    rectangle.rangeType = paste_property::kRectangle;
    CPasteProperty frameList;
    frameList.rangeType = paste_property::kFrameList;
    CPasteProperty framesOfType2;
    framesOfType2.type2Frames = true;

    const auto streamOf = [&](const char16_t* name) { return test::StreamOf(content.document, name); };
    std::vector<uint8_t> font = streamOf(u"Font");
    font.resize(font.size() / 2);
    std::vector<uint8_t> text = streamOf(u"DocumentText");
    text.resize(text.size() - 3);

    std::vector<uint8_t> truncated(content.document.begin(), content.document.begin() + content.document.size() / 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, code::kBadData},
        {"truncated", truncated, code::kBadData},
        {"not a compound file", std::vector<uint8_t>(600, 0x41), code::kBadData},
        {"short property", withStream("PasteProperty", {0, 0, 0}), code::kBadData},
        {"damaged text", withStream("DocumentText", {1, 2, 3, 4, 5, 6, 7}), code::kBadData},
        {"no text", withStream("DocumentText", {}), code::kBadData},
        {"damaged font", withStream("Font", font), code::kBadData},
        {"text cut short", withStream("DocumentText", text), code::kBadData},
        {"damaged page references", withStream("PageReferenceLink", {0, 1, 0}), code::kBadData},
        {"damaged footnote links", withStream("FootnoteLink", {0, 1, 0, 1, 0, 0, 0, 10, 0, 1}), code::kBadData},
        {"damaged numbering links", withStream("NumberingLink", {0, 1, 0, 2, 0, 0, 0, 10, 0, 1}), code::kBadData},
        {"damaged numbering references", withStream("NumberingReferenceLink", {0, 1}), code::kBadData},
        {"damaged index entries", withStream("PageIndexLink", {0, 1, 0, 1, 0, 0, 0, 10, 0, 3}), code::kBadData},
        {"damaged notes", withStream("Note", {0, 1, 0, 1, 9}), code::kBadData},
        {"damaged named ranges", withStream("NamedRange", {0, 1, 0, 1, 0, 0, 0, 40, 0, 1}), code::kBadData},
        {"damaged file list", withStream("GroupingFileName", {'C', 'h', 'l', 'd', 'V', '.', '0', '1', 0, 1}),
         code::kBadData},
        {"rectangle without rows", withStream("PasteProperty", EncodePasteProperty(rectangle)), code::kBadData},
        {"frame list without frames", withStream("PasteProperty", EncodePasteProperty(frameList)), code::kBadData},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasteTransferDocument(&Root(target), c.bytes), c.expected) << c.what;
        EXPECT_EQ(UnitsOf(*target.Body()), u"XY") << c.what;
    }
    // Frames of type 2 go into the body, but not into another text.
    CTemporaryText frameText(*Root(target).GetTextStores());
    ASSERT_NE(frameText.Store(), nullptr);
    CTextPos inFrameText;
    inFrameText.TextId = frameText.Id();
    EXPECT_EQ(CheckTransferDocument(&Root(target), withStream("PasteProperty", EncodePasteProperty(framesOfType2)),
                                    inFrameText),
              code::kFramesIntoFrame);
    EXPECT_EQ(PasteTransferDocument(&Root(target), withStream("PasteProperty", EncodePasteProperty(framesOfType2))),
              code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XabcY");
    ASSERT_EQ(PasteTransferDocument(&Root(target), withStream("PasteProperty", {})), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XabcabcY");
}

// A document saved whole (no property record) goes in at the caret as a copied character range
// does, in one undo step. A storage whose text is damaged, or none, changes nothing. Offered by a
// data object the same document is an album leaf; a data object without it, or a leaf the place
// refuses, answers a failure.
TEST_F(TransferReaderTest, ASavedDocumentGoesInAtTheCaret) {
    source.SetBodyText(u"挿入文\n次");
    plat::ComPtr<plat::IStorage> saved;
    ASSERT_EQ(plat::CreateMemoryStorage(saved.Out()), plat::S_OK);
    ASSERT_EQ(source.Control().SaveToStorage(saved.Get(), format_code::kVersion8, 0, true), 1);
    target.SetBodyText(u"XY");
    target.Control().GetUndoJournal()->StoreUndoStep();
    PlaceCaret(target, 1);
    ASSERT_EQ(InsertNativeDocument(&Root(target), saved.Get()), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), u"X挿入文\n次Y");
    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");

    plat::ComPtr<plat::IStorage> damaged;
    ASSERT_EQ(plat::CreateMemoryStorage(damaged.Out()), plat::S_OK);
    test::PutStream(damaged.Get(), u"DocumentText", {1, 2, 3, 4, 5, 6, 7});
    PlaceCaret(target, 1);
    EXPECT_EQ(InsertNativeDocument(&Root(target), damaged.Get()), code::kBadData);
    EXPECT_EQ(InsertNativeDocument(&Root(target), nullptr), code::kBadData);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");

    constexpr int32_t kGeneralFailure = 0x01010001;
    CClipboardCommands commands;
    const CTransferContent copied = Copy(0, 0, 3);
    const auto offering = [](uint32_t format, const std::vector<uint8_t>& bytes) {
        auto data = plat::ComPtr<plat::COleDataSource>::Attach(new plat::COleDataSource());
        plat::StgMedium medium;
        EXPECT_EQ(plat::MediumFromBytes(bytes, plat::TYMED_ISTORAGE, &medium), plat::S_OK);
        data->CacheData(format, &medium);
        return data;
    };
    const uint32_t documentFormat = RegisteredFormat(kDocumentObjectFormatName);
    EXPECT_EQ(commands.InsertAlbumLeaf(Root(target), offering(documentFormat, copied.document).Get()), 0);
    EXPECT_EQ(UnitsOf(*target.Body()), u"X挿入文Y");
    EXPECT_EQ(commands.InsertAlbumLeaf(Root(target), offering(RegisteredFormat(kBlockObjectFormatName),
                                                                copied.document).Get()),
              kGeneralFailure);
    EXPECT_EQ(commands.InsertAlbumLeaf(Root(target), nullptr), kGeneralFailure);
    EXPECT_EQ(commands.InsertSummaryContents(Root(target), saved.Get()), 0);
    EXPECT_EQ(UnitsOf(*target.Body()), u"X挿入文挿入文\n次Y");
    EXPECT_EQ(commands.InsertSummaryContents(Root(target), damaged.Get()), kGeneralFailure);
    EXPECT_EQ(UnitsOf(*target.Body()), u"X挿入文挿入文\n次Y");
}

// An edit root object without a control (one that only takes transferred data) refuses the
// operations that need the control's layout, journal and caret instead of reaching through it.
TEST_F(TransferReaderTest, EditRootWithoutControlRefuses) {
    source.SetBodyText(u"abc");
    const CTransferContent content = Copy(0, 0, 3);
    target.SetBodyText(u"XY");
    CEditPublic bare(Root(target).GetTextStores());
    CTransferOp operation(&bare);
    EXPECT_EQ(operation.TransferRange({0, 0, 0, 1}, CTransferOp::kRequestDelete, nullptr), code::kNoMemory);
    CTransferContent rendered;
    EXPECT_EQ(operation.RenderRange({0, 0, 0, 1}, rendered), code::kNoMemory);
    int32_t removed = 0;
    bool update = false;
    EXPECT_EQ(operation.DeleteChars(0, 0, 1, removed, update), code::kNoMemory);
    EXPECT_EQ(operation.DeleteSpan(0, 0, 0, removed), 0);
    EXPECT_EQ(PasteTransferDocument(&bare, content.document), code::kNoMemory);
    EXPECT_EQ(PastePlainText(&bare, u"t"), code::kNoMemory);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");
}

// Clipboard text goes in as its decoded units, copies in one undo step.
TEST_F(TransferReaderTest, PlainTextGoesInAsItsDecodedUnits) {
    target.SetBodyText(u"XY");
    PlaceCaret(target, 1);
    target.Control().GetUndoJournal()->StoreUndoStep();
    ASSERT_EQ(PastePlainText(&Root(target), u"p\nq", 2), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), u"Xp\nqp\nqY");
    EXPECT_EQ(PastePlainText(&Root(target), u""), code::kEmptyRange);
    EXPECT_EQ(PastePlainText(&Root(target), u"many", 0x7FFFFFFF), code::kNoMemory);
    ASSERT_EQ(target.Control().GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(UnitsOf(*target.Body()), u"XY");
    // Code page 932 text ends at its first 0 byte.
    PlaceCaret(target, 1);
    const std::vector<uint8_t> ansi = {'a', 0x82, 0xA0, '\r', '\n', 0, 0, 0x1A};
    ASSERT_EQ(PastePlainText(&Root(target), DecodePastedText(plat::CF_TEXT, ansi, false)), code::kOk);
    EXPECT_EQ(UnitsOf(*target.Body()), u"Xa\u3042\nY");
}

}  // namespace
}  // namespace vlk
