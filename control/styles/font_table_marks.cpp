// Marking the fonts that a document uses, so that a save keeps only those (and their
// variants) and writes only the used ones.
#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/font_table.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"

namespace vlk {

// The early return keeps usedCount_ equal to the number of marked entries however often a font is
// met. Variants get kKept only: they survive PurgeNotInUse, but Save does not write them unless
// they are used themselves.
void CFontTable::MarkEntryUsed(CFontEntry& entry) {
    if (entry.IsUsed()) return;
    ++usedCount_;
    entry.Flags |= CFontEntry::kUsed;
    for (const int16_t variantId : entry.VariantIds) {
        if (CFontEntry* variant = FindEntry(variantId)) variant->Flags |= CFontEntry::kKept;
    }
}

// The result does not tell whether id was found. It is true once all entries are used, which the
// callers take as the sign to stop looking.
bool CFontTable::MarkFontUsed(int16_t id) {
    if (CFontEntry* entry = FindEntry(id)) MarkEntryUsed(*entry);
    return AllEntriesUsed();
}

bool CFontTable::MarkFontIdsUsed(std::span<const int16_t> ids) {
    if (AllEntriesUsed()) return true;
    for (const int16_t id : ids) {
        if (MarkFontUsed(id)) return true;
    }
    return false;
}

bool CFontTable::MarkAreaFormatFonts(const CAreaFormat& format) {
    return MarkFontIdsUsed(format.FontIds);
}

bool CFontTable::MarkHeaderFooterFonts(std::span<const CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records) {
    for (const CHeaderFooterRecord& record : records) {
        if (MarkFontIdsUsed(record.Format.FontIds)) return true;
    }
    return false;
}

// The || chain ends at the first part that reports all entries used, so the remaining areas are
// not walked in vain.
bool CFontTable::MarkPageLayoutFonts(const CDocPageLayout& layout) {
    return MarkFontIdsUsed(layout.Body.FontIds) || MarkAreaFormatFonts(layout.FootnoteArea) ||
           MarkHeaderFooterFonts(layout.HeaderFooter);
}

bool CFontTable::MarkPageStyleFonts(const CPageLayoutStyle& style) {
    return MarkAreaFormatFonts(style.Body) || MarkAreaFormatFonts(style.FootnoteArea) ||
           MarkHeaderFooterFonts(style.HeaderFooter);
}

bool CFontTable::MarkTextStyleFonts(const CTextLayoutStyle& style) {
    return MarkFontIdsUsed(style.FontIds);
}

// A nonzero argument does the opposite of clearing: it marks each entry as used, and usedCount_
// follows.
void CFontTable::ClearUsedMarks(int32_t all) {
    if (all != 0) {
        MarkAllUsed();
        return;
    }
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        entries_.GetObjectAt(index)->Flags &= ~CFontEntry::kUsed;
    }
    usedCount_ = 0;
}

void CFontTable::MarkAllUsed() {
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        entries_.GetObjectAt(index)->Flags |= CFontEntry::kUsed;
    }
    usedCount_ = static_cast<int32_t>(GetCount());
}

void CFontTable::PurgeNotInUse() {
    constexpr uint32_t kInUse = CFontEntry::kUsed | CFontEntry::kKept;
    bool purged = false;
    // Walking from the end keeps the indexes still to be visited valid when an entry is removed.
    // usedCount_ needs no change, since a purged entry was not marked as used.
    for (uint32_t index = entries_.GetCount(); index-- > 0;) {
        uint16_t id = 0;
        const CFontEntry* entry = entries_.GetObjectAt(index, &id);
        if ((entry->Flags & kInUse) != 0) continue;
        // The key is read from the entry, so it has to leave the index before the entry is
        // deleted.
        keyIndex_.Remove(entry->Key.View(), id);
        static_cast<void>(entries_.RemoveAndDelete(id));  // the entry was just read at this index
        purged = true;
    }
    if (!purged) return;
    // An entry remembered from an earlier lookup may be among those just deleted.
    ForgetCachedEntries();
    // A variant id must not come to name a font added later under a purged id.
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) {
        for (int16_t& variantId : entries_.GetObjectAt(index)->VariantIds) {
            if (variantId != CFontEntry::kNoVariant && FindEntry(variantId) == nullptr) variantId = CFontEntry::kNoVariant;
        }
    }
}

}  // namespace vlk
