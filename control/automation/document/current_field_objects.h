#pragma once
// The objects of the field at the caret, one per typed field kind (ICurrentCharacterField,
// ICurrentNumeralField, ICurrentDateField, ICurrentTimeField, ICurrentPageNumberField and
// ICurrentDocumentInfoField), which ICurrentField hands out. Each keeps no position: every get
// reads the settings of the field of its kind at the caret through that kind's handler into the
// object's record and answers one member (empty when no such field is there); every put stores
// its value in the record, opens an undo step and lets the handler apply that member alone. The
// members counted from 1 are shown and taken as the handlers count them at the caret, so a value
// written reads back the same. A keyword keeps at most 128 units, a document-information name
// 254.

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "control/automation/document/current_object_parts.h"
#include "control/core/shell/live_control.h"
#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/doc_info_field_handler.h"
#include "control/fieldhandlers/numeral_field_handler.h"
#include "control/fieldhandlers/value_field_data.h"

namespace vlk {

class CVireonControl;

// How each kind's record is read from and applied to the field at the caret (its handler's
// at-caret operations): 1 done, else 0.
struct CharacterFieldKind {
    using Settings = CTypedFieldSettings;
    static int32_t Read(CVireonControl& control, Settings& settings);
    static int32_t Apply(CVireonControl& control, const Settings& settings, uint32_t mask);
};
struct NumeralFieldKind {
    using Settings = CNumeralFieldSettings;
    static int32_t Read(CVireonControl& control, Settings& settings);
    static int32_t Apply(CVireonControl& control, const Settings& settings, uint32_t mask);
};
struct DateFieldKind {
    using Settings = CDateFieldSettings;
    static int32_t Read(CVireonControl& control, Settings& settings);
    static int32_t Apply(CVireonControl& control, const Settings& settings, uint32_t mask);
};
struct TimeFieldKind {
    using Settings = CTimeFieldSettings;
    static int32_t Read(CVireonControl& control, Settings& settings);
    static int32_t Apply(CVireonControl& control, const Settings& settings, uint32_t mask);
};
struct PageNumberFieldKind {
    using Settings = CTypedFieldSettings;
    static int32_t Read(CVireonControl& control, Settings& settings);
    static int32_t Apply(CVireonControl& control, const Settings& settings, uint32_t mask);
};
struct DocInfoFieldKind {
    using Settings = CDocInfoFieldSettings;
    static int32_t Read(CVireonControl& control, Settings& settings);
    static int32_t Apply(CVireonControl& control, const Settings& settings, uint32_t mask);
};

namespace current_field {
// The longest keyword and document-information name a record keeps.
inline constexpr size_t kMaxKeyWord = 128;
inline constexpr size_t kMaxIDName = 254;
}  // namespace current_field

template <class Derived, class Kind>
class CCurrentFieldObject : public kelto::CAutomationObject<Derived, CLiveControlDispatchPart<Derived>> {
public:
    using Settings = typename Kind::Settings;

    bool IsControlLive() const { return live_.IsLive(); }

    // The handler of the members that do nothing and answer empty.
    void DoNothing(kelto::CMacroArgs&, kelto::CMacroValue&) {}
    void GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentApplication(result); }
    void GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentParent(control_, result); }

    void GetKeyWord(kelto::CMacroArgs&, kelto::CMacroValue& result) {
        if (Read()) SetCurrentText(record_.KeyWord, result);
    }
    void PutKeyWord(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        record_.KeyWord = PutCurrentText(args, current_field::kMaxKeyWord);
        Apply(typed_info::kKeyWord);
    }

protected:
    explicit CCurrentFieldObject(CVireonControl& control) : control_(control), live_(control) {}

    // The field of the kind at the caret read into the record: false when there is none.
    bool Read() { return Kind::Read(control_, record_) != 0; }
    // The record applied to the field of the kind at the caret, the member of `mask` alone, in an
    // undo step of its own; what the handler answers is not reported.
    void Apply(uint32_t mask) {
        StoreCurrentUndoStep(control_);
        static_cast<void>(Kind::Apply(control_, record_, mask));
    }
    void GetShort(int32_t value, kelto::CMacroValue& result) {
        result.SetShort(static_cast<int16_t>(value));
    }
    // A put's 16-bit value (the runtime's overflow error outside the range) for a record member;
    // an unsigned member takes 0 for a negative value.
    template <class Member>
    static void PutShort(const kelto::CMacroArgs& args, Member& member) {
        const int16_t value = args.GetPutValue()->ToShort();
        if constexpr (std::is_unsigned_v<Member>) {
            member = static_cast<Member>(std::max<int16_t>(value, 0));
        } else {
            member = value;
        }
    }

    Settings record_{};

