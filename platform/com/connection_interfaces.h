#pragma once
// Late-bound calls and connections at the OLE edges, in the smallest form the containers here
// need: the dispatch interface (names to member ids, calls by member id with tagged values),
// type information as far as an object's event interface is read from it, the object that tells
// its class's type information, connection points with their container, and the sink of
// property-change notices.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/unknown.h"

namespace plat {

// {B196B283-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IProvideClassInfo{0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {B196B284-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IConnectionPointContainer{0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {B196B286-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IConnectionPoint{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {9BFBBC02-EFF1-101A-84ED-00AA00341D07}
inline constexpr IID IID_IPropertyNotifySink{0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {00020401-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeInfo{0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline constexpr int32_t DISPID_UNKNOWN = -1;
inline constexpr uint16_t DISPATCH_METHOD = 1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
// Flags of an implemented type of a class.
inline constexpr int32_t IMPLTYPEFLAG_FDEFAULT = 1;
inline constexpr int32_t IMPLTYPEFLAG_FSOURCE = 2;
inline constexpr int32_t IMPLTYPEFLAG_FRESTRICTED = 4;
inline constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHResult(0x8002802B);

// A tagged value of a late-bound call.
inline constexpr uint16_t VT_EMPTY = 0;
inline constexpr uint16_t VT_I2 = 2;
inline constexpr uint16_t VT_I4 = 3;
inline constexpr uint16_t VT_R8 = 5;
inline constexpr uint16_t VT_BSTR = 8;
inline constexpr uint16_t VT_DISPATCH = 9;
inline constexpr uint16_t VT_BOOL = 11;
inline constexpr uint16_t VT_UNKNOWN = 13;
inline constexpr uint16_t VT_ARRAY = 0x2000;  // with VT_I2 or VT_I4: `elements`
inline constexpr uint16_t VT_BYREF = 0x4000;  // with VT_I2 or VT_BOOL: `shortRef`; with VT_R8: `realRef`
struct Variant {
    uint16_t vt = VT_EMPTY;
    int32_t intValue = 0;     // VT_I2, VT_I4, VT_BOOL (-1 true, 0 false)
    std::u16string text;      // VT_BSTR
    ComPtr<IUnknown> object;  // VT_UNKNOWN, VT_DISPATCH
    double realValue = 0;     // VT_R8
    std::vector<int32_t> elements{};
    // The caller's variable that a by-reference argument names (null: none).
    int16_t* shortRef = nullptr;
    double* realRef = nullptr;
};

// A double held within 32 bits, truncated toward zero; 0 for NaN.
inline int32_t DoubleToInt32(double value) {
    if (value != value) return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}
// The number a value of a numeric kind holds (VT_I2, VT_I4, VT_BOOL, VT_R8); 0 for any other.
inline int32_t NumberOf(const Variant& value) {
    switch (value.vt) {
        case VT_I2:
        case VT_I4:
        case VT_BOOL:
            return value.intValue;
        case VT_R8:
            return DoubleToInt32(value.realValue);
        default:
            return 0;
    }
}

class ITypeInfo;

class IDispatch : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    [[nodiscard]] virtual HRESULT GetTypeInfo(uint32_t index, uint32_t locale, ITypeInfo** out) = 0;
    // One member id per name (DISPID_UNKNOWN for a name not known).
    [[nodiscard]] virtual HRESULT GetIDsOfNames(std::span<const char16_t* const> names, uint32_t locale,
                                                std::span<int32_t> ids) = 0;
    // The call of a member with its arguments (last argument first, as late-bound calls pass
    // them); result may be null.
    [[nodiscard]] virtual HRESULT Invoke(int32_t id, uint32_t locale, uint16_t flags, std::span<const Variant> arguments,
                                         Variant* result) = 0;

protected:
    ~IDispatch() = default;
};

// What a container reads of a type.
struct TypeAttr {
    GUID guid;
    uint16_t functionCount = 0;
    uint16_t implementedTypeCount = 0;
};
struct FuncDesc {
    int32_t memberId = DISPID_UNKNOWN;
    uint16_t parameterCount = 0;
};

class ITypeInfo : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT GetTypeAttr(TypeAttr* out) = 0;
    // TYPE_E_ELEMENTNOTFOUND for an index past the functions.
    [[nodiscard]] virtual HRESULT GetFuncDesc(uint32_t index, FuncDesc* out) = 0;
    // The member's name followed by its parameters' names.
    [[nodiscard]] virtual HRESULT GetNames(int32_t memberId, std::vector<std::u16string>* out) = 0;
    // Flags (IMPLTYPEFLAG_*) and type of a class's implemented type; TYPE_E_ELEMENTNOTFOUND past them.
    [[nodiscard]] virtual HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) = 0;
    [[nodiscard]] virtual HRESULT GetImplementedType(uint32_t index, ITypeInfo** out) = 0;

protected:
    ~ITypeInfo() = default;
};

class IProvideClassInfo : public IUnknown {
public:
    // The type information of the object's class.
    [[nodiscard]] virtual HRESULT GetClassInfo(ITypeInfo** out) = 0;

protected:
    ~IProvideClassInfo() = default;
};

class IConnectionPoint : public IUnknown {
public:
    // CONNECT_E_CANNOTCONNECT for a sink that does not answer the point's interface; cookies
    // are numbered from 1.
    [[nodiscard]] virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    // CONNECT_E_NOCONNECTION for a cookie not known.
    [[nodiscard]] virtual HRESULT Unadvise(uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    // CONNECT_E_NOCONNECTION when the object has no point for the interface.
    [[nodiscard]] virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

class IPropertyNotifySink : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT OnChanged(int32_t id) = 0;
    // S_OK when the property may change, S_FALSE when not.
    [[nodiscard]] virtual HRESULT OnRequestEdit(int32_t id) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

}  // namespace plat
