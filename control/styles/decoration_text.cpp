/*
 * Holds one decoration text as a left, a centre and a right string and moves it between a text
 * store and those slots. Load finds the store by id and splits its text into the slots; Apply
 * empties a store and writes the slots back with separator fields between them. The alignment
 * value ties the two directions together: it says where a lone part belongs, and both splitting
 * and writing bring it up to date. Attach has to come before Load, which looks ids up in the
 * attached stores.
 */
#include "control/styles/decoration_text.h"

#include <algorithm>
#include <new>

#include "control/convert/area_field_rebind.h"
#include "control/styles/decoration_char_format.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/header_footer_record.h"
#include "control/textstore/text_store.h"

namespace vlk {
namespace {

constexpr char16_t kTab = u'\t';
constexpr char16_t kIdeographicSpace = u'\u3000';

// A partial insert counts as a failure, since the number of units inserted must equal the length
// of the text.
[[nodiscard]] bool InsertWhole(CTextStore& store, int32_t position, const std::u16string& text,
                               const CDecoCharFormat& format) {
    return InsertDecoratedText(store, position, text, format) == static_cast<int32_t>(text.size());
}

// The unset marker of the format's character size.
constexpr int32_t kUnsetCharSize = 0x7FFFFFFF;

// Brings the widths of the fields in the written text up to date for the format's character
// size; a format without one leaves them as they are.
[[nodiscard]] bool UpdateAreaFields(CTextStore& store, const CDecoCharFormat& format) {
    if (format.CharSize <= 0 || format.CharSize >= kUnsetCharSize) return true;
    return RebindAreaFields(store, nullptr, format.CharSize) == 1;
}

}  // namespace

void CDecorationText::Attach(CDocTextStores& stores) {
    for (std::u16string& part : parts_) part.clear();
    stores_ = &stores;
    // The bound store goes with the stores it came from; the alignment and the record settings
    // stay as they were.
    store_ = nullptr;
}

bool CDecorationText::Load(int16_t storeId) {
    CTextStore* store = stores_ != nullptr ? FindDecorationStore(*stores_, storeId) : nullptr;
    if (store == nullptr) return false;
    if (store->GetCount() > 1) {
        if (!Split(*store, alignment_)) return false;
    } else {
        for (std::u16string& part : parts_) part.clear();
    }
    store_ = store;
    return true;
}

bool CDecorationText::CopyFrom(const CDecorationText& other) {
    if (&other == this) return true;
    try {
        // The copy that may throw is made first and then moved in, so a failed allocation leaves
        // the old parts whole.
        std::array<std::u16string, kDecorationPartCount> parts = other.parts_;
        parts_ = std::move(parts);
    } catch (const std::bad_alloc&) {
        return false;
    }
    visible_ = other.visible_;
    margin_ = other.margin_;
    alignment_ = other.alignment_;
    return true;
}

void CDecorationText::TakeRecordSettings(const CHeaderFooterRecord& record) {
    visible_ = record.Visible;
    margin_ = record.Margin;
    extraValue_ = record.DecoValue16;
}

void CDecorationText::PutRecordSettings(CHeaderFooterRecord& record) const {
    record.Visible = visible_;
    record.Margin = margin_;
    record.DecoValue16 = extraValue_;
}

bool CDecorationText::Split(CTextStore& store, uint8_t knownAlignment) {
    for (std::u16string& part : parts_) part.clear();
    DecorationParts split;
    if (!SplitDecorationText(store, split)) return false;
    alignment_ = knownAlignment;
    if (alignment_ == kUnknownAlignment && split.count > 1) alignment_ = kSeveralParts;
    for (std::u16string& part : split.parts) std::replace(part.begin(), part.end(), kTab, kIdeographicSpace);
    // Alignments 1 and 2 equal the slot numbers of centre and right, so the value serves as the
    // index: a lone part with alignment 2 goes to slot 2. With alignment 0 or the unknown one it
    // stays where the split put it.
    if (split.count == 1 && (alignment_ == kCentred || alignment_ == kRightAligned)) {
        parts_[alignment_] = std::move(split.parts[0]);
        return true;
    }
    parts_ = std::move(split.parts);
    return true;
}

int32_t CDecorationText::PartCount() const {
    return static_cast<int32_t>(std::count_if(parts_.begin(), parts_.end(), [](const auto& part) { return !part.empty(); }));
}

bool CDecorationText::Apply(CTextStore& store, const CDecoCharFormat& format) {
    return WriteParts(store, format) && UpdateAreaFields(store, format);
}

bool CDecorationText::WriteParts(CTextStore& store, const CDecoCharFormat& format) {
    // The count includes the end-of-text unit, which must stay: a count of 6 deletes 5 units.
    const int32_t old = store.GetCount() - 1;
    if (old > 0 && store.DeleteChars(0, old) != old) return false;
    const int32_t count = PartCount();
    if (count == 0) return true;
    const bool singleCentre = count == 1 && !Part(kCentre).empty();
    const bool singleRight = count == 1 && !Part(kRight).empty();
    if ((singleCentre || singleRight) && alignment_ != kSeveralParts) {
        alignment_ = singleCentre ? kCentred : kRightAligned;
        return InsertWhole(store, 0, Part(singleCentre ? kCentre : kRight), format);
    }
    // Right part first, then each earlier part before it with a separator in between.
    alignment_ = kSeveralParts;
    // Inserting at position 0 pushes the earlier text to the right, hence the backward order. With
    // parts a, b, c and | for a separator the store grows as c, |c, b|c, |b|c, a|b|c; a lone left
    // part a ends as a||.
    if (!InsertWhole(store, 0, Part(kRight), format)) return false;
    for (const Slot slot : {kCentre, kLeft}) {
        if (InsertSeparatorField(store, 0) == 0 || !InsertWhole(store, 0, Part(slot), format)) return false;
    }
    return true;
}

}  // namespace vlk
