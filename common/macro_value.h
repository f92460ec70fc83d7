#pragma once
// CMacroValue: the 24-byte tagged value of every argument, result, property value and
// macro-array element. The tag word at offset 0 carries the type code (bits 0-4), the kind bits
// and the ownership bits; the 16-byte payload at offset 8 holds the data itself or a pointer.
// A value that owns its payload (bit 31) releases it when cleared or destroyed; a borrowed
// payload (bit 30) belongs to someone else. Setters never release a previous payload: callers
// clear a value that may own something first.
//
// Payload offsets: scalars and word pairs at 8 (and 12); pointers at 8 (8 bytes), so the words
// that travel with a pointer sit at 16 and 20.
//
// CMacroObjectRef holds one referenced automation interface pointer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <type_traits>

#include "platform/com/unknown.h"

namespace kelto {

class CMacroString;
class CMacroBytes;
class MacroArray;
struct MacroBuffer;

// Type codes of values (and of member-table signatures).
namespace macro_type {
inline constexpr uint32_t kEmpty = 1;
inline constexpr uint32_t kBool = 2;
inline constexpr uint32_t kByte = 3;
inline constexpr uint32_t kShort = 4;
inline constexpr uint32_t kLong = 5;
inline constexpr uint32_t kSingle = 6;
inline constexpr uint32_t kDouble = 7;
inline constexpr uint32_t kCode8 = 8;
inline constexpr uint32_t kCode9 = 9;
inline constexpr uint32_t kDate = 10;
inline constexpr uint32_t kTime = 11;
inline constexpr uint32_t kCode12 = 12;
inline constexpr uint32_t kCode13 = 13;
inline constexpr uint32_t kString = 14;
inline constexpr uint32_t kBytes = 15;
inline constexpr uint32_t kObject = 16;
inline constexpr uint32_t kFixedArray = 18;
inline constexpr uint32_t kArray = 19;
inline constexpr uint32_t kValueRef = 22;
inline constexpr uint32_t kUnknown = 23;
inline constexpr uint32_t kCodeCount = 32;
}  // namespace macro_type

// Bits of the tag word.
namespace macro_tag {
inline constexpr uint32_t kTypeMask = 0x1F;
inline constexpr uint32_t kUnknownKind = 0x00020000;   // bit 17: plain IUnknown
inline constexpr uint32_t kRuntimeKind18 = 0x00040000;  // bit 18: indirect kind of the runtime
inline constexpr uint32_t kObjectKind = 0x00080000;     // bit 19: automation object
inline constexpr uint32_t kRuntimeKind20 = 0x00100000;  // bit 20: indirect kind of the runtime
inline constexpr uint32_t kValueRefKind = 0x00200000;   // bit 21: reference to another value
inline constexpr uint32_t kScalar = 0x00400000;         // bit 22: payload is the data
inline constexpr uint32_t kIndirect = 0x00800000;       // bit 23: payload points at data
inline constexpr uint32_t kBorrowed = 0x40000000;       // bit 30
inline constexpr uint32_t kOwned = 0x80000000;          // bit 31
inline constexpr uint32_t kShallowCopyMask = 0x70FFFFFF;  // drops bit 31 and bits 24-27

// Kind masks of the resolving operations.
inline constexpr uint32_t kResolveAll = 0x3C0000;     // objects, references, runtime kinds
inline constexpr uint32_t kResolveRefs = 0x300000;    // bits 20 and 21
inline constexpr uint32_t kResolveValueRef = 0x200000;
// Masks of the third tag byte of the object-holder operations.
inline constexpr uint32_t kObjectKinds = 0x0C0000;            // bits 18-19
inline constexpr uint32_t kObjectOrUnknownKinds = 0x0E0000;   // bits 17-19

inline constexpr uint32_t kEmpty = 0x00400001;
inline constexpr uint32_t kBool = 0x00400002;
inline constexpr uint32_t kByte = 0x00400003;
inline constexpr uint32_t kShort = 0x00400004;
inline constexpr uint32_t kLong = 0x00400005;
inline constexpr uint32_t kSingle = 0x00400006;
inline constexpr uint32_t kDouble = 0x00400007;
inline constexpr uint32_t kCode8 = 0x00400008;
inline constexpr uint32_t kCode9 = 0x00C00009;
inline constexpr uint32_t kDate = 0x0000000A;
inline constexpr uint32_t kTime = 0x0000000B;
inline constexpr uint32_t kCode12 = 0x0000000C;
inline constexpr uint32_t kCode13 = 0x0000000D;
inline constexpr uint32_t kStringBorrowed = 0x4080000E;
inline constexpr uint32_t kStringOwned = 0x8080000E;
inline constexpr uint32_t kBytesBorrowed = 0x4080000F;
inline constexpr uint32_t kBytesOwned = 0x8080000F;
inline constexpr uint32_t kObjectBase = 0x00880010;
inline constexpr uint32_t kObjectOwned = 0x80880010;
inline constexpr uint32_t kArrayOwned = 0x80800013;
inline constexpr uint32_t kValueRef = 0x40A00016;
inline constexpr uint32_t kUnknownBase = 0x00820017;
inline constexpr uint32_t kUnknownOwned = 0x80820017;
}  // namespace macro_tag

// Flags of SetObject and SetUnknown.
namespace macro_ref {
inline constexpr uint32_t kAddRef = 1;            // take a new reference
inline constexpr uint32_t kHandOver = 0x80000000;  // the value takes over the caller's reference
inline constexpr uint32_t kLend = 0x40000000;      // the value borrows the caller's reference
}  // namespace macro_ref

// Payload offsets on this build.
namespace macro_payload {
inline constexpr size_t kData = 8;        // scalar, first word, or pointer
inline constexpr size_t kSecondWord = 12;  // second word of the word-pair kinds
inline constexpr size_t kPointerWord = 16;  // first word after a pointer
inline constexpr size_t kPointerWord2 = 20;  // second word after a pointer
}  // namespace macro_payload

// Record of two 32-bit words (codes 8, 12 and 13).
struct MacroWordPair {
    uint32_t first = 0;
    uint32_t second = 0;
};

// The 16-byte record that code 9 carries in its payload.
struct MacroCode9Record {
    uint32_t words[4] = {0, 0, 0, 0};
};

class CMacroValue {
public:
    CMacroValue() = default;  // empty, zero payload
    ~CMacroValue() { FreeOwned(); }
    // Values are copied explicitly (CopyShallow, Copy, ...), never implicitly.
    CMacroValue(const CMacroValue&) = delete;
    CMacroValue& operator=(const CMacroValue&) = delete;