private:
    CVireonControl& control_;
    CLiveControlRef live_;
};

// A 16-bit member of the record (`Path` from the record) with its mask bit.
#define VLK_CURRENT_FIELD_SHORT(Name, Path, Bit)                                        \
    void Get##Name(kelto::CMacroArgs&, kelto::CMacroValue& result) {                 \
        if (this->Read()) this->GetShort(this->record_.Path, result);                \
    }                                                                                \
    void Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) {                   \
        this->PutShort(args, this->record_.Path);                                    \
        this->Apply(Bit);                                                            \
    }
// A boolean member of the record with its mask bit.
#define VLK_CURRENT_FIELD_BOOL(Name, Path, Bit)                                         \
    void Get##Name(kelto::CMacroArgs&, kelto::CMacroValue& result) {                 \
        if (this->Read()) result.SetBool(this->record_.Path != 0 ? 1 : 0);           \
    }                                                                                \
    void Put##Name(kelto::CMacroArgs& args, kelto::CMacroValue&) {                   \
        this->record_.Path = args.GetPutValue()->ToBool() ? 1 : 0;                   \
        this->Apply(Bit);                                                            \
    }
// The placement members every field object has, and the merge members of the kinds that take a
// merge item.
#define VLK_CURRENT_FIELD_PLACEMENT                                                  \
    VLK_CURRENT_FIELD_SHORT(Assignment, Assignment, typed_info::kAssignment)         \
    VLK_CURRENT_FIELD_SHORT(Position, Position, typed_info::kPosition)
#define VLK_CURRENT_FIELD_MERGE                                                      \
    VLK_CURRENT_FIELD_BOOL(InsertSpecification, InsertSpecification, typed_info::kInsertSpecification) \
    VLK_CURRENT_FIELD_SHORT(InsertItem, InsertItem, typed_info::kInsertItem)

class CCurrentCharacterField final : public CCurrentFieldObject<CCurrentCharacterField, CharacterFieldKind> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_character_field.members
    explicit CCurrentCharacterField(CVireonControl& control) : CCurrentFieldObject(control) {}
    VLK_CURRENT_FIELD_PLACEMENT
    VLK_CURRENT_FIELD_MERGE
};

class CCurrentNumeralField final : public CCurrentFieldObject<CCurrentNumeralField, NumeralFieldKind> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_numeral_field.members
    explicit CCurrentNumeralField(CVireonControl& control) : CCurrentFieldObject(control) {}
    VLK_CURRENT_FIELD_PLACEMENT
    VLK_CURRENT_FIELD_MERGE
    VLK_CURRENT_FIELD_SHORT(Format, Format.Format, numeral_field::kFormatBit)
    VLK_CURRENT_FIELD_SHORT(NumeralType, Format.NumeralType, numeral_field::kNumeralTypeBit)
    VLK_CURRENT_FIELD_BOOL(CommaInsertion, Format.CommaInsertion, numeral_field::kCommaInsertionBit)
    VLK_CURRENT_FIELD_SHORT(CommaPeriodSize, Format.CommaPeriodSize, numeral_field::kCommaPeriodSizeBit)
    VLK_CURRENT_FIELD_SHORT(SymbolSize, Format.SymbolSize, numeral_field::kSymbolSizeBit)
    VLK_CURRENT_FIELD_BOOL(PositiveSign, Format.PositiveSign, numeral_field::kPositiveSignBit)
    VLK_CURRENT_FIELD_SHORT(NativeSign, Format.NativeSign, numeral_field::kNativeSignBit)
    VLK_CURRENT_FIELD_SHORT(ZeroSuppress, Format.ZeroSuppress, numeral_field::kZeroSuppressBit)
    VLK_CURRENT_FIELD_SHORT(IntegerDigit, Format.IntegerDigit, numeral_field::kIntegerDigitBit)
    VLK_CURRENT_FIELD_SHORT(DecimalDigit, Format.DecimalDigit, numeral_field::kDecimalDigitBit)
};

