#include "control/find/ruby_scanner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_codes.h"
#include "control/find/text_replacer.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The length of the text the ruby scanner works in; -1 when it is gone.
int32_t ScannedTextLength(CEditPublic& root, uint16_t textId) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* store = nullptr;
    return stores != nullptr && stores->GetStore(textId, store) && store != nullptr ? store->GetCount() : -1;
}

// Whether the units [start, end) of the text agree in their closeness setting: a ruby spans only
// close-set characters (settings 2 and 3) or none.
bool ClosenessAgrees(CEditPublic& root, uint16_t textId, int32_t start, int32_t end) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->GetStore(textId, store) || store == nullptr || end <= start ||
        end > store->GetCount()) {
        return false;
    }
    const auto n = static_cast<size_t>(end - start);
    std::vector<char16_t> units(n);
    std::vector<CTextAttrRecord> records(n, CTextAttrRecord::Blank());
    if (store->GetCharsAndAttrs(start, end - start, units.data(), records.data()) != end - start) return false;
    const auto close = [](const CTextAttrRecord& record) {
        return (record.Flags >> CTextAttrRecord::kClosenessShift & 3U) >= 2;
    };
    const bool first = close(records.front());
    return std::all_of(records.begin(), records.end(), [&](const CTextAttrRecord& r) { return close(r) == first; });
}

}  // namespace

CRubyScanner::CRubyScanner(CEditPublic& root, CSearchOperation& search) : root_(root), search_(search) {}

int32_t CRubyScanner::SetAll(int32_t command, std::u16string_view searchText, std::u16string_view ruby, bool evenly,
                             int32_t position) {
    const CEditCaret& caret = root_.GetCaret();
    if (searchText.empty() || caret.GetTextId() < 0 || caret.GetCharIndex() < 0) return 0;
    const auto textId = static_cast<uint16_t>(caret.GetTextId());
    const std::u16string text(searchText);
    const bool setting = command == kReplaceRuby || command == kAddRuby;
    CUndoJournal* journal = root_.GetControl().GetUndoJournal();
    bool stepStored = false;
    bool added = false;
    int32_t count = 0;
    const int32_t caretIndex = caret.GetCharIndex();
    int32_t from = caretIndex;
    // Each pass moves on behind its hit: the walk ends within the text's length of passes.
    for (int32_t length = ScannedTextLength(root_, textId); length >= 0 && from < length;
         length = ScannedTextLength(root_, textId)) {
        int32_t found = 0;
        int32_t start = 0;
        int32_t endPlusOne = 0;
        if (search_.SearchDocument(text, 0, 4, from, -1, textId, found, start, endPlusOne) != search_code::kDone ||
            found == 0 || endPlusOne <= start) {
            break;
        }
        if (!stepStored && journal != nullptr) journal->StoreUndoStep();
        stepStored = true;
        CTextPos at;
        at.TextId = textId;
        at.CharIndex = start;
        bool counted = false;
        if (command != kAddRuby) {
            CRubyHandler removal(root_);
            const bool removed = removal.CancelInSpan(at, endPlusOne) != 0;
            if (removed && !setting) counted = true;
            if (removed && setting) {
                // The base moved with the ruby's header: find the hit again where it now stands.
                if (search_.SearchDocument(text, 0, 4, from, -1, textId, found, start, endPlusOne) !=
                        search_code::kDone ||
                    found == 0 || endPlusOne <= start) {
                    break;
                }
                at.CharIndex = start;
            }
        }
        const int32_t before = ScannedTextLength(root_, textId);
        if (setting && ClosenessAgrees(root_, textId, start, endPlusOne)) {
            CRubyHandler handler(root_);
            counted = handler.SetOverSpan(at, endPlusOne, ruby, evenly, position, CRubyHandler::Layout::kLater) != 0;
            added = added || counted;
        }
        if (counted) ++count;
        const int32_t grown = ScannedTextLength(root_, textId) - before;
        from = std::max(endPlusOne + grown, from + 1);
    }
    if (added) {
        // The rubies went in without layout: the pagination is forgotten once, for the whole
        // series, and the caret goes back to where it stood.
        ResetLayoutAfterReplacements(root_);
        if (journal != nullptr) static_cast<void>(journal->AddRecord(CUndoJournal::kLayoutReset));
        const int32_t length = ScannedTextLength(root_, textId);
        CEditCaret& caretObject = root_.GetCaret();
        if (length > 0 && caretObject.GetTextId() == textId) {
            static_cast<void>(caretObject.MoveToCharIndexQuiet(std::min(caretIndex, length - 1)));
        }
        root_.RedrawView(0);
    }
    return count;
}

}  // namespace vlk
