/*
 * Defines the result type and the codes that COM-style calls return, with the tests that sort them
 * by sign. The top bit of a code marks failure, so it becomes the sign once the bits are held in
 * an int32_t.
 */
#pragma once
// 32-bit result codes of COM-shaped calls: negative is failure.

#include <cstdint>

namespace plat {

using HRESULT = int32_t;

// Lets codes be written as their usual unsigned hex: 0x80004005 becomes -2147467259, which Failed
// recognises.
constexpr HRESULT MakeHResult(uint32_t bits) { return static_cast<HRESULT>(bits); }
constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

inline constexpr HRESULT S_OK = 0;
// Positive, so Succeeded accepts it just like S_OK; a caller that needs to tell the two apart must
// compare with S_OK itself.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
inline constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
inline constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
inline constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = MakeHResult(0x80040150);
inline constexpr HRESULT REGDB_E_KEYMISSING = MakeHResult(0x80040152);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
// Self-registration of a deliverable: its type library, or one of its classes, failed.
inline constexpr HRESULT SELFREG_E_TYPELIB = MakeHResult(0x80040200);
// Codes in this range take their meaning from the interface that returns them: 0x80040200, the
// value just above, is also CONNECT_E_NOCONNECTION.
inline constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201);
inline constexpr HRESULT CO_E_ALREADYINITIALIZED = MakeHResult(0x800401F1);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHResult(0x8002000F);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);

}  // namespace plat
