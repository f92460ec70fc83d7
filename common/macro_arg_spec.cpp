/*
 * Describes the arguments of a late-bound call as small typed specs and turns each spec into a
 * runtime value. The builders record a type code, a sub-kind and an 8-byte payload, and return the
 * spec so that calls can be chained. The payload is an integer, a double or a bare pointer, and no
 * pointed-to data is copied at that stage. SetFromSpec does the second half: it sorts out null
 * pointers, then picks the destination's setter by type code.
 */
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"

namespace kelto {

// A 32-bit value is widened with its sign and GetWord cuts it back, so -1 comes out as -1; a wider
// immediate loses its upper half, so 0x100000002 reads as 2.
CMacroArgSpec& CMacroArgSpec::SetRaw(uint32_t typeCode, uint32_t subKind, int64_t immediate) {
    typeCode_ = typeCode;
    subKind_ = subKind;
    payload_.immediate = immediate;
    return *this;
}

CMacroArgSpec& CMacroArgSpec::SetRawPointer(uint32_t typeCode, uint32_t subKind, const void* pointer) {
    typeCode_ = typeCode;
    subKind_ = subKind;
    payload_.pointer = pointer;
    return *this;
}

// The sub-kind 1 is carried along, but SetFromSpec looks only at the type code here and marks the
// value empty.
CMacroArgSpec& CMacroArgSpec::SetMissing() { return SetRaw(macro_type::kEmpty, 1, 0); }
CMacroArgSpec& CMacroArgSpec::SetBool(int32_t value) { return SetRaw(macro_type::kBool, 0, value); }
// The value is stored whole and cut to 16 bits only in SetFromSpec, so 0x12345 arrives as 0x2345.
CMacroArgSpec& CMacroArgSpec::SetShort(int32_t value) { return SetRaw(macro_type::kShort, 0, value); }
CMacroArgSpec& CMacroArgSpec::SetLong(int32_t value) { return SetRaw(macro_type::kLong, 0, value); }

// Writes the double member itself; going through SetRaw would convert the number to an integer and
// turn 2.5 into 2.
CMacroArgSpec& CMacroArgSpec::SetDouble(double value) {
    typeCode_ = macro_type::kDouble;
    subKind_ = 0;
    payload_.real = value;
    return *this;
}

CMacroArgSpec& CMacroArgSpec::SetWide(const char16_t* text) { return SetRawPointer(macro_type::kString, 0, text); }
// Keeps the holder's character pointer, not the holder, so the holder must stay alive and
// unchanged until SetFromSpec has run. The text is then measured up to its first NUL.
CMacroArgSpec& CMacroArgSpec::SetString(const CMacroString& holder) { return SetWide(holder.GetChars()); }
// No reference is taken here; SetFromSpec asks for one when it fills the value, so the caller's
// own reference has to last until then.
CMacroArgSpec& CMacroArgSpec::SetObject(plat::IUnknown* object) { return SetRawPointer(macro_type::kObject, 0, object); }
CMacroArgSpec& CMacroArgSpec::SetArray(const MacroArray* array) {
    return SetRawPointer(macro_type::kArray, macro_spec::kArraySource, array);
}
CMacroArgSpec& CMacroArgSpec::SetValueRef(CMacroValue* value) { return SetRawPointer(macro_type::kValueRef, 0, value); }
CMacroArgSpec& CMacroArgSpec::SetUnknown(plat::IUnknown* object) { return SetRawPointer(macro_type::kUnknown, 0, object); }

namespace {

// The cast is unchecked: T must be the type that the spec's type code and sub-kind stand for.
template <class T>
const T* PointerOf(const CMacroArgSpec& spec) {
    return static_cast<const T*>(spec.GetPointer());
}

// Kinds that read their data through the payload pointer; a null pointer gives the empty value.
bool ReadsThroughPointer(uint32_t type) {
    // Texts, objects and arrays also carry pointers but are left out, because their cases in
    // SetFromSpec deal with null themselves: a null text becomes an empty string, a null array an
    // array with nothing copied in.
    switch (type) {
        case macro_type::kCode8:
        case macro_type::kCode9:
        case macro_type::kDate:
        case macro_type::kTime:
        case macro_type::kCode12:
        case macro_type::kCode13:
        case macro_type::kBytes:
        case macro_type::kValueRef:
            return true;
        default:
            return false;
    }
}

}  // namespace

void SetFromSpec(CMacroValue* destination, const CMacroArgSpec& spec) {
    const uint32_t type = spec.GetTypeCode();
    // Has to come before the switch, since the date, time and byte cases dereference the pointer
    // without a test of their own.
    if (ReadsThroughPointer(type) && !spec.GetPointer()) {
        destination->MarkEmpty();
        return;
    }
    switch (type) {
        case macro_type::kEmpty:
            destination->MarkEmpty();
            break;
        case macro_type::kBool:
            destination->SetBool(spec.GetWord());
            break;
        case macro_type::kByte:
            // Keeps the low byte only, so -1 is stored as 255.
            destination->SetByte(spec.GetWord() & 0xFF);
            break;
        case macro_type::kShort:
            destination->SetShort(spec.GetWord() & 0xFFFF);
            break;
        case macro_type::kLong:
            destination->SetLong(spec.GetWord());
            break;
        case macro_type::kSingle: {
            // The payload holds the bit pattern of the float, not its number: 0x3F800000 must
            // become 1.0, where a plain conversion would give 1065353216.
            const int32_t bits = spec.GetWord();
            float single;
            std::memcpy(&single, &bits, sizeof single);
            destination->SetSingle(single);
            break;
        }
        case macro_type::kDouble:
            destination->SetDouble(spec.GetDouble());
            break;
        case macro_type::kCode8:
            destination->SetCode8(PointerOf<MacroWordPair>(spec));
            break;
        case macro_type::kCode9:
            destination->SetCode9(PointerOf<MacroCode9Record>(spec));
            break;
        case macro_type::kDate:
            // The sub-kind decides how wide the pointed-to data is, a 32-bit word or a
            // std::time_t. With another sub-kind neither branch runs and the destination is not
            // written.
            if (spec.GetSubKind() == macro_spec::kDateWord) destination->SetDate(*PointerOf<uint32_t>(spec));
            else if (spec.GetSubKind() == macro_spec::kDateFromTime) destination->SetDateFromTime(*PointerOf<std::time_t>(spec));
            break;
        case macro_type::kTime:
            destination->SetTime(*PointerOf<uint32_t>(spec));
            break;
        case macro_type::kCode12:
            destination->SetCode12(PointerOf<MacroWordPair>(spec));
            break;
        case macro_type::kCode13:
            destination->SetCode13(PointerOf<MacroWordPair>(spec));
            break;
        case macro_type::kString: {
            // An empty text borrows the shared empty buffer; any other an owned copy.
            CMacroString text = CMacroString::ConstructFromWide(PointerOf<char16_t>(spec));
            destination->SetString(text);
            break;
        }
        case macro_type::kBytes:
            destination->SetBytes(*PointerOf<CMacroBytes>(spec));
            break;
        case macro_type::kObject:
            // The const_cast only takes off the const that the payload's pointer type added;
            // SetObject on the spec received a non-const pointer.
            destination->SetObject(const_cast<plat::IUnknown*>(PointerOf<plat::IUnknown>(spec)), macro_ref::kAddRef);
            break;
        case macro_type::kArray:
            // The array has to exist before GetArray can be used as the target of the copy.
            destination->MakeArray();
            if (const MacroArray* source = PointerOf<MacroArray>(spec)) destination->GetArray()->CopyFrom(*source);
            break;
        case macro_type::kValueRef:
            destination->SetValueRef(const_cast<CMacroValue*>(PointerOf<CMacroValue>(spec)));
            break;
        case macro_type::kUnknown:
            destination->SetUnknown(const_cast<plat::IUnknown*>(PointerOf<plat::IUnknown>(spec)), macro_ref::kAddRef);
            break;
        default:
            break;  // 17, 18, 20, 21 and codes past 23 write nothing
    }
}

}  // namespace kelto
