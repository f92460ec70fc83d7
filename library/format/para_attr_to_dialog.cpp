/*
 * Fills the paragraph dialog's keyed array in place from a set of attribute values and a parallel
 * set of reference flags. Each step of Conversion writes its own entry: simple choices become a
 * number directly under the dialog, while the others become a group with a Flag, a unit and
 * amounts. An undetermined attribute gets a special code or Flag 0, but the groups still receive
 * their amounts. DialogGroup keeps a sub-array that is already there, so elements not written
 * here, such as a chosen absolute unit, survive.
 */
#include "library/format/para_attr_to_dialog.h"

#include <cstdint>
#include <initializer_list>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/dialog_data_reader.h"
#include "platform/util/saturate.h"

namespace klib {
namespace {

using kelto::CMacroValue;

constexpr int32_t kRelativeUnitCode = 4;
constexpr int32_t kUndeterminedChoice = 1;
constexpr int32_t kUndeterminedSwitch = 2;
constexpr int32_t kNoContentLine = 8;

// The dialog's sub-array under `key`, made an empty array when missing or no array.
CMacroValue& DialogGroup(CMacroValue& parent, const DialogKey& key) {
    CMacroValue& slot = parent.GetArray()->Slot(key);
    if (slot.GetType() != kelto::macro_type::kArray || !slot.GetArray()) {
        slot.Clear();
        slot.MakeArray();
    }
    return slot;
}

// The element under `key`, emptied for the value written next.
CMacroValue& GroupSlot(CMacroValue& group, const DialogKey& key) {
    CMacroValue& slot = group.GetArray()->Slot(key);
    slot.Clear();
    return slot;
}

// The dialog's unit code of a group, 4 (relative) when it is missing or empty.
int32_t UnitOrRelative(const CMacroValue& group) {
    const CMacroValue* unit = group.GetArray()->Find(DialogName(u"UNT"));
    return unit && !kelto::IsEmptyValue(kelto::Dereferenced(*unit)) ? kelto::Dereferenced(*unit).ToLong()
                                                                     : kRelativeUnitCode;
}

// The unit switched for an absolute value: a relative unit becomes millimetres, another stays.
void KeepAbsoluteUnit(CMacroValue& group, int32_t current) {
    // With unit 4 the group changes to 0; with any other unit, say 2, the user's own choice is
    // kept.
    if (current == kRelativeUnitCode) GroupSlot(group, DialogName(u"UNT")).SetLong(0);
}

class Conversion {
public:
    // values_ is built on scratch_, so scratch_ has to stay declared before it. The dialog and the
    // references are held by reference and have to outlive the run.
    Conversion(CMacroValue& dialog, const CMacroValue& values, const CMacroValue& references)
        : dialog_(dialog), values_(values, scratch_), references_(kelto::Dereferenced(references)) {}

    void Run() {
        for (const char16_t* key : {u"Alignment", u"LineEndType", u"BasePosition"}) Choice(key);
        Indents();
        LineSpacing();
        ParaSpacing();
        Content();
        for (const char16_t* key : {u"ChainedLine", u"CommentLine"}) Switch(key);
        LineLength();
        CharSize();
        Tab();
    }

private:
    // Determined: the reference flag is there, not empty and 0.
    bool Determined(const char16_t* key) const {
        // Without a usable reference array nothing counts as determined, so the choices and
        // switches show their undetermined codes and the group flags become 0.
        if (references_.GetType() != kelto::macro_type::kArray || !references_.GetArray()) return false;
        const CMacroValue* flag = references_.GetArray()->Find(DialogName(key));
        if (!flag || kelto::IsEmptyValue(kelto::Dereferenced(*flag))) return false;
        return kelto::Dereferenced(*flag).ToLong() == 0;
    }

