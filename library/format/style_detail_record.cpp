/*
 * Turns a style detail array, whose elements count from 1, into the numbered slots of a recorded
 * macro statement. RecordStyleDetail compares the saved and the new style name, records a rename
 * if they differ, then has BuildStyleDetailValues fill the slots and records those. Detail reads
 * the array and treats an empty element like an absent one; Slots writes what Detail finds, so a
 * missing element leaves its slot unset. Element numbers and slot numbers are two separate
 * numberings, joined only by the calls below.
 */
#include "library/format/style_detail_record.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// 72 / 25.4. Only element 1 is converted with it: 3.5 gives 9.921, which is recorded as 9.9.
constexpr double kPointsPerMillimetre = 2.8346456692913384;
constexpr int32_t kRelativeUnit = 4;
// The unit codes the recorded statement carries.
constexpr int32_t kRecordedAbsolute = 1;
constexpr int32_t kRecordedRelative = 100;
constexpr int32_t kRecordedRelativeIndent = 101;
// The recorded form of a roman font that follows the Japanese one.
constexpr int32_t kRomanFollowsJapanese = 10;
constexpr int32_t kRecordedAlignmentThree = 10;
constexpr int32_t kLineSpacingSix = 6;
constexpr int32_t kRecordedLineSpacingSix = 7;
constexpr char16_t kStyleDialogData[] = u"文段01";

double RoundOneDecimal(double value) {
    CMacroValue rounded;
    CallProcedure(u"Round", &rounded, CMacroArgSpec().SetDouble(value), CMacroArgSpec().SetLong(1));
    return kelto::Dereferenced(rounded).ToDouble();
}

// The detail array's elements: present when they exist and are not empty.
class Detail {
public:
    // Only a reference is kept, so the array must outlive this object and the Slots built on it.
    explicit Detail(const CMacroValue& array) : array_(array) {}

    const CMacroValue* operator[](int32_t k) const {
        const CMacroValue* value = ArrayElement(array_, k);
        return value && !kelto::IsEmptyValue(*value) ? value : nullptr;
    }
    bool Has(int32_t k) const { return (*this)[k] != nullptr; }
    // A missing element reads as 0, so callers for whom 0 is a real value ask Has first.
    int32_t Long(int32_t k) const { return Has(k) ? (*this)[k]->ToLong() : 0; }
    double Double(int32_t k) const { return Has(k) ? (*this)[k]->ToDouble() : 0.0; }
    // The number of elements of an array element; 0 for anything else.
    uint32_t Count(int32_t k) const {
        const CMacroValue* value = (*this)[k];
        if (!value || value->GetType() != kelto::macro_type::kArray || !value->GetArray()) return 0;
        return value->GetArray()->Count();
    }

private:
    const CMacroValue& array_;
};

class Slots {
public:
    Slots(const Detail& detail, RecordElements& out) : detail_(detail), out_(out) {}

    void Copy(int32_t slot, int32_t element) {
        if (const CMacroValue* value = detail_[element]) out_.Value(slot, *value);
    }
    void Rounded(int32_t slot, int32_t element, double factor = 1.0) {
        if (detail_.Has(element)) Double(slot, RoundOneDecimal(detail_.Double(element) * factor));
    }
    void Double(int32_t slot, double value) {
        CMacroValue number;
        number.SetDouble(value);
        out_.Value(slot, number);
    }
    void Long(int32_t slot, int32_t value) { out_.Long(slot, value); }
    // A measured group: the relative elements as they are when the unit element is 4, else the
    // absolute ones rounded; the unit code follows when any element of the group is present.
    void Measured(int32_t firstSlot, int32_t unitElement, int32_t relative, int32_t absolute, int32_t count,
                  int32_t relativeCode) {
        // A missing unit element reads as 0 and therefore counts as absolute.
        const bool rel = detail_.Long(unitElement) == kRelativeUnit;
        bool any = false;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t element = (rel ? relative : absolute) + i;
            any = any || detail_.Has(element);
            if (rel) {
                Copy(firstSlot + i, element);
            } else {
                Rounded(firstSlot + i, element);
            }
        }
        // The code goes in the slot right after the group: the four indents from slot 28 put
        // theirs in slot 32. With no element present the code stays unset too, so the statement
        // never carries a unit without a measure.
        if (any) Long(firstSlot + count, rel ? relativeCode : kRecordedAbsolute);
    }

