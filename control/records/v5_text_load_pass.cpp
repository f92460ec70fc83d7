/*
 * Rewrites a version-5 text inside its store, element by element from position 0. Run resets the
 * walk's state and starts it; the three overrides then deal with what stands at position_: a
 * character's record, an attribute block or a field item. Blocks and fields are read into an
 * image, checked and replaced, and they move position_ past the result themselves, because its
 * length can differ from the old one. Underline and strike-through fields pass their colours and
 * line kinds to the characters of their text through fieldRecord_ and the field bits of
 * passFlags_.
 */
#include "control/records/v5_text_load_pass.h"

#include <new>
#include <optional>
#include <string>

#include "control/records/line_grid_item.h"
#include "control/records/link_code_client.h"
#include "control/records/v5_text_form.h"
#include "control/records/v5_text_document.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

using namespace v5_form;

constexpr uint32_t kRed = 0x0000FF;
constexpr uint16_t kStrikeKind = 7;

// The entries of key 0 and key 144 in a block image: the first value of key 0, and the place
// and count of key 144's values. False for a block whose entries run past it.
struct LoadedKeys {
    // Empty when the block has no key 0, which is different from a key 0 without values:
    // ConvertAttrBlock refuses the latter.
    std::optional<int32_t> styleValueCount;
    uint16_t style = 0;
    // An index into both the units and the records of the image; -1 when key 144 is absent.
    int32_t gridOffset = -1;
    int32_t gridCount = 0;
};

// Entries start at unit 4 as key, count and then count values, and must stop before the 4-unit
// trailer. In a block of 14 units the limit is 10: key 0 with one value at 4 leads on to 7, where
// an entry with 4 values would end at 13 and fail the block.
bool FindLoadedKeys(const V5ItemImage& block, LoadedKeys& keys) {
    const int32_t entriesEnd = block.Length() - kTrailerUnits;
    for (int32_t p = 4; p + 2 <= entriesEnd;) {
        const uint16_t key = block.units[p];
        const int32_t count = block.units[p + 1];
        if (key == CAttrBlock::kEndKey) return true;
        if (p + 2 + count > entriesEnd) return false;
        if (key == kStyleKey) {
            keys.styleValueCount = count;
            if (count > 0) keys.style = block.units[p + 2];
        } else if (key == kOldLineGridKey) {
            keys.gridOffset = p + 2;
            keys.gridCount = count;
        }
        p += 2 + count;
    }
    return true;
}

}  // namespace

