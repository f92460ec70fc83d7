/*
 * Fills, copies, converts and releases tagged values, and keeps references to the interface
 * pointers found in them. A setter writes a tag word and the payload it describes; the ownership
 * bits of that tag later decide whether FreeOwned releases the payload and whether TakeOwnership
 * duplicates it. A full copy is therefore CopyShallow, which strips ownership, and then
 * TakeOwnership. Releasing, duplicating and converting by type is left to the runtime functions.
 * Among the setters, MakeArray alone frees what the value held before.
 */
#include "common/macro_value.h"

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "common/runtime/value_convert.h"
#include "common/runtime/value_kinds.h"

namespace kelto {

void CMacroValue::FreeOwned() {
    if (!(tag_ & macro_tag::kOwned)) return;
    // The type code and pointer stay in place for ReleasePayload, which runs with the owned bit
    // already off, so a release that leads back here stops at the check above.
    tag_ &= ~macro_tag::kOwned;
    runtime::ReleasePayload(*this);
}

void CMacroValue::Clear() {
    FreeOwned();
    MarkEmpty();
}

void CMacroValue::SetBool(int value) {
    tag_ = macro_tag::kBool;
    WritePayload<uint8_t>(macro_payload::kData, value != 0 ? 1 : 0);
}

// Keeps the low 8 bits without a range check: 300 is stored as 44.
void CMacroValue::SetByte(int value) {
    tag_ = macro_tag::kByte;
    WritePayload(macro_payload::kData, static_cast<uint8_t>(value));
}

void CMacroValue::SetShort(int value) {
    tag_ = macro_tag::kShort;
    WritePayload(macro_payload::kData, static_cast<int16_t>(value));
}

void CMacroValue::SetLong(int32_t value) {
    tag_ = macro_tag::kLong;
    WritePayload(macro_payload::kData, value);
}

void CMacroValue::SetSingle(float value) {
    tag_ = macro_tag::kSingle;
    WritePayload(macro_payload::kData, value);
}

void CMacroValue::SetDouble(double value) {
    tag_ = macro_tag::kDouble;
    WritePayload(macro_payload::kData, value);
}

namespace {

// The pair is copied out before anything is written, so words may point into this value's own
// payload. Null gives two zero words.
void SetWordPair(CMacroValue& value, uint32_t tag, const MacroWordPair* words) {
    const MacroWordPair pair = words ? *words : MacroWordPair{};
    value.SetTagWord(tag);
    value.WritePayload(macro_payload::kData, pair.first);
    value.WritePayload(macro_payload::kSecondWord, pair.second);
}

}  // namespace

void CMacroValue::SetCode8(const MacroWordPair* words) { SetWordPair(*this, macro_tag::kCode8, words); }
void CMacroValue::SetCode12(const MacroWordPair* words) { SetWordPair(*this, macro_tag::kCode12, words); }
void CMacroValue::SetCode13(const MacroWordPair* words) { SetWordPair(*this, macro_tag::kCode13, words); }

void CMacroValue::SetCode9(const MacroCode9Record* record) {
    tag_ = macro_tag::kCode9;
    WritePayload(macro_payload::kData, record ? *record : MacroCode9Record{});
}

void CMacroValue::SetDate(uint32_t word) {
    tag_ = macro_tag::kDate;
    WritePayload(macro_payload::kData, word);
}

void CMacroValue::SetTime(uint32_t word) {
    tag_ = macro_tag::kTime;
    WritePayload(macro_payload::kData, word);
}

void CMacroValue::SetDateFromTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // The three writes build the packed date layout byte by byte on a little-endian machine. For 5
    // March 2024, tm_mon 2 becomes 3 and tm_year 124 becomes 2024, which gives the word
    // 0x07E80305.
    tag_ = macro_tag::kDate;
    WritePayload(macro_payload::kData, static_cast<uint8_t>(local.tm_mday));
    WritePayload(macro_payload::kData + 1, static_cast<uint8_t>(local.tm_mon + 1));
    WritePayload(macro_payload::kData + 2, static_cast<uint16_t>(local.tm_year + 1900));
}