class CCurrentDateField final : public CCurrentFieldObject<CCurrentDateField, DateFieldKind> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_date_field.members
    explicit CCurrentDateField(CVireonControl& control) : CCurrentFieldObject(control) {}
    VLK_CURRENT_FIELD_PLACEMENT
    VLK_CURRENT_FIELD_MERGE
    VLK_CURRENT_FIELD_SHORT(Format, Format.Format, clock_info::kFormat)
    VLK_CURRENT_FIELD_SHORT(YearType, Format.YearType, DateFieldTraits::kYearType)
    VLK_CURRENT_FIELD_SHORT(WaRekiType, Format.WaRekiType, DateFieldTraits::kWaRekiType)
    VLK_CURRENT_FIELD_SHORT(MonthType, Format.MonthType, DateFieldTraits::kMonthType)
    VLK_CURRENT_FIELD_SHORT(PunctualMarkType, Format.PunctualMarkType, DateFieldTraits::kPunctualMarkType)
    VLK_CURRENT_FIELD_SHORT(PunctualMarkSize, Format.PunctualMarkSize, DateFieldTraits::kPunctualMarkSize)
    VLK_CURRENT_FIELD_SHORT(NumeralType, Format.NumeralType, DateFieldTraits::kNumeralType)
    VLK_CURRENT_FIELD_SHORT(NumeralSize, Format.NumeralSize, DateFieldTraits::kNumeralSize)
    VLK_CURRENT_FIELD_SHORT(InputWay, InputWay, DateFieldTraits::kInputWay)
};

class CCurrentTimeField final : public CCurrentFieldObject<CCurrentTimeField, TimeFieldKind> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_time_field.members
    explicit CCurrentTimeField(CVireonControl& control) : CCurrentFieldObject(control) {}
    VLK_CURRENT_FIELD_PLACEMENT
    VLK_CURRENT_FIELD_MERGE
    VLK_CURRENT_FIELD_SHORT(Format, Format.Format, clock_info::kFormat)
    VLK_CURRENT_FIELD_SHORT(PunctualMarkType, Format.PunctualMarkType, TimeFieldTraits::kPunctualMarkType)
    VLK_CURRENT_FIELD_SHORT(PunctualMarkSize, Format.PunctualMarkSize, TimeFieldTraits::kPunctualMarkSize)
    VLK_CURRENT_FIELD_SHORT(NumeralType, Format.NumeralType, TimeFieldTraits::kNumeralType)
    VLK_CURRENT_FIELD_SHORT(NumeralSize, Format.NumeralSize, TimeFieldTraits::kNumeralSize)
    VLK_CURRENT_FIELD_SHORT(MaxDigit, Format.MaxDigit, TimeFieldTraits::kMaxDigit)
    VLK_CURRENT_FIELD_SHORT(InputWay, InputWay, TimeFieldTraits::kInputWay)
};

class CCurrentPageNumberField final : public CCurrentFieldObject<CCurrentPageNumberField, PageNumberFieldKind> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_page_number_field.members
    explicit CCurrentPageNumberField(CVireonControl& control) : CCurrentFieldObject(control) {}
    VLK_CURRENT_FIELD_PLACEMENT
};

class CCurrentDocInfoField final : public CCurrentFieldObject<CCurrentDocInfoField, DocInfoFieldKind> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from current_doc_info_field.members
    explicit CCurrentDocInfoField(CVireonControl& control) : CCurrentFieldObject(control) {}
    VLK_CURRENT_FIELD_PLACEMENT
    void GetIDName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
        if (Read()) SetCurrentText(record_.IDName, result);
    }
    void PutIDName(kelto::CMacroArgs& args, kelto::CMacroValue&) {
        record_.IDName = PutCurrentText(args, current_field::kMaxIDName);
        Apply(CDocInfoFieldHandler::kInfoIDName);
    }
};

#undef VLK_CURRENT_FIELD_MERGE
#undef VLK_CURRENT_FIELD_PLACEMENT
#undef VLK_CURRENT_FIELD_BOOL
#undef VLK_CURRENT_FIELD_SHORT

}  // namespace vlk
