/*
 * Rewrites a copied text into the older stored form. Run resets the state, copies characters,
 * marks and objects, and then starts the walk, whose workers edit the copy in place. ConvertField
 * works together with ConvertCharRecord through passFlags_: it sets a flag for the length of a
 * field's text, and each character record met there is adjusted by it. Settings thus move between
 * a field item and its characters, which makes the order of reading the item, building the new one
 * and walking the text important.
 */
#include "control/records/v5_text_save_pass.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "control/records/line_grid_item.h"
#include "control/records/link_code_client.h"
#include "control/records/v5_text_form.h"
#include "control/records/v5_text_document.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

using namespace v5_form;

// Field kinds whose own record can carry the setting at mask bits 20-21 for their text.
constexpr uint16_t kProhibitingKinds[] = {51, 52, 54};
}  // namespace

// The two stores must differ, since the copy inserts into one while it reads the other. A failure
// leaves whatever was already copied in the temporary store and the document.
int32_t CV5TextSavePass::Run(CTextStore* source, CTextStore* temporary, uint16_t sourceId, uint16_t temporaryId) {
    if (source == nullptr || temporary == nullptr || source == temporary) return kFailed;
    store_ = temporary;
    // The source's identifier is kept, not the copy's, because ConvertField decides by it which
    // texts may hold the underline and strike fields.
    textId_ = sourceId;
    position_ = 0;
    passFlags_ = 0;
    // The window may still hold units of the store of an earlier run.
    InvalidateWindow();
    try {
        if (!CopyText(*source, *temporary)) return kFailed;
        if (mode_ != kModeHeaders && !CopyMarks(sourceId, temporaryId)) return kFailed;
        if (document_ != nullptr && document_->HasRuledLineManager() &&
            !document_->CopyTextObjects(sourceId, temporaryId)) {
            return kFailed;
        }
        // Walk returns the units advanced, so 0 for an empty text is a success and only a negative
        // value is a failure.
        return Walk(WalkScope::kToEnd) >= 0 ? kSucceeded : kFailed;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

// A null document or store is passed over, and the result is the same.
int32_t CV5TextSavePass::End(CTextStore* temporary, uint16_t temporaryId) {
    if (document_ != nullptr && document_->HasRuledLineManager()) document_->RemoveTextObjects(temporaryId);
    if (temporary != nullptr) temporary->Clear();
    return kSucceeded;
}

// A count of 1 is the end-of-text unit alone. That unit is not copied from the source, and each
// block is inserted before the copy's own. A text of 1200 units goes over in blocks of 512, 512
// and 176.
bool CV5TextSavePass::CopyText(CTextStore& source, CTextStore& temporary) {
    // The copy starts from an empty store: nothing of an earlier text may mix into it.
    if (temporary.GetCount() != 1) return false;
    char16_t units[kWindowUnits];
    std::vector<CTextAttrRecord> records(kWindowUnits);
    const int32_t total = source.GetCount() - 1;
    for (int32_t pos = 0; pos < total;) {
        // The loop advances by what was really read; a read of nothing is a failure, which also
        // keeps the loop from running forever.
        const int32_t n = source.GetCharsAndAttrs(pos, std::min(kWindowUnits, total - pos), units, records.data());
        if (n <= 0 || temporary.InsertCharsWithAttrs(temporary.GetCount() - 1, n, units, records.data()) != n) {
            return false;
        }
        pos += n;
    }
    return true;
}

// Without a document or a mark table there is nothing to copy, which counts as success. An entry
// that cannot be read is skipped like one of another text.
bool CV5TextSavePass::CopyMarks(uint16_t sourceId, uint16_t temporaryId) {
    CTextPositionTable* marks = document_ != nullptr ? document_->GetMarkTable() : nullptr;
    if (marks == nullptr) return true;
    for (uint32_t index = 0; index < marks->GetCount(); ++index) {
        uint16_t id = 0;
        TextMark mark;
        if (!marks->GetAt(index, id, mark) || mark.storeId != sourceId) continue;
        std::u16string_view name = mark.name.View();
        if ((mark.flags & TextMark::kGeneratedName) != 0) name = StripGeneratedSuffix(name, id);
        // Copy marks: the document's own marks stay in their text.
        if (!marks->AddCopyMark(id, temporaryId, mark.position, CWString(name))) return false;
    }
    return true;
}

// The result comes from comparing with the original, so a record that already has the wanted
// values is not written back.
bool CV5TextSavePass::ConvertCharRecord(CTextAttrRecord& record) {
    const CTextAttrRecord original = record;
    for (const uint32_t shift : {CTextAttrRecord::kClosenessShift, CTextAttrRecord::kProhibitDivideShift}) {
        if (record.GetSwitch(shift) == kRunEndSetting) SetSetting(record, shift, kOnSetting);
    }
    if ((passFlags_ & kInProhibitingField) != 0) SetSetting(record, CTextAttrRecord::kProhibitDivideShift, kOnSetting);
    // BuildV5OverlayField has already taken these values from the first character into the field
    // item. Clearing covers only the bits of the field concerned: line kinds of 0x0125 become
    // 0x0120 under an underline field, 0x0025 under a strike field and 0x0020 under both.
    if ((passFlags_ & kInUnderlineField) != 0) {
        record.CharColor = kUnsetColour;
        record.DecoColor = kUnsetColour;
        record.LineKinds = static_cast<uint16_t>(record.LineKinds & ~0xFu);
    }
    if ((passFlags_ & kInStrikeField) != 0) {
        record.DecoColor = kUnsetColour;
        record.LineKinds = static_cast<uint16_t>(record.LineKinds & ~0xF00u);
    }
    return !(record == original);
}

bool CV5TextSavePass::ConvertAttrBlock(int32_t length) {
    CAttrBlock block(store_);
    // The block's own length must agree with the one the walk read, or stepping on by it would
    // land inside another element.
    if (block.Attach(position_) == 0 || block.Length() != length) return false;
    int32_t keyPos = -1;
    int32_t count = 0;
    int32_t logicalLength = 0;
    int32_t delta = 0;
    int32_t removed = 0;
    if (block.FindKey(kRankKey, keyPos, count, logicalLength) != 0) {
        char16_t values[2] = {};
        // The values are read before the key is removed. The second one becomes the style key,
        // unless the block already has a style key, which then wins.
        if (block.GetValue(kRankKey, values, 2, count) == 0 || count < 2 || block.RemoveKey(kRankKey, removed) == 0) {
            return false;
        }
        if (block.FindKey(kStyleKey, keyPos, count, logicalLength) == 0) {
            if (block.SetValue(kStyleKey, 1, &values[1], delta) == 0) return false;
            if (document_ != nullptr) document_->MarkTextStyleUsed(values[1]);
        }
    }
    if (block.FindKey(kLineGridKey, keyPos, count, logicalLength) != 0) {
        // The grid item's entries go back to the old key: the flag words as its units, each
        // with its line record out of the neutral form.
        std::vector<LineGridEntry> entries;
        // The entries must be read out first, because removing the key takes them from the block.
        if (!ReadLineGridItem(*store_, position_, -1, entries) || block.RemoveKey(kLineGridKey, removed) == 0) return false;
        std::u16string units(entries.size(), u'\0');
        std::vector<CTextAttrRecord> records(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            units[i] = static_cast<char16_t>(entries[i].Flags);
            records[i].ReadBytes(entries[i].Record.data());
            records[i].FromNeutral();
        }
        if (block.SetValueUnmapped(kOldLineGridKey, static_cast<int32_t>(units.size()), units.data(), records.data(), delta) == 0) {
            return false;
        }
    }
    // A change of equal length needs no refill: the stale units lie inside the block, which the
    // walk leaves behind here, and the units after it have not moved.
    if (block.Length() != length) InvalidateWindow();
    position_ += block.Length();
    return true;
}

bool CV5TextSavePass::ConvertField(int32_t length) {
    const char16_t kind = store_->GetChar(position_ + kKindUnit);
    if (std::find(std::begin(kProhibitingKinds), std::end(kProhibitingKinds), kind) != std::end(kProhibitingKinds)) {
        CTextAttrRecord own;
        // The field's setting is read from the record of its first unit and then spread over the
        // characters of its text. When it is off, only the item is stepped over and the current
        // walk goes on into the text.
        if (store_->GetCharAttr(position_, own) && IsSettingOn(own.GetSwitch(CTextAttrRecord::kProhibitDivideShift))) {
            return WalkFieldText(length, kInProhibitingField);
        }
        position_ += length;
        return true;
    }
    switch (kind) {
        case kKindColoured: {
            V5ItemImage item;
            if (length < kColouredItemLength || !ReadItem(position_, kColouredItemLength, item)) return false;
            // Only the first unit's record changes; the other records are written back as they
            // were read.
            item.records[0].CharColor = kUnsetColour;
            if (!WriteRecords(position_, kColouredItemLength, item.records.data())) return false;
            position_ += length;
            return true;
        }
        // After a conversion position_ is behind the new item; after the fallback it stays where
        // the text now begins.
        case kKindHyperlink:
            // A hyperlink that cannot take the long form becomes its plain text, walked next.
            return ConvertHyperlinkToV5(length) || ReduceFieldToText(position_, length);
        // The overlay item must be built before the text is walked, because the walk clears the
        // colours and line kinds that the item takes over.
        case kKindUnderline:
        case kKindStrike:
            // Only the body and the footnote text keep these fields in the older form.
            if (textId_ != 0 && textId_ != 1) return ReduceFieldToText(position_, length);
            return BuildV5OverlayField(length, kind) &&
                   WalkFieldText(kOverlayLength, kind == kKindUnderline ? kInUnderlineField : kInStrikeField);
        case kKindFrameText: {
            // The field goes with the 13-unit item that follows it; anything else there is damage.
            char16_t head[4] = {};
            if (store_->GetChars(position_ + length, 4, head) != 4 || head[0] != item_unit::kItemStart ||
                plat::JoinHalves(head[2], head[3]) != static_cast<uint32_t>(kColouredItemLength)) {
                return false;
            }
            // Both items count as the code part, so the parameter item is looked for behind the
            // second one.
            return ReduceFieldToText(position_, length + kColouredItemLength);
        }
        default:
            position_ += length;
            return true;
    }
}

// position_ stays on the replaced item, and WalkFieldText then starts from there with the new
// length.
bool CV5TextSavePass::BuildV5OverlayField(int32_t length, uint16_t kind) {
    V5ItemImage old;
    if (!ReadItem(position_, length, old)) return false;
    // The search starts behind the parameter item: if its visibility bit were clear, starting on
    // it would skip the field's own text.
    const int32_t textStart = position_ + length + (IsParamItemAt(position_ + length) ? kParamItemLength : 0);
    const CTextAttrRecord first = FindNextCharRecord(textStart);
    // An underline keeps its four-bit kind, while any strike kind is reduced to 1: line kinds of
    // 0x0300 give 1. Without the matching presence flag the value stays 0.
    char16_t lineKind = 0;
    if (kind == kKindUnderline) {
        if ((first.Flags & CTextAttrRecord::kUnderLinePresent) != 0) lineKind = first.LineKinds & 0xFu;
    } else if ((first.Flags & CTextAttrRecord::kStrikeThroughPresent) != 0 && ((first.LineKinds >> 8) & 0xFu) != 0) {
        lineKind = 1;
    }
    // The front of the old item (header and data) with its records, padded, then its trailer.
    const int32_t front = std::min(length, kOverlayLength) - kTrailerUnits;
    V5ItemImage item;
    item.units.assign(old.units.begin(), old.units.begin() + front);
    item.records.assign(old.records.begin(), old.records.begin() + front);
    // Zero units and blank records fill the gap, so the trailer always ends at kOverlayLength.
    // From a longer old item, the data between the front and the trailer is dropped.
    item.units.resize(kOverlayLength - kTrailerUnits, 0);
    item.records.resize(kOverlayLength - kTrailerUnits, CTextAttrRecord::Blank());
    item.units.insert(item.units.end(), old.units.end() - kTrailerUnits, old.units.end());
    item.records.insert(item.records.end(), old.records.end() - kTrailerUnits, old.records.end());
    item.units[kColourUnit] = plat::LowHalf(first.CharColor);
    item.units[kColourUnit + 1] = plat::HighHalf(first.CharColor);
    item.units[kLineKindUnit] = lineKind;
    item.units[kDecoColourUnit] = plat::LowHalf(first.DecoColor);
    item.units[kDecoColourUnit + 1] = plat::HighHalf(first.DecoColor);
    // Comes last, since the copied header and trailer still carry the old length.
    SetItemLength(item);
    return ReplaceElements(position_, length, item);
}

// The new item is built completely in memory before the store is touched, so a link whose code
// cannot be turned into text is refused early and the caller can still reduce the field to its
// text.
bool CV5TextSavePass::ConvertHyperlinkToV5(int32_t length) {
        // A shorter item would make the text length n negative.
        if (length < kV6LinkFrame) return false;
    V5ItemImage old;
    if (!ReadItem(position_, length, old)) return false;
    const int32_t n = length - kV6LinkFrame;
    V5ItemImage item;
    item.units.assign(kV5LinkLength, 0);
    item.records.assign(kV5LinkLength, CTextAttrRecord::Blank());
    std::copy(old.units.begin(), old.units.begin() + kTypeUnit + 1, item.units.begin());
    std::copy(old.records.begin(), old.records.begin() + kTypeUnit + 2, item.records.begin());
    if (old.units[kTypeUnit] == kCodedLinkType && old.units[kV5TextUnit] == 0) {
        const std::u16string_view code(old.units.data() + kV6TextUnit,
                                       std::min(static_cast<size_t>(n), kMaxCodeUnits));
        const std::optional<std::u16string> text = LinkCodeToText(code, kV5MaxText);
        if (!text) return false;
        std::copy(text->begin(), text->end(), item.units.begin() + kV5TextUnit);
    } else {
        // Text beyond kV5MaxText units is cut off, and the units after a shorter text stay 0.
        const int32_t kept = std::min(n, kV5MaxText);
        std::copy(old.units.begin() + kV6TextUnit, old.units.begin() + kV6TextUnit + kept,
                  item.units.begin() + kV5TextUnit);
        std::copy(old.records.begin() + kV6TextUnit, old.records.begin() + kV6TextUnit + kept,
                  item.records.begin() + kV5TextUnit);
    }
    // The last two trailer units come from the old item; the two before them are the length that
    // SetItemLength writes.
    std::copy(old.units.end() - 2, old.units.end(), item.units.end() - 2);
    std::copy(old.records.end() - 2, old.records.end(), item.records.end() - 2);
    SetItemLength(item);
    if (!ReplaceElements(position_, length, item)) return false;
    position_ += kV5LinkLength;
    return true;
}

}  // namespace vlk
