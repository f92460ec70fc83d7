/*
 * Collects the pages of index entries by searching a text and asking the layout where each hit
 * falls. Both table builders run ForEachHit with a callback that marks the entry used and, when
 * its page mode is asked for, adds the page PageOf returns. The entry table walks the body text
 * once and looks up an entry for each hit; the string table goes the other way, with one walk per
 * entry that has a word. A callback answering false means an error in the first and an early
 * finish in the second.
 */
#include "control/find/index_table_scanner.h"

#include <algorithm>
#include <array>
#include <functional>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_codes.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The expression that matches every index-entry item, by the name the scan window gives it.
constexpr std::u16string_view kIndexEntryExpression = u"<索引項目>";
constexpr uint16_t kIndexEntryKind = 17;
constexpr size_t kMaxEntryData = 16;
constexpr uint16_t kBodyText = 0;
// The search kind of the text scans: the whole text, the fuzzy rules off.
constexpr int32_t kScanSearchKind = 4;

// The range check keeps the shift within 0 to 31, since shifting by the full width or more is
// undefined. Mode 3 tests bit 2, so a mask of 4 asks for it; modes 0 and 33 are never asked for.
bool AsksForPages(IIndexPageEntry& entry, int32_t pageModes) {
    const int32_t mode = entry.PageMode();
    return mode >= 1 && mode <= 32 && (static_cast<uint32_t>(pageModes) >> (mode - 1) & 1U) != 0;
}

// The units of the text; -1 when it is gone.
int32_t TextLength(CEditPublic& root, uint16_t textId) {
    CDocTextStores* stores = root.GetTextStores();
    CTextStore* store = nullptr;
    return stores != nullptr && stores->GetStore(textId, store) && store != nullptr ? store->GetCount() : -1;
}

}  // namespace

// A text that is gone has length -1, so the loop does not run and the result is 1, the same as for
// a text without hits.
int32_t CIndexTableScanner::ForEachHit(const std::u16string& text, int32_t useExpression, uint16_t textId,
                                       const std::function<bool(int32_t start)>& hit) {
    // Each pass moves on behind its hit: the walk ends within the text's length of passes.
    for (int32_t from = 0, length = TextLength(root_, textId); from < length;) {
        int32_t found = 0;
        int32_t start = 0;
        int32_t endPlusOne = 0;
        if (search_.SearchDocument(text, useExpression, kScanSearchKind, from, -1, textId, found, start, endPlusOne) !=
            search_code::kDone) {
            return -1;
        }
        if (found == 0 || endPlusOne <= start) break;
        if (!hit(start)) return 0;
        from = std::max(endPlusOne, from + 1);
    }
    return 1;
}

int32_t CIndexTableScanner::PageOf(uint16_t textId, int32_t charIndex) {
    CParaCursor cursor(root_.GetLayoutState());
    if (!cursor.SelectText(textId)) return -1;
    const int32_t line = cursor.SeekCharIndex(charIndex);
    const int32_t pageIndex = line >= 0 ? cursor.GetParaPage(line) : -1;
    if (pageIndex < 0) return -1;
    CTextFieldAccess* fields = cursor.GetTextAccessor() != nullptr ? cursor.GetTextAccessor()->GetFieldAccess() : nullptr;
    ITextDocument* model = fields != nullptr ? fields->GetModel() : nullptr;
    const CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    // The page index counts from 0: with a start page number of 5, index 2 gives page 7; without a
    // style sheet it gives page 3.
    return sheet != nullptr ? sheet->DocPageLayout().StartPageNumber + pageIndex : pageIndex + 1;
}

int32_t CIndexTableScanner::CreateEntryTable(IIndexPageTable& table, int32_t pageOffset, int32_t pageModes) {
    if (root_.GetCaret().GetTextId() < 0) return -1;
    CDocTextStores* stores = root_.GetTextStores();
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->GetStore(kBodyText, store) || store == nullptr) return -1;
    CTextFieldAccess fields(store, nullptr);
    int32_t count = 0;
    const int32_t walked = ForEachHit(std::u16string(kIndexEntryExpression), 1, kBodyText, [&](int32_t start) {
        ++count;
        // The entry's number is the first unit of the item's data.
        std::array<char16_t, kMaxEntryData> data{};
        // A hit of another field kind, or one without data, is treated like a number the table
        // lacks: it names no entry.
        IIndexPageEntry* entry =
            fields.GetFieldKind(start) == kIndexEntryKind &&
                    fields.GetFieldData(start, data.data(), static_cast<int32_t>(data.size())) >= 1
                ? table.FindNumber(data[0])
                : nullptr;
        if (entry == nullptr) return false;
        entry->MarkUsed();
        if (AsksForPages(*entry, pageModes)) {
            const int32_t page = PageOf(kBodyText, start);
            if (page >= 0 && int64_t{page} + pageOffset >= 0) {
                // Resetting right before adding leaves an entry that several items mark with the
                // last usable page only.
                entry->ResetPages();
                entry->AddPage(page + pageOffset);
            }
        }
        return true;
    });
    // A walk the callback stopped returns 0, which here means an item without an entry, so it
    // becomes -1 like a failed search.
    return walked == 1 ? count : -1;
}

int32_t CIndexTableScanner::CreateStringTable(IIndexPageTable& table, int32_t pageOffset, int32_t pageModes) {
    const int32_t caretText = root_.GetCaret().GetTextId();
    if (caretText < 0) return -1;
    const auto textId = static_cast<uint16_t>(caretText);
    int32_t total = 0;
    for (int32_t i = 0, n = table.Count(); i < n; ++i) {
        IIndexPageEntry* entry = table.EntryAt(i);
        if (entry == nullptr) continue;
        // Done before the word is tested, so an entry without a word also loses its old pages.
        entry->ResetPages();
        const std::u16string word = entry->SearchText();
        if (word.empty()) continue;
        const bool pages = AsksForPages(*entry, pageModes);
        // Without its page mode asked for, one occurrence marks the entry used.
        const int32_t walked = ForEachHit(word, 0, textId, [&](int32_t start) {
            entry->MarkUsed();
            ++total;
            if (!pages) return false;
            const int32_t page = PageOf(textId, start);
            if (page >= 0 && int64_t{page} + pageOffset >= 0) entry->AddPage(page + pageOffset);
            return true;
        });
        // Here 0 is no failure: it is the early stop after the first hit. A word occurring four
        // times adds 4 to the total with pages, 1 without.
        if (walked < 0) return -1;
    }
    return total;
}

}  // namespace vlk
