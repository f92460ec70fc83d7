// The paragraph attribute entries as records (see para_entry_records.h).

#include "control/automation/formats/para_entry_records.h"

#include <algorithm>
#include <string>

#include "common/runtime/macro_array.h"
#include "control/textstore/attr_value_packers.h"

namespace vlk::para_entry {

namespace {

// Turns the stored words of paragraph attribute entries into macro records, and picks single
// members out of such records. Each record function tests the word count before it makes the
// array, so a short entry leaves the output alone, and then hands its plain members to SetMember,
// which writes a double or a long cut toward zero. MemberWhen gives a member when the record's
// unit or type is the wanted one, which keeps a caller from taking a length in the wrong unit.
void SetMember(kelto::CMacroValue& record, const char16_t* name, double value, bool asDouble) {
    kelto::CMacroValue& member = record.GetArray()->Slot(std::u16string(name));
    if (asDouble) {
        member.SetDouble(value);
    } else {
        member.SetLong(static_cast<int32_t>(value));
    }
}

}  // namespace

void IndentRecord(const std::vector<char16_t>& w, kelto::CMacroValue& out) {
    if (w.size() < 5) return;
    uint16_t unit = 0;
    int32_t head = 0, end = 0, first = 0, last = 0;
    UnpackUnitQuad(w.data(), unit, head, end, first, last);
    const bool absolute = unit != 0;
    const double scale = absolute ? 100.0 : 1.0;
    out.MakeArray();
    SetMember(out, u"unit", absolute ? 1 : 0, false);
    SetMember(out, u"head", head / scale, absolute);
    SetMember(out, u"end", end / scale, absolute);
    // The stored first and last are positions, while the record gives distances from head and end,
    // each with its own sign. Absolute head 200, first 300, end 150 and last 100 give head 2.0,
    // headshift 1.0, end 1.5 and endshift 0.5.
    SetMember(out, u"headshift", (first - head) / scale, absolute);
    SetMember(out, u"endshift", (end - last) / scale, absolute);
}

void SpacingRecord(const std::vector<char16_t>& w, kelto::CMacroValue& out) {
    if (w.size() < 2) return;
    const int32_t stored = w[0];
    // By the last case a stored 9 gives type 8, whose value is in tenths, and a stored 8 gives
    // type 7, just as 0 and 255 do.
    const int32_t type = stored == 0 || stored == 255 ? 7 : stored == 2 ? 3 : stored == 4 ? 1 : stored - 1;
    out.MakeArray();
    SetMember(out, u"type", type, false);
    if (type == 7) {
        SetMember(out, u"value", w[1] / 100.0, true);
    } else if (type == 8) {
        // The word is read as signed for this type, unlike type 7: 65526 is -10 and gives -1. The
        // division is between integers, so 15 gives 1.
        SetMember(out, u"value", static_cast<int16_t>(w[1]) / 10, false);
    } else {
        SetMember(out, u"value", 0, false);
    }
}

void SpaceRecord(const std::vector<char16_t>& w, kelto::CMacroValue& out) {
    if (w.size() < 2) return;
    bool absolute = false;
    int32_t value = 0;
    UnpackFlagged31(w.data(), absolute, value);
    out.MakeArray();
    SetMember(out, u"unit", absolute ? 1 : 0, false);
    // The relative branch divides integers before the result becomes a double: 25 tenths give 2,
    // while 250 absolute hundredths give 2.5.
    SetMember(out, u"value", absolute ? value / 100.0 : value / 10, absolute);
}

void TabRecord(const std::vector<char16_t>& w, kelto::CMacroValue& out) {
    if (w.size() < 2) return;
    const bool absolute = w[0] != 0;
    // The entry's own count is held to the pairs that really follow the two leading words, so the
    // loop cannot read past the end: 7 words with a count of 4 give (7 - 2) / 2 = 2 tabs.
    const size_t count = std::min<size_t>(w[1], (w.size() - 2) / 2);
    out.MakeArray();
    SetMember(out, u"unit", absolute ? 1 : 0, false);
    SetMember(out, u"count", static_cast<double>(count), false);
    kelto::CMacroValue& positions = out.GetArray()->Slot(std::u16string(u"value"));
    positions.MakeArray();
    for (size_t i = 0; i < count; ++i) {
        // The position is the second word of each pair, at w[3] for the first tab and w[5] for the
        // second, and it is signed.
        const auto position = static_cast<int16_t>(w[2 + 2 * i + 1]);
        kelto::CMacroValue& element = positions.GetArray()->Slot(static_cast<int32_t>(i + 1));
        if (absolute) {
            element.SetDouble(position / 100.0);
        } else {
            element.SetLong(position);
        }
    }
}

const kelto::CMacroValue* MemberWhen(const kelto::CMacroValue& record, const char16_t* selector, int32_t wanted,
                                     const char16_t* member) {
    if (record.GetType() != kelto::macro_type::kArray) return nullptr;
    const kelto::MacroArray& fields = *record.GetArray();
    const kelto::CMacroValue* chosen = fields.Find(std::u16string(selector));
    // A record without the selector counts as not matching. The member itself may also be absent,
    // so callers must test for null in either case.
    if (chosen == nullptr || chosen->ToLong() != wanted) return nullptr;
    return fields.Find(std::u16string(member));
}

}  // namespace vlk::para_entry