void CMacroValue::SetString(const CMacroString& holder) {
    if (holder.IsOwner()) {
        WritePayload(macro_payload::kData, DuplicateBuffer(holder));
        tag_ = macro_tag::kStringOwned;
    } else {
        // Just the pointer is stored, so the buffer must stay alive for as long as this value is
        // used.
        WritePayload(macro_payload::kData, holder.GetBuffer());
        tag_ = macro_tag::kStringBorrowed;
    }
}

void CMacroValue::SetBytes(const CMacroBytes& holder) {
    if (holder.GetMode() == MacroStringMode::kOwned) {
        WritePayload(macro_payload::kData, runtime::DuplicateBytes(holder.GetData()));
        tag_ = macro_tag::kBytesOwned;
    } else {
        WritePayload(macro_payload::kData, holder.GetData());
        tag_ = macro_tag::kBytesBorrowed;
    }
    WritePayload(macro_payload::kPointerWord, holder.GetWord());
}

namespace {

// Needs a non-null object. kAddRef is a request and never reaches the tag, while the other flags
// are ownership bits themselves: kHandOver turns 0x00880010 into 0x80880010, the same tag that
// AddRef leads to. With flags 0 the value neither owns nor borrows, so a later TakeOwnership makes
// a private copy.
void SetInterface(CMacroValue& value, plat::IUnknown* object, uint32_t flags, uint32_t baseTag) {
    if (flags == macro_ref::kAddRef) {
        object->AddRef();
        value.SetTagWord(baseTag | macro_tag::kOwned);
    } else {
        value.SetTagWord(baseTag | flags);
    }
    value.WritePayload(macro_payload::kData, object);
}

}  // namespace

void CMacroValue::SetObject(plat::IUnknown* object, uint32_t flags) {
    if (!object) {
        SetNothing(macro_type::kObject);
        return;
    }
    SetInterface(*this, object, flags, macro_tag::kObjectBase);
}

void CMacroValue::SetNothing(uint32_t typeCode) {
    const uint32_t canonical = runtime::CanonicalTag(typeCode);
    if (!(canonical & macro_tag::kObjectOrUnknownKinds)) {
        MarkEmpty();  // only interface kinds have a Nothing
        return;
    }
    // The borrowed bit keeps both FreeOwned and TakeOwnership away from the Nothing object.
    tag_ = canonical | macro_tag::kBorrowed;
    WritePayload(macro_payload::kData, runtime::NothingObject());
}

void CMacroValue::SetUnknown(plat::IUnknown* object, uint32_t flags) {
    if (!object) {
        MarkEmpty();
        return;
    }
    SetInterface(*this, object, flags, macro_tag::kUnknownBase);
}

void CMacroValue::SetValueRef(CMacroValue* target) {
    tag_ = macro_tag::kValueRef;
    WritePayload(macro_payload::kData, target);
    WritePayload<uint32_t>(macro_payload::kPointerWord, 0);
    // Clears bit 0 of the second word and keeps its other bits, whereas the first word is zeroed
    // whole.
    WritePayload(macro_payload::kPointerWord2, ReadPayload<uint32_t>(macro_payload::kPointerWord2) & ~uint32_t{1});
}

void CMacroValue::MakeArray() {
    // Allocating first means that a throwing new leaves the old payload intact. FreeOwned must
    // then run before the new pointer overwrites the one it has to release.
    auto* array = new MacroArray();
    FreeOwned();  // an array or text held before goes
    WritePayload(macro_payload::kData, array);
    tag_ = macro_tag::kArrayOwned;
}

void CMacroValue::CopyShallow(const CMacroValue& source) {
    if (&source == this) {
        tag_ &= macro_tag::kShallowCopyMask;
        return;
    }
    std::memcpy(payload_, source.payload_, sizeof payload_);
    // An owned string, 0x8080000E, becomes 0x0080000E, which TakeOwnership will duplicate. A
    // borrowed one, 0x4080000E, keeps bit 30 and stays borrowed even after a full Copy.
    tag_ = source.tag_ & macro_tag::kShallowCopyMask;
}

void CMacroValue::TakeOwnership() {
    // Compares all three bits at once: indirect must be set, and owned and borrowed must both be
    // clear. Scalars lack the indirect bit and are left as they are.
    if ((tag_ & (macro_tag::kOwned | macro_tag::kBorrowed | macro_tag::kIndirect)) == macro_tag::kIndirect) {
        runtime::CopyPayload(*this);
    }
}

