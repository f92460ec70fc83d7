#include "control/find/ruby_scanner.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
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

// A place of the text store, not of a laid-out line: it names no line item (-1), so that the
// placement check reads no line's items, which the series leaves unbuilt.
CTextPos TextPosAt(uint16_t textId, int32_t charIndex) {
    CTextPos at;
    at.TextId = textId;
    at.CharIndex = charIndex;
    at.Item = -1;
    return at;
}

}  // namespace

CRubyScanner::CRubyScanner(CEditPublic& root, CSearchOperation& search) : root_(root), search_(search) {}

int32_t CRubyScanner::SetAll(int32_t command, std::u16string_view searchText, std::u16string_view ruby, bool evenly,
                             int32_t position) {
    const CEditCaret& caret = root_.GetCaret();
    if (searchText.empty() || caret.GetTextId() < 0 || caret.GetCharIndex() < 0) return 0;
    const auto textId = static_cast<uint16_t>(caret.GetTextId());
    const bool setting = command == kReplaceRuby || command == kAddRuby;
    // A reading no ruby can show is refused before anything changes.
    const std::optional<std::u16string> shown =
        setting ? CRubyHandler::ShownReading(ruby) : std::optional<std::u16string>(std::u16string());
    const std::unique_ptr<CSearchOperation::CFindSeries> finder = search_.OpenFindSeries(std::u16string(searchText), 0);
    if (!shown || finder == nullptr) return 0;
    CUndoJournal* journal = root_.GetControl().GetUndoJournal();
    bool stepStored = false;
    // One undo step for the call, stored at its first hit.
    const auto storeStep = [&] {
        if (!stepStored && journal != nullptr) journal->StoreUndoStep();
        stepStored = true;
    };
    const int32_t caretIndex = caret.GetCharIndex();
    // The next hit from `from`; false when there is none or the search fails.
    int32_t start = 0;
    int32_t endPlusOne = 0;
    const auto next = [&](int32_t from) {
        int32_t found = 0;
        if (finder->Find(textId, from, found, start, endPlusOne) != search_code::kDone || found == 0 ||
            endPlusOne <= start) {
            return false;
        }
        storeStep();
        return true;
    };
    int32_t count = 0;
    if (command != kAddRuby) {
        // The rubies around and inside each hit go first, through the lines' cursor. Each pass
        // moves on behind its hit.
        for (int32_t from = caretIndex; next(from);) {
            CRubyHandler removal(root_);
            if (removal.CancelInSpan(TextPosAt(textId, start), endPlusOne) != 0) {
                if (!setting) ++count;
                // The base moved with the ruby's header: find the hit again where it now stands.
                if (!next(from)) break;
            }
            from = std::max(endPlusOne, from + 1);
        }
        if (!setting) return count;
    }
    // Every hit is found and checked on the text as it stands, then the rubies go in from the
    // last hit back, so that no change moves a hit still to come and no check needs the lines
    // laid out again. In the body the text store alone changes and the body's layout is
    // forgotten once at the end; a smaller text keeps its lines' table in step.
    std::vector<std::pair<int32_t, int32_t>> hits;
    // A search that fails ends the series there: the hits before it are taken.
    static_cast<void>(finder->FindAll(textId, caretIndex, [&](int32_t hitStart, int32_t hitEnd) {
        if (hitEnd > hitStart) hits.emplace_back(hitStart, hitEnd);
        return true;
    }));
    if (!hits.empty()) storeStep();
    CRubyHandler handler(root_);
    std::vector<std::pair<int32_t, int32_t>> allowed;
    for (const auto& [hitStart, hitEnd] : hits) {
        if (handler.CheckSpan(TextPosAt(textId, hitStart), hitEnd, CRubyHandler::kCheckAll) == 0 &&
            ClosenessAgrees(root_, textId, hitStart, hitEnd)) {
            allowed.emplace_back(hitStart, hitEnd);
        }
    }
    const uint16_t mode = CRubyHandler::ModeOf(evenly, position);
    const CRubyHandler::Layout layout =
        textId == CTextPos::kBodyText ? CRubyHandler::Layout::kStoreOnly : CRubyHandler::Layout::kLater;
    for (auto hit = allowed.rbegin(); hit != allowed.rend(); ++hit) {
        count += handler.WrapChecked(TextPosAt(textId, hit->first), hit->second, *shown, mode, layout);
    }
    if (count > 0) {
        // The rubies went in without layout: the pagination is forgotten once, for the whole
        // series, and the caret goes back to where it stood (every hit lies behind it).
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
