// Index entries over a span of plain characters, and their removal.

#include "control/fieldhandlers/index_entry_handler.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <string>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_scanner.h"
#include "control/fieldhandlers/field_text.h"
#include "control/layout/pages/layout_keys.h"
#include "control/links/page_index_manager.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Marks spans of plain text as page-index entries and takes such marks away again, keeping two
// stores in step: the field in the text and the numbered entry in the page-index list. The entry
// number, held in the field's first two data units, is the link between them. Marking checks the
// span, adds the entry to the list and then wraps the text, taking the entry back out if the wrap
// fails. Removal compares the numbers found in the text before and after the fields are cancelled,
// and drops from the list those that have gone.
constexpr uint16_t kMainLevel = 1;
constexpr uint16_t kSubLevel = 2;
// The field's data: entry number (two units, low first), level, main entry's number (two units).
constexpr size_t kEntryDataUnits = 5;

}  // namespace

// Tab and line feed fail here because they lie below 0x20; from 0x20 up, a unit fails only if it
// is one of the four commas.
bool CIndexEntryHandler::IsWordUnit(char16_t unit) {
    if (unit < 0x20) return unit == 0x04;
    return unit != u',' && unit != u'\uFF0C' && unit != u'\u3001' && unit != u'\uFF64';
}

// The kind comes from the layout key of the position, so the span itself is not looked at; a kind
// without a case of its own is accepted.
int32_t CIndexEntryHandler::CheckTextKind(const CTextPos& start) {
    switch (start.GetLayoutKey(GetEdit()->GetLayoutState()).Kind) {
        case layout_kind::kFootnote:
        case layout_kind::kFootnoteArea:
            return index_entry_field::kInFootnote;
        case layout_kind::kLayoutBoxFrame:
            return index_entry_field::kInLayoutBox;
        case layout_kind::kHeaderFooter:
            return index_entry_field::kInHeaderFooter;
        default:
            return 0;
    }
}

int32_t CIndexEntryHandler::CheckWord(std::u16string_view word) {
    if (word.size() > index_entry_field::kMaxUnits) return index_entry_field::kWordTooLong;
    if (!std::all_of(word.begin(), word.end(), IsWordUnit)) return index_entry_field::kForbiddenCharacter;
    return 0;
}

// The tests run from cheap to costly, and each relies on those before it: the length is known to
// be positive and bounded before the buffer is sized, and the cursor has reached the start's text
// before its fields are used. The first refusal found is the one reported.
int32_t CIndexEntryHandler::CheckSpan(const CTextPos& start, int32_t end, std::u16string& word) {
    if (const int32_t code = CheckTextKind(start); code != 0) return code;
    const int32_t from = start.CharIndex;
    if (from < 0 || end < 0) return field_rule::kRangeNotCharacters;
    if (end <= from) return index_entry_field::kEmptySpan;
    if (Reach(start) == 0) return field_rule::kGeneralFailure;
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    // The end must lie below the store's count, so the last element can't be part of an entry:
    // with a count of 10, an end of 9 passes and covers units up to 8.
    if (fields == nullptr || fields->GetStore() == nullptr || end >= fields->GetStore()->GetCount()) {
        return field_rule::kGeneralFailure;
    }
    // A span longer than any word is refused before its units are read.
    if (end - from > static_cast<int32_t>(index_entry_field::kMaxUnits)) return index_entry_field::kWordTooLong;
    word.assign(static_cast<size_t>(end - from), u'\0');
    // A short read counts as a failure, so the checks below see the whole word.
    if (fields->GetChars(from, word.data(), end - from) != end - from) return field_rule::kGeneralFailure;
    if (const int32_t code = CheckSpanNesting(*this, index_entry_field::kKind, start, word); code != 0) return code;
    if (const int32_t code = CheckWord(word); code != 0) return code;
    return CheckInsertWithin(start, index_entry_field::kKind);
}

