/*
 * Answers lookups in the page-style and text-style tables and decides which text styles a save
 * writes. Records and idMap run in step, one entry per record. After a load the low word is the
 * stored position and the high word the sheet's id; in a table built for a save they change
 * places. Lookups go by the low word, or by the high word when a save asks by number.
 * MapFrameTextStyle can also add a style, copied from the main pass's table, which must be filled
 * by then.
 */
#include "control/recordstreams/style_tables.h"

#include <algorithm>
#include <new>

namespace vlk {
namespace {

uint16_t LowWord(uint32_t entry) { return static_cast<uint16_t>(entry & 0xFFFF); }
uint16_t HighWord(uint32_t entry) { return static_cast<uint16_t>(entry >> 16); }

// The position of a style: by its stored number (the last entry whose high word is the key) or
// by the low word.
template <size_t Size>
int32_t PositionOf(const StyleTable<Size>& table, uint16_t key, bool byNumber) {
    if (!byNumber) return table.Find(key);
    // Runs from the end, so the last of several equal numbers wins, while Find returns the first
    // match of the low word.
    for (size_t k = table.idMap.size(); k-- > 0;) {
        if (HighWord(table.idMap[k]) == key) return static_cast<int32_t>(k);
    }
    return -1;
}

// The layout part (after the name) of the style the key picks; false when there is none.
template <size_t Size, size_t LayoutSize>
bool CopyLayoutOf(const StyleTable<Size>& table, uint16_t key, bool byNumber, std::span<uint8_t, LayoutSize> out) {
    const int32_t position = PositionOf(table, key, byNumber);
    if (position < 0) return false;
    const auto& record = table.records[static_cast<size_t>(position)];
    // The layout is the tail of the record, so it is counted back from the end.
    std::copy(record.end() - LayoutSize, record.end(), out.begin());
    return true;
}

}  // namespace

template <size_t Size>
int32_t StyleTable<Size>::Find(uint16_t key) const {
    const auto found = std::find_if(idMap.begin(), idMap.end(), [&](uint32_t entry) { return LowWord(entry) == key; });
    return found == idMap.end() ? -1 : static_cast<int32_t>(found - idMap.begin());
}

template <size_t Size>
uint16_t StyleTable<Size>::HighOf(uint16_t key) const {
    const int32_t position = Find(key);
    return position < 0 ? kNoStyleId : HighWord(idMap[static_cast<size_t>(position)]);
}

// The member templates are defined in this source file, so each record size in use needs its
// instantiation here.
template struct StyleTable<settings_records::kPageStyleRecordSize>;
template struct StyleTable<settings_records::kTextStyleRecordSize>;

bool CStyleTables::GetPageStyleData(std::span<uint8_t, kPageStyleLayoutSize> out, uint16_t key, bool byNumber) const {
    // Outside a save `byNumber` has no effect: the stored number is then the low word, which the
    // plain lookup searches.
    return CopyLayoutOf(page_, key, byNumber && pass_.saving, out);
}

bool CStyleTables::GetTextStyleData(std::span<uint8_t, kTextStyleLayoutSize> out, uint16_t key, bool byNumber) const {
    return CopyLayoutOf(text_, key, byNumber && pass_.saving, out);
}

bool CStyleTables::GetTextStyleRecord(uint16_t key, settings_records::TextStyleRecord& out, bool byNumber) const {
    const int32_t position = PositionOf(text_, key, byNumber && pass_.saving);
    return position >= 0 && GetTextStyleAt(static_cast<size_t>(position), out);
}

bool CStyleTables::GetTextStyleAt(size_t position, settings_records::TextStyleRecord& out) const {
    if (position >= text_.Count()) return false;
    out = text_.records[position];
    return true;
}

bool CStyleTables::IsTextStyleWritten(size_t position) const {
    if (position >= text_.idMap.size()) return false;
    const uint16_t id = LowWord(text_.idMap[position]);
    if (!IsSpecialTextStyle(id)) return true;
    // Marked ids count down from 0xFFFE: that id asks specialUsed_ about 0, and 0xFFFD about 1.
    // Without a specialUsed_ function no special style is written.
    return id >= kFirstMarkedId && specialUsed_ && specialUsed_(0xFFFE - id);
}

size_t CStyleTables::WrittenTextStyleCount() const {
    size_t written = 0;
    for (size_t k = 0; k < text_.Count(); ++k) written += IsTextStyleWritten(k) ? 1 : 0;
    return written;
}

uint16_t CStyleTables::MapFrameTextStyle(uint16_t key, const CStyleTables* mainPass) {
    // These passes only look the style up and never add one.
    if (pass_.flagsCode != 0 || pass_.IsMain()) return text_.HighOf(key);
    if (pass_.kind != record_pass_kind::kFrame) return kNoStyleId;
    if (const int32_t position = text_.Find(key); position >= 0) {
        return HighWord(text_.idMap[static_cast<size_t>(position)]);
    }
    settings_records::TextStyleRecord record{};
    if (mainPass == nullptr || !mainPass->GetTextStyleRecord(key, record, false)) return kNoStyleId;
    // Keeps the new number below kNoStyleId, which means that there is no style.
    if (text_.Count() >= kNoStyleId - 1) return kNoStyleId;
    const auto number = static_cast<uint16_t>(text_.Count() + 1);
    try {
        // Room is made in both lists first, so that neither push_back has to allocate and the
        // lists cannot end up with different lengths.
        text_.records.reserve(text_.records.size() + 1);
        text_.idMap.reserve(text_.idMap.size() + 1);
    } catch (const std::bad_alloc&) {
        return kNoStyleId;
    }
    text_.records.push_back(record);
    text_.idMap.push_back(uint32_t{number} << 16 | key);
    return number;
}

void CStyleTables::Clear() {
    page_ = {};
    text_ = {};
}

}  // namespace vlk
