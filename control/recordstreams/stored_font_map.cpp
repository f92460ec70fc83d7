/*
 * Translates between stored font numbers and document font ids, with one vector of entries serving
 * both directions. Searches run from the front, so where a number occurs twice the earlier entry
 * answers. Loading fills the vector first and leaves each entry without a document font until
 * StoredFontToDocumentFont is asked for its number. Saving goes the other way:
 * DocumentFontToStoredFont appends an entry for each font it newly numbers, so the font list has
 * to be written after the records that name fonts. Standard and external-character fonts bypass
 * the entries and have caches of their own.
 */
#include "control/recordstreams/stored_font_map.h"

#include <algorithm>
#include <array>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/record_streams.h"
#include "control/styles/font_table.h"
#include "platform/text/stored_font_entry.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

using EntryBytes = std::array<uint8_t, plat::kStoredFontEntrySize>;

// Translates the converter's bits into the map's own. A Japanese, proportional font of an unknown
// face gives 1 | 2 | 0x80000000 = 0x80000003.
uint32_t MapFlagsOf(uint32_t conversion, bool unstorable) {
    uint32_t flags = 0;
    if ((conversion & plat::stored_font_flag::kJapanese) != 0) flags |= CStoredFontMap::kJapaneseFlag;
    if ((conversion & plat::stored_font_flag::kProportional) != 0) flags |= CStoredFontMap::kProportionalFlag;
    if (unstorable) flags |= CStoredFontMap::kUnstorableFlag;
    return flags;
}

CStoredFontMap::StoredFont StoredFontOf(const CStoredFontMap::Entry& entry) {
    return {entry.storedNumber, (entry.flags & CStoredFontMap::kJapaneseFlag) != 0,
            (entry.flags & CStoredFontMap::kProportionalFlag) != 0, entry.description};
}

// The map indexes to write: sorted by stored number as a signed value, the first entry of a
// number only.
std::vector<size_t> FontListOrder(const std::vector<CStoredFontMap::Entry>& entries) {
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Numbers from 0x8000 up turn negative and so come first in the list.
    const auto signedNumber = [&](size_t i) { return static_cast<int16_t>(entries[i].storedNumber); };
    // The sort must be stable: equal numbers stay in map order, so the erase below keeps the entry
    // that FindStoredFont would return. Stored numbers 5, 0xFFFE, 5 compare as 5, -2, 5, which
    // sorts to indexes 1, 0, 2 and leaves 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return signedNumber(a) < signedNumber(b); });
    order.erase(std::unique(order.begin(), order.end(),
                            [&](size_t a, size_t b) { return signedNumber(a) == signedNumber(b); }),
                order.end());
    return order;
}

}  // namespace

CStoredFontMap::CStoredFontMap(CFontTable* fonts, plat::FontNumbering& numbering)
    : fonts_(fonts), numbering_(numbering) {}