    void MarkEmpty() { tag_ = macro_tag::kEmpty; }
    // Releases an owned payload; the tag is not changed (bit 31 is dropped so that a second
    // release does nothing).
    void FreeOwned();
    void Clear();

    void SetBool(int value);
    void SetByte(int value);
    void SetShort(int value);
    void SetLong(int32_t value);
    void SetSingle(float value);
    void SetDouble(double value);
    void SetCode8(const MacroWordPair* words);
    void SetCode9(const MacroCode9Record* record);
    void SetCode12(const MacroWordPair* words);
    void SetCode13(const MacroWordPair* words);
    void SetDate(uint32_t word);
    void SetTime(uint32_t word);
    // Day of the month, month 1-12 and year of the local time.
    void SetDateFromTime(std::time_t time);
    // A sharing holder lends its buffer; an owning one gives the value a copy.
    void SetString(const CMacroString& holder);
    void SetBytes(const CMacroBytes& holder);
    // Null: the typed Nothing value. Flags 1: AddRef and owned; other flags or-ed into the tag.
    void SetObject(plat::IUnknown* object, uint32_t flags);
    void SetNothing(uint32_t typeCode);
    // Null: the empty value. Flags as SetObject.
    void SetUnknown(plat::IUnknown* object, uint32_t flags);
    void SetValueRef(CMacroValue* target);
    // A new empty array owned by the value.
    void MakeArray();