// Runs the same span checks as SetOverSpan but leaves refusal_ alone; the reading's length and the
// state of the list are not tested here.
int32_t CIndexEntryHandler::TestSpan(const CTextPos& start, int32_t end) {
    try {
        std::u16string word;
        return CheckSpan(start, end, word);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

int32_t CIndexEntryHandler::SetOverSpan(const CTextPos& start, int32_t end, std::u16string_view reading,
                                        int32_t parent) {
    // Cleared first, so that GetRefusal can't report the code of an earlier call.
    refusal_ = 0;
    try {
        if (index_ == nullptr || reading.size() > index_entry_field::kMaxUnits) return 0;
        std::u16string word;
        if (const int32_t code = CheckSpan(start, end, word); code != 0) {
            // An empty span and a text that cannot be read are refused without a code.
            if (code != index_entry_field::kEmptySpan && code != field_rule::kGeneralFailure) refusal_ = code;
            return 0;
        }
        const int32_t from = start.CharIndex;
        CParaCursor& cursor = *GetCursor();

        PageIndexEntry entry;
        entry.number = index_->NextNumber();
        // Zero means that no number could be had; it can't serve as an entry number, since a
        // parent of 0 stands for a main entry.
        if (entry.number == 0) return 0;
        // Only a main entry the list holds can have sub-entries.
        const PageIndexEntry* main =
            parent > 0 ? index_->FindEntry(parent, index_->GetCurrentList()) : nullptr;
        // The index has two levels only. With parent 7 held as a main entry, the new one gets
        // parent 7 and level 2; if 7 is itself a sub-entry or is unknown, it gets parent 0 and
        // level 1.
        entry.parent = main != nullptr && main->level == kMainLevel ? parent : 0;
        entry.level = entry.parent != 0 ? kSubLevel : kMainLevel;
        entry.word = word;
        entry.reading = std::u16string(reading);
        // The list comes before the text, so a refusal here leaves the text as it was.
        if (index_->AddEntry(entry) != 1) return 0;

        const auto number = static_cast<uint32_t>(entry.number);
        const auto parentNumber = static_cast<uint32_t>(entry.parent);
        // Number 0x00012345 is stored as 0x2345, 0x0001. EntryNumbersInText and GetEntryAtCaret
        // join the first two units again, so their order must not change.
        const std::array<char16_t, kEntryDataUnits> data = {plat::LowHalf(number), plat::HighHalf(number),
                                                            static_cast<char16_t>(entry.level),
                                                            plat::LowHalf(parentNumber), plat::HighHalf(parentNumber)};
        const std::u16string readingText(reading);
        if (cursor.WrapInFieldWithParam(from, end - from, index_entry_field::kKind, 0, index_entry_field::kAttributes,
                                        data.data(), static_cast<int32_t>(data.size()), 0,
                                        index_entry_field::kWordValue, 1, index_entry_field::kReadingValue,
                                        readingText.c_str(), true) <= 0) {
            // Without its field the entry would stand in the list with no place in the text.
            static_cast<void>(index_->RemoveEntry(entry.number));
            return 0;
        }
        RedrawFrom(cursor, from, 1);
        ReplaceCaret(*GetEdit());
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Returns the numbers in ascending order, not by place in the text, because CancelInSpan passes
// them to std::set_difference, which needs sorted input.
std::vector<int32_t> CIndexEntryHandler::EntryNumbersInText() {
    std::vector<int32_t> numbers;
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    if (fields == nullptr) return numbers;
    CFieldScanner entries(*fields, {index_entry_field::kKind});
    while (entries.Next()) {
        std::array<char16_t, kEntryDataUnits> data{};
        // Fewer than two units hold no complete number, so such a field is passed over.
        if (fields->GetFieldData(entries.Position(), data.data(), static_cast<int32_t>(data.size())) < 2) continue;
        numbers.push_back(static_cast<int32_t>(plat::JoinHalves(data[0], data[1])));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int32_t CIndexEntryHandler::CancelInSpan(const CTextPos& start, int32_t end) {
    try {
        if (Reach(start) == 0) return 0;
        // Must be taken before the fields are cancelled, since afterwards the text no longer tells
        // which numbers it held.
        const std::vector<int32_t> before = EntryNumbersInText();
        if (CancelKindFrom(index_entry_field::kKind, start, end) == 0) return 0;
        // Goes back to the start's text, so that the second scan covers the same text as the
        // first.
        if (index_ != nullptr && Reach(start) != 0) {
            const std::vector<int32_t> after = EntryNumbersInText();
            std::vector<int32_t> gone;
            // With 3, 5, 9 before and 5 after, 3 and 9 are removed from the list.
            std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
            for (const int32_t number : gone) static_cast<void>(index_->RemoveEntry(number));
        }
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
