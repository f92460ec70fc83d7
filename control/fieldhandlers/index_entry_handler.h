#pragma once
// The handler of index entries (kind 17): a word of the text marked as an entry of the
// document's page index. The word stays in the text as the field's key-0 parameter text, the
// reading it sorts by is the key-1 parameter text, and the entry itself (number, word, reading,
// level, main entry) lives in the page-index list, which journals its own changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/fields/field_handler.h"
#include "control/links/page_index_manager.h"

namespace vlk {

namespace index_entry_field {
inline constexpr uint16_t kKind = CPageIndexManager::kFieldKind;
inline constexpr uint32_t kAttributes = 0x3A7;
inline constexpr uint16_t kWordValue = 1;
inline constexpr uint16_t kReadingValue = 0;
// The units of a word or a reading an entry keeps.
inline constexpr size_t kMaxUnits = PageIndexEntry::kMaxUnits;
// Refusals of a span.
inline constexpr int32_t kWordTooLong = 0x01011C20;
inline constexpr int32_t kForbiddenCharacter = 0x01011C21;
inline constexpr int32_t kInHeaderFooter = 0x01011C22;
inline constexpr int32_t kInFootnote = 0x01011C23;
inline constexpr int32_t kInLayoutBox = 0x01011C24;
inline constexpr int32_t kEmptySpan = 0x01011195;
}  // namespace index_entry_field

class CIndexEntryHandler final : public CFieldHandler {
public:
    // The entries go to and from `index` (null: no entry can be made).
    CIndexEntryHandler(CEditPublic& edit, CPageIndexManager* index) : CFieldHandler(&edit), index_(index) {}

    // The units [start, end) of the start's text become one index entry with the reading (none
    // when empty) under the main entry `parent` (0, or a number the list does not hold: a main
    // entry). 1, else 0 with nothing changed (a refusal code in GetRefusal; none for a reading
    // longer than 64 units, an empty span or a full list).
    [[nodiscard]] int32_t SetOverSpan(const CTextPos& start, int32_t end, std::u16string_view reading, int32_t parent);
    // Every index entry that starts in [start, end), or holds start, goes from the text (its word
    // stays) and from the page-index list. 1 when any went.
    [[nodiscard]] int32_t CancelInSpan(const CTextPos& start, int32_t end);

    // Whether [start, end) may become an index entry (IRange IsExecutable 4): 0, else the
    // refusal SetOverSpan would give (kEmptySpan for an empty span, kNoMemory when the text
    // cannot be copied).
    [[nodiscard]] int32_t TestSpan(const CTextPos& start, int32_t end);
    static constexpr int32_t kNoMemory = 0x01011196;

    int32_t GetRefusal() const { return refusal_; }

    // The entry number of the nearest index entry among the fields the caret stands for: 1, or
    // 0 (number untouched) when there is none.
    [[nodiscard]] int32_t GetEntryAtCaret(uint32_t& number);

    // Whether a unit may stand in an index word: no control character but U+0004, no comma and
    // no ideographic comma, half or full width.
    static bool IsWordUnit(char16_t unit);

private:
    // 0 when the start's text takes index entries, else the refusal.
    int32_t CheckTextKind(const CTextPos& start);
    // The checks of a span, its units read into word: 0, else the refusal.
    int32_t CheckSpan(const CTextPos& start, int32_t end, std::u16string& word);
    // The word under [from, end) checked: 0, else the refusal.
    static int32_t CheckWord(std::u16string_view word);
    // The entry numbers of the index-entry fields of the current text, in text order.
    std::vector<int32_t> EntryNumbersInText();

    CPageIndexManager* index_;
    int32_t refusal_ = 0;
};

}  // namespace vlk