    // Payload and tag without bit 31 and bits 24-27: the copy never owns.
    void CopyShallow(const CMacroValue& source);
    // An indirect payload that is neither owned nor borrowed becomes an owned private copy.
    void TakeOwnership();
    void Copy(const CMacroValue& source) {
        CopyShallow(source);
        TakeOwnership();
    }
    // Replaces the value by its default value; raises the no-default error when it has none.
    void ResolveDefault();
    void ResolveIf(uint32_t kindMask) {
        if (tag_ & kindMask) ResolveDefault();
    }
    void CopyShallowResolved(const CMacroValue& source, uint32_t kindMask) {
        CopyShallow(source);
        ResolveIf(kindMask);
    }
    void CopyResolved(const CMacroValue& source, uint32_t kindMask) {
        CopyShallowResolved(source, kindMask);
        TakeOwnership();
    }
    void CopyShallowThenResolve(const CMacroValue& source) {
        CopyShallow(source);
        ResolveDefault();
    }
    void ResolveIfOwned(uint32_t kindMask) {
        ResolveIf(kindMask);
        TakeOwnership();
    }

    // Conversions; failures raise the runtime's errors (CMacroException).
    int32_t ToLong() const;
    bool ToBool() const;
    double ToDouble() const;
    int16_t ToShort() const;  // overflow error outside -32768..32767
    int8_t ToByte() const;    // overflow error outside -128..127
    float ToSingle() const;
    MacroWordPair ToCode12() const;
    MacroWordPair ToCode13() const;
    void ToString(CMacroString& holder) const;

    uint32_t GetTag() const { return tag_; }
    uint32_t GetType() const { return tag_ & macro_tag::kTypeMask; }
    bool IsOwned() const { return (tag_ & macro_tag::kOwned) != 0; }
    // Typed views of the payload; each is meaningful only for the kinds named.
    const MacroBuffer* GetStringBuffer() const { return ReadPayload<const MacroBuffer*>(macro_payload::kData); }  // 14
    plat::IUnknown* GetObject() const { return ReadPayload<plat::IUnknown*>(macro_payload::kData); }  // 16, 23
    CMacroValue* GetValueRef() const { return ReadPayload<CMacroValue*>(macro_payload::kData); }      // 22
    MacroArray* GetArray() const { return ReadPayload<MacroArray*>(macro_payload::kData); }            // 18, 19

    // Raw access for the runtime and for code that stores tag words the setters do not write.
    void SetTagWord(uint32_t tag) { tag_ = tag; }
    template <class T>
    T ReadPayload(size_t offset) const {
        static_assert(std::is_trivially_copyable_v<T>);
        T out;
        std::memcpy(&out, Raw() + offset, sizeof(T));
        return out;
    }
    template <class T>
    void WritePayload(size_t offset, const T& in) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(Raw() + offset, &in, sizeof(T));
    }

private:
    const std::byte* Raw() const { return reinterpret_cast<const std::byte*>(this); }
    std::byte* Raw() { return reinterpret_cast<std::byte*>(this); }

    uint32_t tag_ = macro_tag::kEmpty;
    uint32_t reserved_ = 0;
    alignas(8) std::byte payload_[16] = {};
};
static_assert(sizeof(CMacroValue) == 24);
static_assert(std::is_standard_layout_v<CMacroValue>);

// 1 for the empty value (never for an object kind).
bool IsEmptyValue(const CMacroValue& value);
// An object kind; with mode 2 also a non-null object that is not Nothing.
bool IsObjectValue(const CMacroValue& value, int mode);
// Element count of an array value; 0 for every other kind.
uint32_t ArrayCount(const CMacroValue& value);

// One automation interface pointer, null or holding one reference.
class CMacroObjectRef {
public:
    CMacroObjectRef() = default;
    CMacroObjectRef(const CMacroObjectRef&) = delete;
    CMacroObjectRef& operator=(const CMacroObjectRef&) = delete;

    // Releases the held pointer, then stores `object` (with a new reference when addRef).
    CMacroObjectRef& Attach(plat::IUnknown* object, bool addRef);
    // Set ref = value: the value's object (or the runtime's conversion of it) with a reference;
    // null when it is Nothing.
    plat::IUnknown* SetFromValue(const CMacroValue& value);
    plat::IUnknown* SetUnknownFromValue(const CMacroValue& value);

    plat::IUnknown* Get() const { return object_.Get(); }
    explicit operator bool() const { return static_cast<bool>(object_); }

private:
    plat::ComPtr<plat::IUnknown> object_;
};

// The value a reference points to; any other value itself.
const CMacroValue& Dereferenced(const CMacroValue& value);
CMacroValue& Dereferenced(CMacroValue& value);

}  // namespace kelto