private:
    const Detail& detail_;
    RecordElements& out_;
};

// {part before the first comma, part after it} of a font name.
void SplitFont(const CMacroValue& name, std::u16string& before, std::u16string& after) {
    CMacroValue parts;
    // The cast is needed because SetValueRef takes a non-const pointer; the name is passed by
    // reference, not as a copy.
    CallProcedure(u"DLGSEPARATEFONT", &parts, CMacroArgSpec().SetValueRef(const_cast<CMacroValue*>(&name)));
    const CMacroValue* first = ArrayElement(parts, 1);
    const CMacroValue* second = ArrayElement(parts, 2);
    before = first ? TextOf(*first) : std::u16string();
    after = second ? TextOf(*second) : std::u16string();
}

// Element 12 fills slots 2 and 3, element 14 slots 4 and 5. Either may be missing without
// affecting the other's slots.
void FontSlots(const Detail& detail, RecordElements& out) {
    std::u16string japanese;
    std::u16string rest;
    if (const CMacroValue* name = detail[12]) {
        SplitFont(*name, japanese, rest);
        out.Text(2, japanese);
        out.Text(3, rest);
    }
    if (const CMacroValue* name = detail[14]) {
        std::u16string roman;
        SplitFont(*name, roman, rest);
        // Without the Has test a missing element 12 would leave `japanese` empty and match a roman
        // name whose first part is empty. On a match slot 5 stays unset.
        if (detail.Has(12) && roman == japanese) {
            out.Long(4, kRomanFollowsJapanese);
        } else {
            out.Text(4, roman);
            out.Text(5, rest);
        }
    }
}

// Fills slots 26 to 43, which only the paragraph statement has.
void ParagraphSlots(const Detail& detail, Slots& slots) {
    if (detail.Has(30)) {
        const int32_t alignment = detail.Long(30);
        // Codes move up by one, so 0 becomes 1 and 2 becomes 3, but 3 becomes 10 instead of 4.
        slots.Long(26, alignment == 3 ? kRecordedAlignmentThree : alignment + 1);
    }
    slots.Copy(27, 31);
    slots.Measured(28, 40, 36, 32, 4, kRecordedRelativeIndent);
    // One source wins, in the order 42, 43, 41. The first two both put 100 in slot 33 and are told
    // apart by slot 35: 1 after a rounded absolute value, 100 after a relative one copied as it
    // is. With only element 41 present, slots 34 and 35 stay unset.
    if (detail.Has(42)) {
        slots.Long(33, kRecordedRelative);
        slots.Rounded(34, 42);
        slots.Long(35, kRecordedAbsolute);
    } else if (detail.Has(43)) {
        slots.Long(33, kRecordedRelative);
        slots.Copy(34, 43);
        slots.Long(35, kRecordedRelative);
    } else if (detail.Has(41)) {
        const int32_t type = detail.Long(41);
        // The order is reversed: type 0 becomes 6 and type 5 becomes 1. Type 6 would come out as
        // 0, so it has its own code 7.
        slots.Long(33, type == kLineSpacingSix ? kRecordedLineSpacingSix : kLineSpacingSix - type);
    }
    slots.Measured(36, 48, 46, 44, 2, kRecordedRelative);
    if (detail.Has(49)) slots.Long(39, detail.Long(49) + 1);
    slots.Copy(40, 50);
    slots.Copy(41, 51);
    slots.Copy(42, 52);
    slots.Copy(43, 53);
}