    CMacroValue& FlaggedGroup(const char16_t* group, const char16_t* reference) {
        CMacroValue& out = DialogGroup(dialog_, DialogName(group));
        // The flag is the reverse of the reference: a reference of 0 gives 1, and anything else,
        // or none, gives 0.
        GroupSlot(out, DialogName(u"Flag")).SetLong(Determined(reference) ? 1 : 0);
        return out;
    }

    void Choice(const char16_t* key) {
        // Code 1 is taken by "undetermined", so the values move up by two: 0 becomes 2 and 1
        // becomes 3. The sum is made in 64 bits and then saturated, so a value near the int32
        // limit cannot overflow.
        const int32_t code =
            Determined(key) ? plat::SaturateInt32(int64_t{values_.Long({DialogName(key)})} + 2) : kUndeterminedChoice;
        GroupSlot(dialog_, DialogName(key)).SetLong(code);
    }

    void Indents() {
        CMacroValue& indent = FlaggedGroup(u"Indent", u"Indent");
        const bool absolute = values_.Long({DialogName(u"Indent"), DialogName(u"unit")}) != 0;
        if (absolute) {
            const CMacroValue* unit = indent.GetArray()->Find(DialogName(u"UNT"));
            // An absolute indent needs the dialog's unit to be there already, whereas line
            // spacing, paragraph spacing and tabs take a missing one as relative. The error comes
            // after the earlier choices and this group's Flag have been written.
            if (!unit) kelto::RaiseMacroError(kelto::MacroErrorCode::kMissingElement);
            KeepAbsoluteUnit(indent, kelto::Dereferenced(*unit).ToLong());
        } else {
            GroupSlot(indent, DialogName(u"UNT")).SetLong(kRelativeUnitCode);
        }
        // The amounts go under one of the two keys. The other key is not touched and keeps what
        // the dialog held.
        const DialogKey amount = DialogName(absolute ? u"ABS" : u"REL");
        int32_t k = 1;
        for (const char16_t* side : {u"head", u"end", u"headshift", u"endshift"}) {
            const double value = values_.Number({DialogName(u"Indent"), DialogName(side)});
            // The four sides go into sub-arrays numbered from 1 in the order of the list: head is
            // 1, end 2, headshift 3 and endshift 4. Changing that order would move the amounts to
            // other fields.
            GroupSlot(DialogGroup(indent, DialogKey{k++}), amount).SetDouble(value);
        }
    }

    void LineSpacing() {
        CMacroValue& spacing = FlaggedGroup(u"LineSpacing", u"LineSpacing");
        CMacroValue& value = DialogGroup(spacing, DialogName(u"Value"));
        const int32_t type = values_.Long({DialogName(u"LineSpacing"), DialogName(u"TYPE")});
        // Stays 7 for types 7 and 8, which differ in the unit and the amount written, and also for
        // an unknown type, which writes no amount.
        int32_t shown = 7;
        if (type >= 0 && type <= 5) {
            // Reverses the order: type 0 is shown as 6 and type 5 as 1.
            shown = 6 - type;
        } else if (type == 6) {
            shown = 8;
        } else if (type == 7) {
            KeepAbsoluteUnit(value, UnitOrRelative(value));
            const double amount = values_.Number({DialogName(u"LineSpacing"), DialogName(u"Value")});
            GroupSlot(value, DialogName(u"ABS")).SetDouble(amount);
        } else if (type == 8) {
            GroupSlot(value, DialogName(u"UNT")).SetLong(kRelativeUnitCode);
            const double amount = values_.Number({DialogName(u"LineSpacing"), DialogName(u"Value")});
            GroupSlot(value, DialogName(u"REL")).SetDouble(amount);
        }
        GroupSlot(value, DialogName(u"TYPE")).SetLong(shown);
    }