int32_t CStoredFontMap::ReadFontList(plat::IStream* stream, uint16_t /*tag*/, uint32_t bodyLength) {
    if (fonts_ == nullptr) return engine_result::kBadData;
    // Entries are kept as they are read, so the map never holds more than the stream gave.
    std::vector<Entry> entries;
    try {
        // The division rounds down: with 64-byte entries a body of 130 bytes gives two entries,
        // and the last 2 bytes are not read here.
        for (uint32_t i = 0; i < bodyLength / plat::kStoredFontEntrySize; ++i) {
            EntryBytes bytes{};
            if (const int32_t code = ReadRecordBytes(stream, bytes); code != engine_result::kOk) return code;
            const auto description = plat::StoredFontEntryToDescription(bytes);
            // A number dropped here is missing from the map, so a later StoredFontToDocumentFont
            // asks the numbering for it.
            if (!description) continue;
            entries.push_back(Entry{plat::StoredFontNumberOfEntry(bytes), kNoDocumentFont, 0, *description});
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    // The members change only once the whole list has been read, which is why the early returns
    // above can leave the old map in place. Entry pointers obtained before this are no longer
    // valid.
    entries_ = std::move(entries);
    standardFonts_.clear();
    return engine_result::kOk;
}

int32_t CStoredFontMap::WriteFontList(plat::IStream* stream, uint32_t* length) const {
    try {
        const std::vector<size_t> order = FontListOrder(entries_);
        for (const size_t index : order) {
            const Entry& entry = entries_[index];
            // The entry carries the map's number, whatever the description's own numbering says.
            plat::FontDescription description = entry.description;
            // Only the low half is replaced: extra 0x00120005 with stored number 7 becomes
            // 0x00120007.
            description.extra = plat::JoinHalves(entry.storedNumber, plat::HighHalf(description.extra));
            EntryBytes bytes{};
            // A failure here or in the write below leaves the earlier entries already in the
            // stream and *length unset.
            if (plat::DescriptionToStoredFontEntry(description, numbering_, bytes) == 0) {
                return engine_result::kWriteFailed;
            }
            if (const int32_t code = WriteRecordBytes(stream, bytes); code != engine_result::kOk) return code;
        }
        *length = static_cast<uint32_t>(order.size() * plat::kStoredFontEntrySize);
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

// The result points into entries_, so it holds only until the next entry is added or a list is
// read.
const CStoredFontMap::Entry* CStoredFontMap::FindStoredFont(uint16_t number) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.storedNumber == number; });
    return found != entries_.end() ? &*found : nullptr;
}

// Expects a real id: kNoDocumentFont would match the first entry that is not registered yet.
const CStoredFontMap::Entry* CStoredFontMap::FindDocumentFont(uint16_t fontId) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.documentFont == fontId; });
    return found != entries_.end() ? &*found : nullptr;
}

// Looks at all entries of the number, not just the first, because two document fonts may be given
// the same number.
bool CStoredFontMap::IsUnstorableFont(uint16_t number) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.storedNumber == number && (entry.flags & kUnstorableFlag) != 0;
    });
}