void TabSlots(const Detail& detail, Slots& slots, RecordElements& out) {
    // Relative tabs need both the unit 4 and a non-empty array in element 55; otherwise the
    // absolute tabs of element 54 are tried, and with none there slots 44 and 45 stay unset.
    if (detail.Long(56) == kRelativeUnit && detail.Count(55) >= 1) {
        slots.Copy(44, 55);
        slots.Long(45, kRecordedRelativeIndent);
        return;
    }
    if (detail.Count(54) == 0) return;
    CMacroValue tabs;
    tabs.MakeArray();
    int32_t j = 0;
    detail[54]->GetArray()->ForEach([&](const MacroArray::Key&, const CMacroValue& tab) {
        // The keys are counted afresh from 1 in visiting order, whatever keys the source array
        // used.
        tabs.GetArray()->Slot(MacroArray::Key{++j}).SetDouble(RoundOneDecimal(kelto::Dereferenced(tab).ToDouble()));
    });
    out.Value(44, tabs);
    slots.Long(45, kRecordedAbsolute);
}

}  // namespace

void BuildStyleDetailValues(const CMacroValue& array, bool character, RecordElements& out) {
    const Detail detail(kelto::Dereferenced(array));
    Slots slots(detail, out);
    // Slot 9 is written from element 3 for a character style only, so every later shared slot is
    // one lower for a paragraph style: element 21 goes to slot 10 or to slot 9. The last shared
    // group thus ends at slot 26 or 25, and ParagraphSlots can start at 26.
    const int32_t r = character ? 0 : 1;
    slots.Copy(1, 57);
    FontSlots(detail, out);
    slots.Rounded(6, 1, kPointsPerMillimetre);
    slots.Copy(7, 4);
    slots.Copy(8, 5);
    if (character) slots.Copy(9, 3);
    slots.Copy(10 - r, 21);
    slots.Copy(11 - r, 24);
    slots.Copy(12 - r, 25);
    slots.Copy(13 - r, 26);
    // Any non-zero value is recorded as 1.
    if (detail.Has(27)) slots.Long(14 - r, detail.Long(27) != 0 ? 1 : 0);
    slots.Copy(15 - r, 29);
    slots.Copy(16 - r, 22);
    for (int32_t i = 0; i < 5; ++i) slots.Copy(17 - r + i, 16 + i);
    slots.Copy(22 - r, 23);
    slots.Measured(23 - r, 8, 7, 6, 1, kRecordedRelative);
    slots.Measured(25 - r, 11, 10, 9, 1, kRecordedRelative);
    if (character) return;
    ParagraphSlots(detail, slots);
    TabSlots(detail, slots, out);
    slots.Copy(46, 59);
}

void RecordStyleDetail(const CMacroValue& detail, int32_t type) {
    const bool character = type == 1;
    CMacroValue saved;
    GetDialogData(kStyleDialogData, saved);
    // Element 3 of the saved dialog data is itself an array, whose element 2 is the name before
    // the change. If either is missing the old name is empty and no rename is recorded.
    const CMacroValue* values = ArrayElement(saved, 3);
    const CMacroValue* oldName = values ? ArrayElement(*values, 2) : nullptr;
    const CMacroValue* newName = ArrayElement(detail, 57);
    const std::u16string oldText = oldName ? TextOf(*oldName) : std::u16string();
    const std::u16string newText = newName ? TextOf(*newName) : std::u16string();
    // The rename comes first because the value statement carries the new name in slot 1.
    if (!oldText.empty() && oldText != newText && (type == 1 || type == 2)) {
        RecordElements rename;
        rename.Text(1, oldText);
        rename.Text(2, newText);
        RecordStatement(character ? style_detail_statement::kRenameCharacter : style_detail_statement::kRenameParagraph,
                        rename.Array());
    }
    RecordElements statement;
    BuildStyleDetailValues(detail, character, statement);
    RecordStatement(character ? style_detail_statement::kCharacterValues : style_detail_statement::kParagraphValues,
                    statement.Array());
}

}  // namespace klib
