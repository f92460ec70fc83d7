// The links of copied fields: found in the copied texts, marked in their tables and written
// into the transfer document.
#include "control/clipboard/transfer_links.h"

#include <algorithm>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items_layout.h"
#include "control/clipboard/transfer_links_fields.h"
#include "control/links/footnote_manager.h"
#include "control/links/named_range_table.h"
#include "control/links/note_table.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/styles/grouping_file_table.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;
using namespace transfer_link;

}  // namespace

// Walks the text item by item and reads at most the first two data units of a field. A field
// without data, or whose data cannot be read, is left out of the list. The positions come out
// ascending, which the paste relies on for its binary search.
std::vector<CFieldLinkId> FindFieldLinkIds(CTextStore& text, uint16_t kind) {
    std::vector<CFieldLinkId> found;
    CFieldItem field(&text);
    // The search goes on behind the whole item: its data may hold units the search stops at.
    for (int32_t pos = 0; field.FindNextOfKind(pos, -1, kind, 1) != 0;
         pos = field.Position() + std::max(field.ItemLength(), 1)) {
        char16_t data[2] = {};
        const int32_t n = std::min(field.DataLength(), 2);
        if (n >= 1 && field.ReadData(0, n, data, nullptr) == 1) {
            // The id unit is the first data unit, 8 units into the item: a field at 100 gives at =
            // 108, and its second unit, if there is one, lies at 109.
            found.push_back({field.Position() + transfer_item::kFieldDataUnit, static_cast<uint16_t>(data[0]), n == 2,
                             static_cast<uint16_t>(data[1])});
        }
    }
    return found;
}

CCopiedLinks::CCopiedLinks(ITextDocument& document) : document_(document) { ClearMarks(); }

CCopiedLinks::~CCopiedLinks() { ClearMarks(); }

// Looks tables up without making them, so a document that lacks one is left as it is. The argument
// for this differs by getter: kIfMade is 1 for the page references, numberings and footnotes,
// while the other getters take 0.
void CCopiedLinks::ClearMarks() {
    if (CPageRefManager* references = document_.GetPageReferSettings(kIfMade)) references->ClearMarks();
    if (CPageIndexManager* index = document_.GetPageIndexLinks(0)) index->ClearMarks();
    if (CNoteTable* notes = document_.GetNoteTable(0)) notes->ClearCollected();
    if (CNamedRangeTable* ranges = document_.GetNamedRangeTable(0)) ranges->ClearCopyMaps();
    if (CNumberingSettings* numbering = document_.GetNumberingSettings(kIfMade)) numbering->ResetMarks();
    if (CFootnoteManager* footnotes = document_.GetFootnoteSettings(kIfMade)) footnotes->ResetMarks();
    if (CGroupingFileTable* files = document_.GetGroupingFileNames(0)) files->ClearCopyMarks();
    pageReferencesMarked_ = false;
}

// Adds to the marks already set, so it can run once per copied text before a single Write. Tables
// that do not exist are passed over, and so are their fields.
void CCopiedLinks::Mark(CTextStore& copied) {
    if (CPageRefManager* references = document_.GetPageReferSettings(kIfMade); references != nullptr &&
                                                                               references->GetCount() > 0) {
        for (const uint16_t kind : kPageRefKinds) {
            for (const CFieldLinkId& field : FindFieldLinkIds(copied, kind)) {
                // The two halves of a page reference are marked apart by kind, so a copy holding
                // just the anchor or just the reference can be told from a whole pair.
                references->MarkForCopy(static_cast<int16_t>(field.id), kind);
                // Set as soon as a field is found; Write skips the page-reference stream without
                // it.
                pageReferencesMarked_ = true;
            }
        }
    }
    if (CNumberingSettings* numbering = document_.GetNumberingSettings(kIfMade)) {
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, CNumberingSettings::kNumberingKind)) {
            numbering->MarkLink(static_cast<int16_t>(field.id));
        }
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, CNumberingSettings::kReferenceKind)) {
            numbering->MarkReference(static_cast<int16_t>(field.id));
        }
    }
    if (CFootnoteManager* footnotes = document_.GetFootnoteSettings(kIfMade)) {
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, CFootnoteManager::kMarkKind)) {
            footnotes->MarkLink(static_cast<int16_t>(field.id));
        }
    }
    if (CPageIndexManager* index = document_.GetPageIndexLinks(0)) {
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, CPageIndexManager::kFieldKind)) {
            index->MarkForCopy(field.id);
        }
    }
    if (CNoteTable* notes = document_.GetNoteTable(0)) {
        // A note's id spans two units, low half first: id 0x0005 with second 0x0001 is note
        // 0x00010005. A missing second unit counts as 0.
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, kNoteKind)) notes->CollectForCopy(NoteIdOf(field));
    }
    if (CNamedRangeTable* ranges = document_.GetNamedRangeTable(0)) {
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, kNamedRangeKind)) {
            // A named-range item is identified by name and item together, so a field with one data
            // unit cannot be looked up.
            if (field.hasSecond) ranges->CollectForCopy(field.id, field.second);
        }
    }
    if (CGroupingFileTable* files = document_.GetGroupingFileNames(0)) {
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, CGroupingFileTable::kFieldKind)) {
            static_cast<void>(files->MarkForCopy(field.id));  // 0: marked by a field before it
        }
    }
}

// Saves the tables one after another and reports failure at the end. The save call stands left of
// "&& written" in these lines, so it still runs after an earlier table failed; swapping the
// operands would skip the later saves and the clearing that goes with them.
void CCopiedLinks::Write(plat::IStorage* transfer) {
    // Saving clears the marks, whatever the outcome.
    bool written = true;
    if (CPageRefManager* references = document_.GetPageReferSettings(kIfMade);
        references != nullptr && pageReferencesMarked_) {
        written = references->SaveMarked(transfer) == code::kOk;
    }
    if (CNumberingSettings* numbering = document_.GetNumberingSettings(kIfMade)) {
        written = numbering->SaveMarkedLinks(transfer) == code::kOk && written;
    }
    if (CFootnoteManager* footnotes = document_.GetFootnoteSettings(kIfMade)) {
        written = footnotes->SaveMarkedLinks(transfer) == code::kOk && written;
    }
    if (CPageIndexManager* index = document_.GetPageIndexLinks(0)) {
        written = index->SaveMarked(transfer) == code::kOk && written;
    }
    if (CNoteTable* notes = document_.GetNoteTable(0)) {
        written = notes->SaveForCopy(transfer, 0) == code::kOk && written;
    }
    if (CNamedRangeTable* ranges = document_.GetNamedRangeTable(0)) {
        written = ranges->SaveForCopy(transfer) == code::kOk && written;
        ranges->ClearCopyMaps();
    }
    if (CGroupingFileTable* files = document_.GetGroupingFileNames(0)) {
        written = files->SaveForCopy(transfer) == code::kOk && written;
        files->ClearCopyMarks();
    }
    // Thrown after the last table has been handled, so one failed stream does not keep the others
    // from being saved and cleared.
    if (!written) throw CpErrorCode(code::kWriteFailed);
}

}  // namespace vlk
