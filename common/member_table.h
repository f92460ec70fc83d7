#pragma once
// The member-table format that describes every automation class: a table descriptor, name
// entries with their lane hash, a name index sorted by hash, one member record per DISPID,
// handler descriptors with argument lists, spec words and signatures, and the array of
// special members. Tables are constant data written by tools/member_table_gen.py; nothing is
// built or sorted at load time. Fields keep their 32-bit codes and values; records that hold
// pointers take the natural 64-bit layout.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/runtime/macro_buffer.h"
#include "platform/com/guid.h"
#include "platform/util/ascii_case.h"
#include "platform/util/byte_order.h"
#include "platform/util/word_packing.h"

namespace plat {
class CCmdTarget;
}

namespace kelto {

class CMacroArgs;
class CMacroValue;

// Type codes of signatures and spec words: the value type codes (macro_type) and three more.
namespace member_type {
inline constexpr uint8_t kNoResult = 0;
inline constexpr uint8_t kAnyValue = 25;  // a value of any type, passed as it comes
inline constexpr uint8_t kColor = 26;     // a 32-bit colour
}  // namespace member_type

// Invocation flags of a member call.
namespace invoke_flag {
inline constexpr uint32_t kMethod = 1;
inline constexpr uint32_t kPropertyGet = 2;
inline constexpr uint32_t kMethodOrGet = 3;
inline constexpr uint32_t kPropertyPut = 4;
inline constexpr uint32_t kPropertyPutRef = 8;
}  // namespace invoke_flag

inline constexpr int32_t kDispidUnknown = -1;
inline constexpr int32_t kDispidValue = 0;

// Entries of the special-member array.
namespace special_member {
inline constexpr uint32_t kCount = 7;
inline constexpr uint32_t kCurrent = 1;
inline constexpr uint32_t kDefault = 2;
inline constexpr uint32_t kNewEnum = 4;
}  // namespace special_member

// Lane hash of a member name's upper-case form: the low byte of unit i is added into 8-bit
// lane i mod 4 without carries, the four lanes form a 32-bit number, and the unit count is
// added with wrap-around.
constexpr int32_t MemberNameHash(std::u16string_view name) {
    uint8_t lanes[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < name.size(); ++i) {
        lanes[i % 4] = static_cast<uint8_t>(lanes[i % 4] + (plat::AsciiToUpper(name[i]) & 0xFF));
    }
    const uint32_t packed = plat::LoadLittle<uint32_t>(lanes);
    return static_cast<int32_t>(packed + static_cast<uint32_t>(name.size()));
}

// Name entry: hash, then a counted UTF-16 buffer (count = units + 1, the upper-case name and a
// NUL); the entry is padded to a multiple of 8 bytes.
struct alignas(8) MemberName {
    int32_t hash;
    uint32_t count;

    // The counted buffer that starts at `count`, usable wherever the runtime takes a string.
    const MacroBuffer* Buffer() const { return MacroBuffer::FromCount(&count); }
    std::u16string_view Text() const { return Buffer()->View(); }
};
static_assert(sizeof(MemberName) == 8);

// The storage of one name entry as the generator emits it: the header and its units.
template <size_t Count>
struct alignas(8) MemberNameData {
    MemberName head;
    char16_t units[Count];
};
static_assert(offsetof(MemberNameData<1>, units) == sizeof(MemberName));

struct MemberIndexEntry {
    const MemberName* name;
    int32_t dispid;
};

// Spec word: bits 16-31 parameter index, bits 8-15 type code, bits 0-7 mode.
using MemberSpecWord = uint32_t;
namespace spec_mode {
inline constexpr uint8_t kRequired = 0x11;
inline constexpr uint8_t kOptional = 0x21;
}  // namespace spec_mode
constexpr MemberSpecWord MakeSpecWord(uint16_t parameter, uint8_t type, uint8_t mode) {
    return plat::JoinHalves(plat::JoinBytes(mode, type), parameter);
}
constexpr uint16_t SpecParameter(MemberSpecWord word) { return plat::HighHalf(word); }
constexpr uint8_t SpecType(MemberSpecWord word) { return plat::ByteOf(word, 1); }
constexpr uint8_t SpecMode(MemberSpecWord word) { return plat::ByteOf(word, 0); }

// Argument list: required and total parameter counts, then pointers to the spec words of the
// typed parameters in ascending order, ended by a null pointer.
struct alignas(alignof(void*)) MemberArgList {
    uint16_t required;
    uint16_t total;

    const MemberSpecWord* const* SpecWords() const {
        return reinterpret_cast<const MemberSpecWord* const*>(reinterpret_cast<const std::byte*>(this) +
                                                              sizeof(MemberArgList));
    }
};

template <size_t Specs>
struct MemberArgListData {
    MemberArgList head;
    const MemberSpecWord* specs[Specs + 1];
};
static_assert(offsetof(MemberArgListData<1>, specs) == sizeof(MemberArgList));

// A handler runs a member on its object: it reads the argument frame and answers through the
// result value only. Generated thunks bind it to the class's member function or to a plain
// procedure that ignores the object.
using MemberHandler = void (*)(plat::CCmdTarget& outer, CMacroArgs& args, CMacroValue& result);

struct MemberHandlerDesc {
    MemberHandler handler;
    const uint32_t* callerCount;  // arguments the caller must pass; 0 for a property put
    const MemberArgList* args;
    const uint8_t* signature;  // result type, parameter types, 0
};

namespace member_kind {
inline constexpr uint32_t kProperty = 0;
inline constexpr uint32_t kMethod = 1;
}  // namespace member_kind

struct MemberRecord {
    const MemberName* name;  // null for a DISPID without a member
    uint32_t reserved;
    const MemberHandlerDesc* getOrMethod;
    const MemberHandlerDesc* put;  // null for methods and read-only properties
    uint32_t kind;
};

struct MemberTableDesc {
    const plat::IID* iid;
    int32_t base;  // DISPID of record 0
    const MemberIndexEntry* index;
    uint32_t indexCount;
    const int32_t* specials;
    uint32_t specialCount;
    const MemberRecord* records;
    uint32_t recordCount;
};

}  // namespace kelto
