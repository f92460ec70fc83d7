/*
 * Gives, frees and moves the payloads of values by switching on the type code, with ownership
 * recorded as bits in the tag word. CopyPayload and ReleasePayload mirror each other: what one
 * allocates or references for a kind, the other must free or release. CopyOwned first follows
 * references to a real value and then makes the copy independent. ResolveDefault builds its result
 * in a local value and hands it over with MoveValue, which transfers the payload without copying
 * what it points to.
 */
#include "common/runtime/value_kinds.h"

#include <array>
#include <memory>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_buffer.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"

namespace kelto::runtime {
namespace {

// Built at compile time and indexed by type code; a code without an assignment here keeps tag 0.
// Where a constant includes the owned or borrowed bit, that bit is masked off, so the table
// describes the kind alone and says nothing about who frees the payload.
constexpr std::array<uint32_t, macro_type::kCodeCount> kCanonicalTags = [] {
    std::array<uint32_t, macro_type::kCodeCount> tags{};
    tags[macro_type::kEmpty] = macro_tag::kEmpty;
    tags[macro_type::kBool] = macro_tag::kBool;
    tags[macro_type::kByte] = macro_tag::kByte;
    tags[macro_type::kShort] = macro_tag::kShort;
    tags[macro_type::kLong] = macro_tag::kLong;
    tags[macro_type::kSingle] = macro_tag::kSingle;
    tags[macro_type::kDouble] = macro_tag::kDouble;
    tags[macro_type::kCode8] = macro_tag::kCode8;
    tags[macro_type::kCode9] = macro_tag::kCode9;
    tags[macro_type::kDate] = macro_tag::kDate;
    tags[macro_type::kTime] = macro_tag::kTime;
    tags[macro_type::kCode12] = macro_tag::kCode12;
    tags[macro_type::kCode13] = macro_tag::kCode13;
    tags[macro_type::kString] = macro_tag::kStringOwned & ~macro_tag::kOwned;
    tags[macro_type::kBytes] = macro_tag::kBytesOwned & ~macro_tag::kOwned;
    tags[macro_type::kObject] = macro_tag::kObjectBase;
    tags[macro_type::kFixedArray] = macro_tag::kIndirect | macro_type::kFixedArray;
    tags[macro_type::kArray] = macro_tag::kArrayOwned & ~macro_tag::kOwned;
    tags[macro_type::kValueRef] = macro_tag::kValueRef & ~macro_tag::kBorrowed;
    tags[macro_type::kUnknown] = macro_tag::kUnknownBase;
    return tags;
}();

MacroBuffer* BufferPayload(const CMacroValue& value) { return value.ReadPayload<MacroBuffer*>(macro_payload::kData); }

MacroByteBuffer* BytesPayload(const CMacroValue& value) {
    return value.ReadPayload<MacroByteBuffer*>(macro_payload::kData);
}

// A borrowed payload that nothing ever frees: the shared empty buffer and the Nothing object.
bool OutlivesEveryValue(const CMacroValue& value) {
    switch (value.GetType()) {
        case macro_type::kString: return BufferPayload(value) == SharedEmptyBuffer();
        case macro_type::kObject:
        case macro_type::kUnknown: return value.GetObject() == NothingObject();
        default: return false;
    }
}

}  // namespace

void ResolveDefault(CMacroValue& value) {
    const uint32_t type = value.GetType();
    if (type == macro_type::kValueRef) {
        const CMacroValue* target = value.GetValueRef();
        if (!target) RaiseMacroError(MacroErrorCode::kNoDefaultValue);
        // The copy is finished before the value is cleared, so a failure while copying leaves the
        // value as it was. Only one step is taken: if the target is a reference too, the copy may
        // still need resolving.
        CMacroValue copy;
        copy.Copy(*target);
        value.Clear();
        MoveValue(value, copy);
        return;
    }
    if ((value.GetTag() & macro_tag::kObjectOrUnknownKinds) == 0) return;  // stands for itself
    plat::IUnknown* object = value.GetObject();
    auto* source = IsNotNothing(object) ? dynamic_cast<IMacroDefaultValue*>(object) : nullptr;
    CMacroValue result;
    // An object that does not implement IMacroDefaultValue is treated like one whose default
    // cannot be read. The result is fetched before Clear, which may drop the last reference to the
    // very object that supplies it.
    if (!source || !source->GetDefaultValue(&result)) RaiseMacroError(MacroErrorCode::kNoDefaultValue);
    value.Clear();
    MoveValue(value, result);
}

uint32_t CanonicalTag(uint32_t typeCode) {
    return typeCode < macro_type::kCodeCount ? kCanonicalTags[typeCode] : 0;
}

void CopyPayload(CMacroValue& value) {
    switch (value.GetType()) {
        case macro_type::kString:
            // The new buffer is made from the old one before the pointer is overwritten. The old
            // buffer is not freed, because a view does not own it.
            value.WritePayload(macro_payload::kData, NewBuffer(BufferPayload(value)->View()));
            break;
        case macro_type::kBytes:
            value.WritePayload(macro_payload::kData, DuplicateBytes(BytesPayload(value)));
            break;
        case macro_type::kObject:
        case macro_type::kUnknown:
            // Objects are shared, not cloned: the pointer stays the same and only gains a
            // reference, which ReleasePayload gives back.
            if (plat::IUnknown* object = value.GetObject()) object->AddRef();
            break;
        case macro_type::kFixedArray:
        case macro_type::kArray:
            value.WritePayload(macro_payload::kData, value.GetArray()->Clone().release());
            break;
        default:
            break;  // the payload holds all of its data (code 9)
    }
    // Set last, so that a copy that throws leaves an unowned view and nobody frees a payload that
    // belongs to another value.
    value.SetTagWord(value.GetTag() | macro_tag::kOwned);
}

void CopyOwned(CMacroValue& destination, const CMacroValue& source) {
    const CMacroValue* from = &source;
    for (int depth = 0; from->GetType() == macro_type::kValueRef; ++depth) {
        from = from->GetValueRef();
        // The limit also ends a cycle of references. A chain of 32 references is followed to its
        // end; the 33rd raises, before the destination has been touched.
        if (!from || depth == kMaxResolveDepth) RaiseMacroError(MacroErrorCode::kNoDefaultValue);
    }
    destination.CopyShallow(*from);
    if (!OutlivesEveryValue(destination)) {
        destination.SetTagWord(destination.GetTag() & ~macro_tag::kBorrowed);  // a transient view now
    }
    destination.TakeOwnership();
}

void ReleasePayload(CMacroValue& value) {
    // The owned bit is not tested here, so the caller must have checked it, and a second call on
    // the same value would release the payload twice.
    switch (value.GetType()) {
        case macro_type::kString:
            FreeBuffer(BufferPayload(value));
            break;
        case macro_type::kBytes:
            FreeBytes(BytesPayload(value), value.ReadPayload<uint32_t>(macro_payload::kPointerWord));
            break;
        case macro_type::kObject:
        case macro_type::kUnknown:
            if (plat::IUnknown* object = value.GetObject()) object->Release();
            break;
        case macro_type::kFixedArray:
        case macro_type::kArray:
            delete value.GetArray();
            break;
        default:
            break;
    }
}

void MoveValue(CMacroValue& destination, CMacroValue& source) {
    destination.SetTagWord(source.GetTag());
    for (size_t offset = macro_payload::kData; offset < sizeof(CMacroValue); offset += sizeof(uint64_t)) {
        destination.WritePayload(offset, source.ReadPayload<uint64_t>(offset));
    }
    // Marked empty and not cleared: the destination now holds the same payload, and clearing the
    // source would release it.
    source.MarkEmpty();
}

}  // namespace kelto::runtime
