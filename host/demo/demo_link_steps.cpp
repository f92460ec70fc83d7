/*
 * Fills the link tables of one document, sends them through a native file and checks what comes
 * back. ShowLinkTables adds the entries, prints the tables, saves, loads into a fresh document and
 * compares notes, index, named ranges and page references. It then deletes both ends of the
 * reference and pastes notes and a new reference into a further document. The comparison has to
 * come before the deletions, since these change the table being compared. PrintTables is used on
 * both sides of the file, so the two listings can be read against each other.
 */
#include "host/demo/demo_link_steps.h"

#include <array>
#include <iostream>

#include "control/automation/document/vireon_document.h"
#include "control/document/document_model.h"
#include "control/fileio/file_results.h"
#include "control/links/hyperlink_address_table.h"
#include "control/links/merge_item_list.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/text_attr_record.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_native_file.h"
#include "host/demo/demo_report.h"
#include "platform/util/utf16_string.h"

namespace khost::demo {

namespace {

// The result a reference field of the link takes at its next update; empty when it keeps its text.
std::u16string ReferenceResult(vlk::CPageRefManager& references, int16_t id) {
    // The buffer points into these two arrays and offers room for 64 units; both must live until
    // the text has been copied out.
    std::array<char16_t, 64> text{};
    std::array<vlk::CTextAttrRecord, 64> records{};
    vlk::FieldResultBuffer buffer{text.data(), records.data(), static_cast<int32_t>(text.size()), 0};
    const int32_t length = references.UpdateField(id, 0, 0, vlk::CPageRefManager::kReferenceKind, buffer, nullptr);
    // A zero or negative length gives an empty string and never reaches the size as a huge number.
    return std::u16string(text.data(), static_cast<size_t>(length > 0 ? length : 0));
}

// The text on one line: each line feed shown as "\n".
std::u16string OneLine(std::u16string text) {
    // One unit is replaced by two, so the search goes on two units further, behind the
    // replacement. In "a", line feed, "b" the match is at 1 and the next search starts at 3.
    for (size_t at = text.find(u'\n'); at != std::u16string::npos; at = text.find(u'\n', at + 2)) text.replace(at, 1, u"\\n");
    return text;
}

void PrintIndex(const vlk::CPageIndexManager& index) {
    std::cout << "  index:";
    // Prints the entries in the order the index holds them, so Sort must have run for a sorted
    // list. Second-level entries are marked with a dash.
    for (const vlk::PageIndexEntry& entry : index.Entries(vlk::CPageIndexManager::kDocumentList)) {
        std::cout << ' ' << (entry.level == 2 ? "- " : "") << Utf8(entry.word);
    }
    std::cout << '\n';
}

// Skips any table that is null. The page references are requested with 1 here and with 0 where
// ShowLinkTables fills them, the reverse of the other getters, so the arguments cannot be made
// uniform without checking the model.
void PrintTables(vlk::CDocumentModel& model) {
    const vlk::CNoteTable* notes = model.GetNoteTable(0);
    const vlk::CNamedRangeTable* ranges = model.GetNamedRangeTable(0);
    const vlk::CPageIndexManager* index = model.GetPageIndexLinks(0);
    vlk::CPageRefManager* references = model.GetPageReferSettings(1);
    if (notes != nullptr) {
        for (const auto& [id, note] : notes->Notes()) {
            std::cout << "  note " << id << " by " << Utf8(note.annotator) << ": " << Quoted(OneLine(note.text)) << " ("
                      << note.text.size() << " units)\n";
        }
    }
    if (ranges != nullptr) {
        for (const uint16_t id : ranges->Index()) {
            // Find is dereferenced without a test because the id comes from the table's own index.
            std::cout << "  named range " << id << ' ' << Quoted(ranges->Find(id)->name) << " with "
                      << ranges->Find(id)->Live() << " items\n";
        }
    }
    if (index != nullptr) PrintIndex(*index);
    if (references != nullptr) {
        std::cout << "  page references: " << references->GetCount() << ", format " << Quoted(references->GetFormat())
                  << '\n';
    }
}

// Derives the level from the parent: 0 means a top entry of level 1, and any other number a level
// 2 entry below that one. Entry 5 with parent 3 is thus a sub-entry of entry 3.
vlk::PageIndexEntry IndexEntry(int32_t number, std::u16string word, std::u16string reading, int32_t parent = 0) {
    vlk::PageIndexEntry entry;
    entry.number = number;
    entry.word = std::move(word);
    entry.reading = std::move(reading);
    entry.parent = parent;
    entry.level = parent != 0 ? 2 : 1;
    return entry;
}

}  // namespace

bool ShowLinkTables(const std::string& path) {
    PrintSection("Page references, index, notes, named ranges, hyperlinks and merge items");
    DemoDocument document;
    if (!document.IsOpen()) return ReportFailure("building an engine");
    vlk::CDocumentModel& model = document.Model();
    vlk::CPageRefManager* references = model.GetPageReferSettings(0);
    vlk::CNoteTable* notes = model.GetNoteTable(1);
    vlk::CNamedRangeTable* ranges = model.GetNamedRangeTable(1);
    vlk::CPageIndexManager* index = model.GetPageIndexLinks(1);
    vlk::CHyperlinkAddressTable* hyperlinks = model.GetHyperlinkAddressTable(1);
    vlk::CMergeItemList* merge = model.GetMergeItems(1);
    // Tests the tables together before the first is used, so the steps below can use these
    // pointers freely.
    if (references == nullptr || notes == nullptr || ranges == nullptr || index == nullptr || hyperlinks == nullptr ||
        merge == nullptr) {
        return ReportFailure("making the link tables");
    }

    const int16_t reference = references->NewLinkId();
    // Pages count from 0 here, so 2 is the third page, as the output says.
    if (references->AddLink(reference, 2) == 0) return ReportFailure("adding a page reference");
    std::cout << "  page reference " << reference << " on the third page shows " << Quoted(ReferenceResult(*references, reference))
              << '\n';
    const int32_t note = notes->AddNote(u"山田");
    // A negative id means that no note was made, and it is tested before the id is used to set the
    // text.
    if (note < 0 || notes->SetText(note, u"表現を確認すること。\n二行目") != 1) return ReportFailure("adding a note");
    const uint16_t range = ranges->FindOrAddName(u"見積範囲", true);
    if (ranges->AddItem(range) == vlk::CNamedRangeTable::kFailed) return ReportFailure("adding a named range");
    // The entries mix scripts, a symbol, a full-width digit and empty readings, and come unsorted,
    // which gives the sort below something to order. Parent 3 is added before its sub-entry 5.
    for (const vlk::PageIndexEntry& entry :
         {IndexEntry(1, u"林檎", u"りんご"), IndexEntry(2, u"Apple", u""), IndexEntry(3, u"柿", u"カキ"),
          IndexEntry(4, u"#タグ", u""), IndexEntry(5, u"渋柿", u"しぶがき", 3), IndexEntry(6, u"２番", u"")}) {
        if (index->AddEntry(entry) != 1) return ReportFailure("adding an index entry");
    }
    // Sorted once, after the last entry and before the tables are printed and saved.
    index->Sort();
    // Registering a known address again must also succeed; the count printed below shows whether
    // it was stored twice.
    if (hyperlinks->Register(u"http://example.jp/") != 1 || hyperlinks->Register(u"http://example.jp/") != 1) {
        return ReportFailure("registering a link address");
    }
    std::cout << "  hyperlink addresses after registering one twice: " << hyperlinks->Count() << '\n';
    std::cout << "  merge items:";
    // Item numbers run from 1 up to and including the count.
    for (int32_t item = 1; item <= merge->GetItemCount(); ++item) std::cout << ' ' << Utf8(merge->GetItemName(item));
    std::cout << '\n';
    PrintTables(model);

    const std::u16string widePath = plat::Utf8ToUtf16(path);
    {
        // The block ends the writer's life before the file is opened again.
        vlk::CVireonDocument writer(document.Control());
        if (SaveNative(writer, widePath) != vlk::file_result::kOk) return ReportFailure("saving " + path);
    }
    DemoDocument fresh;
    if (!fresh.IsOpen()) return ReportFailure("building a fresh engine");
    {
        // The reader is gone before the fresh document's tables are examined.
        vlk::CVireonDocument reader(fresh.Control());
        if (LoadByName(reader, widePath) != 0) return ReportFailure("opening " + path);
    }
    std::cout << "  saved to " << path << " and opened in a fresh engine:\n";
    PrintTables(fresh.Model());
    // Tests notes, index and ranges for null before comparing them. Notes are compared as objects,
    // the others by the bytes they produce. A difference does not stop the run; it is printed and
    // returned at the end.
    const bool same = fresh.Model().GetNoteTable(0) != nullptr && fresh.Model().GetNoteTable(0)->Notes() == notes->Notes() &&
                      fresh.Model().GetPageIndexLinks(0) != nullptr &&
                      fresh.Model().GetPageIndexLinks(0)->LinkBytes(false) == index->LinkBytes(false) &&
                      fresh.Model().GetNamedRangeTable(0) != nullptr &&
                      fresh.Model().GetNamedRangeTable(0)->StreamBytes() == ranges->StreamBytes() &&
                      fresh.Model().GetPageReferSettings(1)->LinkBytes(false) == references->LinkBytes(false);
    std::cout << "  the link tables came back " << (same ? "equal" : "different") << '\n';

    // The anchor of the reference goes: the reference shows a row of "=" as wide as "P.1参照".
    static_cast<void>(references->AnchorDeleted(reference));  // the link is there: added above
    std::cout << "  anchor deleted, the reference shows " << Quoted(ReferenceResult(*references, reference)) << '\n';
    // With the anchor already deleted, this removes the other end of the link, and the count
    // printed next shows what is left.
    static_cast<void>(references->ReferenceDeleted(reference));  // the link is there
    std::cout << "  reference deleted, page references left: " << references->GetCount() << '\n';

    // Notes and the reference's copy pasted into a second document.
    DemoDocument second;
    if (!second.IsOpen()) return ReportFailure("building a second engine");
    vlk::CNoteTable* pastedNotes = second.Model().GetNoteTable(1);
    vlk::CPageRefManager* pastedReferences = second.Model().GetPageReferSettings(0);
    // The earlier reference was deleted above, so a new link is needed for the copy.
    const int16_t copied = references->NewLinkId();
    if (references->AddLink(copied, 0) == 0) return ReportFailure("adding a reference to copy");
    // The mark has to be set before LinkBytes(true) below produces the bytes to paste.
    references->MarkForCopy(copied, vlk::CPageRefManager::kReferenceKind);
    // The pasted bytes must be read before PastedId and ResolvePasted can translate the first
    // document's ids into those of the second.
    if (pastedNotes == nullptr || pastedReferences == nullptr || pastedNotes->ReadPastedBytes(notes->NativeBytes()) != 1 ||
        pastedReferences->ReadPastedBytes(references->LinkBytes(true)) != 1) {
        return ReportFailure("pasting into a second document");
    }
    std::cout << "  pasted into a second document: note " << note << " became note " << pastedNotes->PastedId(note)
              << ", a reference without its anchor gets link "
              << pastedReferences->ResolvePasted(static_cast<uint16_t>(copied), vlk::CPageRefManager::kReferenceKind, 0, 0)
              << '\n';
    // Reports the result of the file comparison alone; a failed paste has already returned above.
    return same;
}

}  // namespace khost::demo