    void ParaSpacing() {
        // ParaTop speaks for both sides: its reference sets the Flag and its unit decides between
        // ABS and REL for the bottom amount as well.
        CMacroValue& spacing = FlaggedGroup(u"ParaSpacing", u"ParaTop");
        const bool absolute = values_.Long({DialogName(u"ParaTop"), DialogName(u"unit")}) != 0;
        const double top = values_.Number({DialogName(u"ParaTop"), DialogName(u"Value")});
        const double bottom = values_.Number({DialogName(u"ParaBottom"), DialogName(u"Value")});
        if (absolute) {
            KeepAbsoluteUnit(spacing, UnitOrRelative(spacing));
        } else {
            GroupSlot(spacing, DialogName(u"UNT")).SetLong(kRelativeUnitCode);
        }
        const DialogKey amount = DialogName(absolute ? u"ABS" : u"REL");
        GroupSlot(DialogGroup(spacing, DialogKey{1}), amount).SetDouble(top);
        GroupSlot(DialogGroup(spacing, DialogKey{2}), amount).SetDouble(bottom);
    }

    void Content() {
        int32_t code = kUndeterminedChoice;
        if (Determined(u"ContentLine")) {
            const int32_t line = values_.Long({DialogName(u"ContentLine")});
            code = line == 0 ? kNoContentLine : plat::SaturateInt32(int64_t{line} + 1);
        }
        GroupSlot(dialog_, DialogName(u"Content")).SetLong(code);
    }

    void Switch(const char16_t* key) {
        if (!Determined(key)) {
            GroupSlot(dialog_, DialogName(key)).SetLong(kUndeterminedSwitch);
            return;
        }
        CMacroValue value;
        values_.Read({DialogName(key)}, value);
        // A determined switch is copied as it stands, keeping its type, and is not turned into a
        // number.
        GroupSlot(dialog_, DialogName(key)).Copy(value);
    }

    void LineLength() {
        CMacroValue& length = FlaggedGroup(u"LineLength", u"LineLength");
        // The dialog holds ten times the attribute's value: 4.5 becomes 45.
        GroupSlot(length, DialogName(u"Value")).SetDouble(values_.Number({DialogName(u"LineLength")}) * 10.0);
    }

    void CharSize() {
        CMacroValue& size = FlaggedGroup(u"CharSize", u"CharSize");
        const double value = values_.Number({DialogName(u"CharSize")});
        GroupSlot(DialogGroup(size, DialogName(u"Value")), DialogName(u"ABS")).SetDouble(value);
    }

    void Tab() {
        CMacroValue& tab = FlaggedGroup(u"Tab", u"Tab");
        const bool absolute = values_.Long({DialogName(u"Tab"), DialogName(u"unit")}) != 0;
        CMacroValue setting;
        values_.Read({DialogName(u"Tab"), DialogName(u"Value")}, setting);
        CMacroValue& value = DialogGroup(tab, DialogName(u"Value"));
        if (absolute) {
            KeepAbsoluteUnit(value, UnitOrRelative(value));
        } else {
            GroupSlot(value, DialogName(u"UNT")).SetLong(kRelativeUnitCode);
        }
        // The unit goes into the "Value" group but the setting into "List", copied as read without
        // conversion to a number.
        GroupSlot(DialogGroup(tab, DialogName(u"List")), DialogName(absolute ? u"ABS" : u"REL")).Copy(setting);
    }

    CMacroValue& dialog_;
    CMacroValue scratch_;
    DialogDataReader values_;
    const CMacroValue& references_;
};

}  // namespace

void CnvParaAttrApToDlg(CMacroValue& dialogValues, const CMacroValue& values, const CMacroValue& references) {
    // The writes go through the dereferenced value into the caller's own array. The check comes
    // before the first write, so a dialog value that is no array raises with nothing changed.
    CMacroValue& dialog = kelto::Dereferenced(dialogValues);
    if (dialog.GetType() != kelto::macro_type::kArray || !dialog.GetArray()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    Conversion(dialog, values, references).Run();
}

void CnvParaAttrApToDlgProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    CnvParaAttrApToDlg(*args.GetItemAt(0), *args.GetItem(1), *args.GetItem(2));
}

}  // namespace klib