// Does not look for duplicates; callers search first. On failure the vector keeps its former
// contents.
bool CStoredFontMap::AddFontEntry(uint16_t fontId, uint16_t number, uint32_t flags,
                                  const plat::FontDescription& description) {
    try {
        entries_.push_back(Entry{number, fontId, flags, description});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Const because only the font table behind fonts_ changes; the caller has to keep the id.
uint16_t CStoredFontMap::RegisterFont(plat::FontDescription description) const {
    int16_t id = CFontTable::kNoFont;
    if (fonts_ == nullptr || !fonts_->FindOrAddFont(id, description)) return kNoDocumentFont;
    return static_cast<uint16_t>(id);
}

uint16_t CStoredFontMap::StoredFontToDocumentFont(uint16_t number) {
    const Entry* found = FindStoredFont(number);
    if (found == nullptr) {
        // A number the list lacks (a record written after it names its font): the numbering's.
        const auto description = numbering_.DescriptionOf(number);
        if (!description || !AddFontEntry(kNoDocumentFont, number, 0, *description)) return kNoDocumentFont;
        // The append may have moved the vector's storage, so the pointer is taken afresh. The new
        // entry stays in the map and is written with the next font list.
        found = &entries_.back();
    }
    // Turns the const pointer of the search into a writable reference by way of its index.
    Entry& entry = entries_[static_cast<size_t>(found - entries_.data())];
    // If registration fails the field stays kNoDocumentFont, so the next call tries again.
    if (entry.documentFont == kNoDocumentFont) entry.documentFont = RegisterFont(entry.description);
    return entry.documentFont;
}

// Reads the map alone: it neither asks the numbering nor registers a font, and leaves description
// untouched on false.
bool CStoredFontMap::GetStoredFontSpec(uint16_t number, plat::FontDescription& description) const {
    const Entry* entry = FindStoredFont(number);
    if (entry == nullptr) return false;
    description = entry->description;
    return true;
}

bool CStoredFontMap::GetStoredFontRecord(uint16_t number, FontRecord& record) {
    const uint16_t id = StoredFontToDocumentFont(number);
    // The id may come from an earlier call, so the table is asked whether it still has that entry
    // before the record is read.
    if (id == kNoDocumentFont || fonts_ == nullptr || fonts_->GetEntry(static_cast<int16_t>(id)) == nullptr) {
        return false;
    }
    fonts_->GetFontRecord(id, record);
    return true;
}

uint16_t CStoredFontMap::StandardFontToDocumentFont(uint32_t index) {
    if (index < standardFonts_.size() && standardFonts_[index] != kNoDocumentFont) return standardFonts_[index];
    // Only an index the numbering knows grows the cache: an index from a file cannot size it.
    const auto description = numbering_.StandardFont(index);
    if (!description) return kNoDocumentFont;
    const uint16_t id = RegisterFont(*description);
    if (id == kNoDocumentFont) return id;
    try {
        // Index 5 on an empty cache makes six slots, 0 to 4 holding kNoDocumentFont. Widening
        // before the addition keeps the largest index from wrapping to 0 where size_t is 64 bits.
        if (index >= standardFonts_.size()) standardFonts_.resize(size_t{index} + 1, kNoDocumentFont);
        standardFonts_[index] = id;
    } catch (const std::bad_alloc&) {
        // Not kept: found again on the next call.
    }
    return id;
}

// kept is the caller's cache member, so the id set here lasts beyond the call; on failure it still
// holds kNoDocumentFont.
uint16_t CStoredFontMap::GaijiFont(int32_t kind, uint16_t& kept) {
    if (kept != kNoDocumentFont || fonts_ == nullptr) return kept;
    plat::FontDescription description;
    if (!(kind == 0 ? fonts_->GetExtCharFont(description) : fonts_->GetExtCharFont2(description))) return kept;
    // Registered under the face alone: the table gives it its regular style.
    description.SetStyleName({});
    kept = RegisterFont(description);
    return kept;
}

uint16_t CStoredFontMap::GetFullWidthGaijiFont() { return GaijiFont(0, fullWidthGaiji_); }

uint16_t CStoredFontMap::GetHalfWidthGaijiFont() { return GaijiFont(1, halfWidthGaiji_); }

std::optional<CStoredFontMap::StoredFont> CStoredFontMap::DocumentFontToStoredFont(uint16_t fontId, int32_t bold,
                                                                                     int32_t italic) {
    int16_t id = CFontTable::kNoFont;
    // The search and the new entry below use the resolved id, not fontId, so a bold form with an
    // id of its own gets its own entry.
    if (fonts_ == nullptr || !fonts_->ResolveStyledFont(static_cast<int16_t>(fontId), bold, italic, id)) {
        return std::nullopt;
    }
    if (const Entry* entry = FindDocumentFont(static_cast<uint16_t>(id))) return StoredFontOf(*entry);
    plat::FontDescription description;
    // Zero means no description; a negative kind still gets a number but marks the entry
    // unstorable.
    const int32_t kind = fonts_->GetDescriptionKind(id, description);
    if (kind == 0) return std::nullopt;
    EntryBytes bytes{};
    const uint32_t conversion = plat::DescriptionToStoredFontEntry(description, numbering_, bytes);
    const uint16_t number = plat::StoredFontNumberOfEntry(bytes);
    // Number 0 counts as a failed conversion, so no entry is added under it here.
    if (conversion == 0 || number == 0) return std::nullopt;
    if (!AddFontEntry(static_cast<uint16_t>(id), number, MapFlagsOf(conversion, kind < 0), description)) {
        return std::nullopt;
    }
    return StoredFontOf(entries_.back());
}

std::optional<int16_t> CStoredFontMap::FontIdOfNumber(uint16_t number) {
    const uint16_t id = StoredFontToDocumentFont(number);
    if (id == kNoDocumentFont) return std::nullopt;
    return static_cast<int16_t>(id);
}

std::optional<uint16_t> CStoredFontMap::NumberOfFontId(int16_t fontId) {
    // Without this check -1 would become 0xFFFF in the cast, which is kNoDocumentFont.
    if (fontId < 0) return std::nullopt;
    const auto stored = DocumentFontToStoredFont(static_cast<uint16_t>(fontId), -1, -1);
    if (!stored) return std::nullopt;
    return stored->number;
}

}  // namespace vlk