int32_t CV5TextLoadPass::Run(CTextStore* store) {
    if (store == nullptr) return kFailed;
    store_ = store;
    position_ = 0;
    passFlags_ = 0;
    // A window filled by an earlier run could still show another store's text.
    InvalidateWindow();
    try {
        return Walk(WalkScope::kToEnd) >= 0 ? kSucceeded : kFailed;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

bool CV5TextLoadPass::ConvertCharRecord(CTextAttrRecord& record) {
    const CTextAttrRecord original = record;
    std::optional<CTextAttrRecord> next;
    for (const uint32_t shift : {CTextAttrRecord::kClosenessShift, CTextAttrRecord::kProhibitDivideShift}) {
        if (!IsSettingOn(record.GetSwitch(shift))) continue;
        // The next character is looked up only when a setting is on, and once for both settings.
        if (!next) next = FindNextCharRecord(position_ + 1);
        // A run ends where the next character has the value 0: of the values 2, 2, 2, 0 the third
        // becomes 3.
        if (next->GetSwitch(shift) == 0) SetSetting(record, shift, kRunEndSetting);
    }
    // An underline field rebuilds the record from blank, which also discards the settings made
    // above. The strike-through step only overwrites colours and its own kind, so it must come
    // second for text in both fields to keep its underline.
    if ((passFlags_ & kInUnderlineField) != 0) {
        record = CTextAttrRecord::Blank();
        record.CharColor = fieldRecord_.CharColor;
        record.DecoColor = fieldRecord_.DecoColor;
        record.SetUnderLine(fieldRecord_.LineKinds & 0xFu);
    }
    if ((passFlags_ & kInStrikeField) != 0) {
        record.CharColor = fieldRecord_.CharColor;
        record.DecoColor = fieldRecord_.DecoColor;
        // Whatever strike kind the field gave, the characters get the one kind kStrikeKind.
        // LineKinds 0x0203 gives underline 3 and, for the nonzero 2, strike 7.
        record.SetStrikeThrough(((fieldRecord_.LineKinds >> 8) & 0xFu) != 0 ? kStrikeKind : 0);
    }
    return !(record == original);
}

bool CV5TextLoadPass::ConvertAttrBlock(int32_t length) {
    V5ItemImage image;
    LoadedKeys keys;
    if (!ReadItem(position_, length, image) || !FindLoadedKeys(image, keys)) return false;
    CAttrBlock block(store_);
    if (block.Attach(position_) == 0) return false;
    bool changed = false;
    int32_t delta = 0;
    if (keys.styleValueCount) {
        // A document is needed only when key 0 is present. A style without a rank keeps its key 0.
        if (*keys.styleValueCount < 1 || document_ == nullptr) return false;
        const int32_t rank = document_->RankOfTextStyle(keys.style);
        if (rank > 0) {
            // Rank 3 gives the pair 3 and 0xFFFB.
            const char16_t values[2] = {static_cast<char16_t>(rank), static_cast<char16_t>(kRankBase - rank)};
            int32_t removed = 0;
            if (block.SetValue(kRankKey, 2, values, delta) == 0 || block.RemoveKey(kStyleKey, removed) == 0) {
                return false;
            }
            changed = true;
        }
    }
    if (keys.gridOffset >= 0) {
        // Each unit with its record becomes an entry of the grid item: the unit's flag word and
        // the record in its neutral form with the four corner bytes from flag bits 8-11.
        std::vector<LineGridEntry> entries(static_cast<size_t>(keys.gridCount));
        for (size_t i = 0; i < entries.size(); ++i) {
            // Units and records come from the image read before the edits, so the offset still
            // holds although the style key may have been replaced in the store.
            const char16_t unit = image.units[static_cast<size_t>(keys.gridOffset) + i];
            CTextAttrRecord record = image.records[static_cast<size_t>(keys.gridOffset) + i];
            record.ToNeutral();
            uint8_t* flagBytes[4] = {&record.BoldEdge, &record.OpenEdge, &record.OpenPattern, &record.Pattern};
            // A flag word of 0x0500 has bits 8 and 10 set, which makes BoldEdge and OpenPattern 3
            // and the other two 0.
            for (uint32_t bit = 0; bit < 4; ++bit) *flagBytes[bit] = (unit >> (8 + bit)) & 1u ? 3 : 0;
            entries[i].Flags = unit;
            record.WriteBytes(entries[i].Record.data());
        }
        const std::vector<char16_t> item = EncodeLineGridItem(entries);
        // The block reads the old key as the line-grid key: the first removal takes a line-grid
        // entry when there is one, the second the old entry.
        int32_t removed = 0;
        if (block.RemoveKey(kLineGridKey, removed) != 0) static_cast<void>(block.RemoveKey(kLineGridKey, removed));
        if (block.SetValue(kLineGridItemKey, static_cast<int32_t>(item.size()), item.data(), delta) == 0) return false;
        changed = true;
    }
    if (changed) InvalidateWindow();
    // The block's own length is used because its entries may have changed size: key 0 with one
    // value takes 3 units, key 80 with its two takes 4.
    position_ += block.Length();
    return true;
}

void CV5TextLoadPass::BuildFieldRecord(const V5ItemImage& item, uint16_t kind) {
    // Inside another such field the record starts from that field's, so that text both
    // underlined and struck through keeps both lines.
    if ((passFlags_ & (kInUnderlineField | kInStrikeField)) == 0) fieldRecord_ = CTextAttrRecord::Blank();
    // The colours come from this item even inside another field; only the line kind of the
    // enclosing field can live on.
    fieldRecord_.CharColor = plat::JoinHalves(item.units[kColourUnit], item.units[kColourUnit + 1]);
    fieldRecord_.DecoColor = plat::JoinHalves(item.units[kDecoColourUnit], item.units[kDecoColourUnit + 1]);
    if (kind == kKindUnderline) {
        fieldRecord_.SetUnderLine(item.units[kLineKindUnit]);
    } else {
        fieldRecord_.SetStrikeThrough(item.units[kLineKindUnit]);
    }
}

bool CV5TextLoadPass::ConvertField(int32_t length) {
    const char16_t kind = store_->GetChar(position_ + kKindUnit);
    switch (kind) {
        case kKindColoured: {
            V5ItemImage item;
            if (length < kColouredItemLength || !ReadItem(position_, kColouredItemLength, item)) return false;
            item.records[0].CharColor = kRed;
            item.records[0].Flags |= CTextAttrRecord::kNotBlank;
            if (!WriteRecords(position_, kColouredItemLength, item.records.data())) return false;
            position_ += length;
            return true;
        }
        case kKindHyperlink:
            // A hyperlink that cannot take the short form becomes its plain text, walked next.
            return ConvertHyperlinkToV6(length) || ReduceFieldToText(position_, length);
        case kKindUnderline:
        case kKindStrike: {
            V5ItemImage item;
            if (length < kLeastOverlayLength || !ReadItem(position_, length, item)) return false;
            const CTextAttrRecord outer = fieldRecord_;
            // Must run before the field's text is walked, since it reads from passFlags_ whether
            // an enclosing field is open.
            BuildFieldRecord(item, kind);
            const bool walked = WalkFieldText(length, kind == kKindUnderline ? kInUnderlineField : kInStrikeField);
            // Text that follows an inner field still belongs to the outer one and needs its
            // colours and lines again.
            fieldRecord_ = outer;
            return walked;
        }
        default:
            position_ += length;
            return true;
    }
}

// Each check that can refuse the link comes before the store is changed, so ConvertField can still
// reduce the same item to text at the same position and length.
bool CV5TextLoadPass::ConvertHyperlinkToV6(int32_t length) {
        V5ItemImage old;
    if (length <= kTypeUnit + kTrailerUnits || !ReadItem(position_, length, old)) return false;
    // The link text ends at its NUL or where the trailer begins.
    const int32_t textEnd = length - kTrailerUnits;
    // In a 64-unit item the trailer begins at 60; text in units 9-11 with NUL at 12 gives a length
    // of 3.
    int32_t textLength = 0;
    while (kV5TextUnit + textLength < textEnd && old.units[kV5TextUnit + textLength] != 0) ++textLength;
    const std::u16string_view text(old.units.data() + kV5TextUnit, static_cast<size_t>(textLength));

    std::u16string shortText(text);
    std::vector<CTextAttrRecord> textRecords(old.records.begin() + kV5TextUnit,
                                             old.records.begin() + kV5TextUnit + textLength);
    if (old.units[kTypeUnit] == kCodedLinkType) {
        const std::optional<std::u16string> code = LinkTextToCode(text);
        if (!code || code->empty() || code->size() > kMaxCodeUnits) return false;
        shortText = *code;
        // The code's units match no single character of the old text, so they all take the record
        // of the link type unit.
        textRecords.assign(shortText.size(), old.records[kTypeUnit]);
    }
    const auto n = static_cast<int32_t>(shortText.size());
    V5ItemImage item;
    item.units.assign(old.units.begin(), old.units.begin() + kTypeUnit + 1);
    item.records.assign(old.records.begin(), old.records.begin() + kTypeUnit + 1);
    item.units.push_back(0);
    item.records.push_back(old.records[kTypeUnit]);
    item.units.insert(item.units.end(), shortText.begin(), shortText.end());
    item.records.insert(item.records.end(), textRecords.begin(), textRecords.end());
    item.units.insert(item.units.end(), old.units.end() - kTrailerUnits, old.units.end());
    item.records.insert(item.records.end(), old.records.end() - kTrailerUnits, old.records.end());
    // The copied trailer still carries the old length, so this has to wait until the item is
    // complete. Three units of text make 9 + 1 + 3 + 4 = 17 units, the same 14 + 3 by which the
    // position moves on.
    SetItemLength(item);
    if (!ReplaceElements(position_, length, item)) return false;
    position_ += n + kV6LinkFrame;
    return true;
}

}  // namespace vlk