void CMacroValue::ResolveDefault() { runtime::ResolveDefault(*this); }

int32_t CMacroValue::ToLong() const { return runtime::ConvertToLong(*this); }
bool CMacroValue::ToBool() const { return runtime::ConvertToBool(*this); }
double CMacroValue::ToDouble() const { return runtime::ConvertToDouble(*this); }

int16_t CMacroValue::ToShort() const {
    const int32_t value = ToLong();
    // Checked before narrowing, so 40000 raises an error here, where SetShort would wrap it to
    // -25536.
    if (value < -32768 || value > 32767) RaiseMacroError(MacroErrorCode::kOverflow);
    return static_cast<int16_t>(value);
}

int8_t CMacroValue::ToByte() const {
    const int32_t value = ToLong();
    if (value < -128 || value > 127) RaiseMacroError(MacroErrorCode::kOverflow);
    return static_cast<int8_t>(value);
}

float CMacroValue::ToSingle() const { return static_cast<float>(ToDouble()); }

MacroWordPair CMacroValue::ToCode12() const { return runtime::ConvertToWordPair(*this, macro_type::kCode12); }
MacroWordPair CMacroValue::ToCode13() const { return runtime::ConvertToWordPair(*this, macro_type::kCode13); }

void CMacroValue::ToString(CMacroString& holder) const {
    if (GetType() == macro_type::kString) {
        holder.AssignBuffer(GetStringBuffer());
        return;
    }
    const std::u16string text = runtime::ConvertToText(*this);
    holder.AssignWide(text.c_str());
}

bool IsEmptyValue(const CMacroValue& value) { return value.GetType() == macro_type::kEmpty; }

// The mask covers bits 18 and 19, so a plain IUnknown value, which has bit 17, gives false.
// Nothing counts as an object unless mode is 2.
bool IsObjectValue(const CMacroValue& value, int mode) {
    if (!(value.GetTag() & macro_tag::kObjectKinds)) return false;
    return mode != 2 || runtime::IsNotNothing(value.GetObject());
}

// A reference to an array also counts as 0; pass it through Dereferenced first.
uint32_t ArrayCount(const CMacroValue& value) {
    const uint32_t type = value.GetType();
    if (type != macro_type::kArray && type != macro_type::kFixedArray) return 0;
    const MacroArray* array = value.GetArray();
    return array ? array->Count() : 0;
}

// Without addRef the caller's reference passes to this holder, and the caller must not release it.
CMacroObjectRef& CMacroObjectRef::Attach(plat::IUnknown* object, bool addRef) {
    object_ = addRef ? plat::ComPtr<plat::IUnknown>(object) : plat::ComPtr<plat::IUnknown>::Attach(object);
    return *this;
}

plat::IUnknown* CMacroObjectRef::SetFromValue(const CMacroValue& value) {
    // The old reference is dropped before the conversion, so the holder is left null if that
    // raises an error.
    object_.Reset();
    auto object = plat::ComPtr<plat::IUnknown>::Attach(runtime::ConvertToObject(value, macro_tag::kObjectKinds));
    // A Nothing result is not moved, and the local pointer releases it on return. The pointer
    // returned below carries no extra reference for the caller.
    if (runtime::IsNotNothing(object.Get())) object_ = std::move(object);
    return object_.Get();
}

// Unlike SetFromValue, this accepts plain IUnknown values too and keeps a Nothing object instead
// of turning it into null.
plat::IUnknown* CMacroObjectRef::SetUnknownFromValue(const CMacroValue& value) {
    object_.Reset();
    object_ = plat::ComPtr<plat::IUnknown>::Attach(runtime::ConvertToObject(value, macro_tag::kObjectOrUnknownKinds));
    return object_.Get();
}

// Follows one level: a reference to another reference yields that inner reference. A reference
// with a null target is returned as it is.
const CMacroValue& Dereferenced(const CMacroValue& value) {
    if (value.GetType() == macro_type::kValueRef && value.GetValueRef()) return *value.GetValueRef();
    return value;
}

CMacroValue& Dereferenced(CMacroValue& value) {
    if (value.GetType() == macro_type::kValueRef && value.GetValueRef()) return *value.GetValueRef();
    return value;
}

}  // namespace kelto
