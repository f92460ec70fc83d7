// IAutoLayoutFrame: one slot's text and fonts (see auto_layout_objects.h).

#include <optional>

#include "common/macro_string.h"
#include "control/frameobjects/auto_layout_codes.h"
#include "control/frameobjects/auto_layout_objects.h"
#include "control/styles/special_font_names.h"

namespace vlk {

namespace {

// Lets macros read and write one slot of an area: its text and its four fonts. The object holds no
// slot data itself; its accessors go through Record, which locks the area and finds the slot, and
// they do nothing once that fails. Font arguments pass through ReadFontValue, which turns a name
// or a number into an id. Indexes 0 to 3 stand for Japanese, kana, roman and numeric, and kSlots,
// fontIds and fontNames must share that order.
constexpr FontSlot kSlots[] = {FontSlot::kJapanese, FontSlot::kKana, FontSlot::kRoman, FontSlot::kNumeric};

// An id of -1 means that no font was resolved; the name can still be set then.
struct FontValue {
    int16_t id = -1;
    std::optional<std::u16string> name;  // set for a name, empty for a number
};

// The font value of an argument for a slot; none when it is no font value (missing, empty, a
// boolean, a real, an object).
std::optional<FontValue> ReadFontValue(const kelto::CMacroArgs& args, uint32_t index, size_t slot, CFontTable* fonts) {
    if (index >= args.GetCount()) return std::nullopt;
    kelto::CMacroValue value;
    args.GetItemResolved(&value, index, kelto::macro_tag::kResolveAll);
    const uint32_t type = value.GetType();
    if (type == kelto::macro_type::kString) {
        kelto::CMacroString holder;
        value.ToString(holder);
        // Shortened before the look-up, so the id is sought for the same text that is stored.
        std::u16string name(holder.View().substr(0, CAlFrameRecord::kFontNameUnits));
        const std::optional<int16_t> id = FontIdForSlot(fonts, kSlots[slot], name);
        // A name without an id is still a font value: it is kept with -1 and reads back as given.
        return FontValue{id.value_or(int16_t{-1}), std::move(name)};
    }
    if (type == kelto::macro_type::kByte || type == kelto::macro_type::kShort || type == kelto::macro_type::kLong) {
        const int32_t number = value.ToLong();
        int16_t id = -1;
        // Number 2 follows the Japanese font and is open to kana, roman and numeric; 3 follows the
        // roman font and is open to numeric alone. So 3 on the kana slot gives -1, as do other
        // numbers.
        if (number == 2 && slot >= 1) id = kAsJapaneseFontId;
        if (number == 3 && slot == 3) id = kAsRomanFontId;
        return FontValue{id, std::u16string()};
    }
    return std::nullopt;
}

}  // namespace

// The returned pointer lies inside the area record, so the caller's hold must live as long as the
// pointer is used. Null means that the area has gone or no longer has this slot.
CAlFrameRecord* CAlFrame::Record(std::shared_ptr<CAlAreaRecord>& hold) const {
    hold = record_.lock();
    return hold != nullptr && slot_ < hold->frames.size() ? &hold->frames[slot_] : nullptr;
}

void CAlFrame::GetPlaceholder(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CAlFrame::GetNameProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::shared_ptr<CAlAreaRecord> hold;
    if (const CAlFrameRecord* record = Record(hold)) {
        result.SetString(kelto::CMacroString::ConstructFromWide(std::u16string(LookUpAutoLayoutName(record->type)).c_str()));
    }
}

void CAlFrame::GetObjectTypeProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::shared_ptr<CAlAreaRecord> hold;
    if (const CAlFrameRecord* record = Record(hold)) result.SetShort(record->objectType);
}

void CAlFrame::GetStringProp(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::shared_ptr<CAlAreaRecord> hold;
    if (const CAlFrameRecord* record = Record(hold)) {
        result.SetString(kelto::CMacroString::ConstructFromWide(record->text.c_str()));
    }
}

void CAlFrame::PutStringProp(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    kelto::CMacroString text;
    args.GetPutValue()->ToString(text);
    std::shared_ptr<CAlAreaRecord> hold;
    if (CAlFrameRecord* record = Record(hold)) record->text.assign(text.View());
}

void CAlFrame::GetFont(size_t slot, kelto::CMacroValue& result) {
    std::shared_ptr<CAlAreaRecord> hold;
    if (const CAlFrameRecord* record = Record(hold)) {
        result.SetString(kelto::CMacroString::ConstructFromWide(record->fontNames[slot].c_str()));
    }
}

void CAlFrame::PutFont(size_t slot, const kelto::CMacroArgs& args) {
    std::shared_ptr<CAlAreaRecord> hold;
    CAlFrameRecord* record = Record(hold);
    const std::shared_ptr<AlDocument> document = document_.lock();
    if (record == nullptr || document == nullptr) return;
    // The value being put is the last argument. With no arguments the index is 0, which
    // ReadFontValue rejects by its count check.
    const uint32_t last = args.GetCount() > 0 ? args.GetCount() - 1u : 0u;
    const std::optional<FontValue> value = ReadFontValue(args, last, slot, document->fonts);
    if (!value) {
        record->fontIds[slot] = -1;
        return;
    }
    record->fontIds[slot] = value->id;
    // A number carries an empty name, so the font property reads as empty text after one is put.
    record->fontNames[slot] = value->name.value_or(std::u16string());
}

void CAlFrame::GetJapaneseFontProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetFont(0, result); }
void CAlFrame::PutJapaneseFontProp(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutFont(0, args); }
void CAlFrame::GetKanaFontProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetFont(1, result); }
void CAlFrame::PutKanaFontProp(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutFont(1, args); }
void CAlFrame::GetRomanFontProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetFont(2, result); }
void CAlFrame::PutRomanFontProp(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutFont(2, args); }
void CAlFrame::GetNumericFontProp(kelto::CMacroArgs&, kelto::CMacroValue& result) { GetFont(3, result); }
void CAlFrame::PutNumericFontProp(kelto::CMacroArgs& args, kelto::CMacroValue&) { PutFont(3, args); }

void CAlFrame::CallSetFont(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // 1 is failure and stays the result on each early return; 0 is set only after the whole loop
    // has run.
    result.SetLong(1);
    std::shared_ptr<CAlAreaRecord> hold;
    CAlFrameRecord* record = Record(hold);
    const std::shared_ptr<AlDocument> document = document_.lock();
    if (record == nullptr || document == nullptr) return;
    // Argument n belongs to font slot n, so the order is Japanese, kana, roman, numeric.
    for (size_t slot = 0; slot < record->fontIds.size(); ++slot) {
        const std::optional<FontValue> value = ReadFontValue(args, static_cast<uint32_t>(slot), slot, document->fonts);
        // The first missing or unusable argument ends the call with 1, while slots before it keep
        // their new ids: if the third is empty, slots 0 and 1 have already changed.
        if (!value) return;
        record->fontIds[slot] = value->id;
    }
    result.SetLong(0);
}

}  // namespace vlk
