#pragma once
// The class, format and user type that a storage records about the object stored in it, and
// its conversion mark:
// - the class identifier is the storage's own class (SetClass/Stat);
// - the clipboard format and user type live in the stream "\1CompObj" (a header, the ANSI user
//   type and format, then the Unicode user type and format);
// - the conversion mark is a flag of the stream "\1Ole".
// Class identifiers in streams take 16 bytes, little-endian fields.
// Reading checks every length against the data: a damaged stream answers STG_E_DOCFILECORRUPT
// and nothing is read past it.

#include <cstdint>
#include <string>

#include "platform/storage/storage.h"

namespace plat {

inline constexpr char16_t kCompObjStreamName[] = u"\u0001CompObj";
inline constexpr char16_t kOleStreamName[] = u"\u0001Ole";

// Sets the storage's class. E_INVALIDARG for a null storage; else the storage's answer.
[[nodiscard]] HRESULT WriteClassStg(IStorage* storage, const CLSID& clsid);
// The storage's class (GUID_NULL when none was set). E_INVALIDARG for null arguments.
[[nodiscard]] HRESULT ReadClassStg(IStorage* storage, CLSID* clsid);
// Writes 16 bytes of clsid at the stream's position.
[[nodiscard]] HRESULT WriteClassStm(IStream* stream, const CLSID& clsid);
// Reads 16 bytes at the stream's position; STG_E_READFAULT when fewer are there.
[[nodiscard]] HRESULT ReadClassStm(IStream* stream, CLSID* clsid);

// Replaces "\1CompObj" with the format (0 for none; registered formats are stored by name,
// others by number) and the user type (null for none). E_INVALIDARG for a null storage.
[[nodiscard]] HRESULT WriteFmtUserTypeStg(IStorage* storage, uint32_t format, const char16_t* userType);
// The format and user type of "\1CompObj" (either out may be null). A format stored by name
// is registered in this process. STG_E_FILENOTFOUND without the stream, STG_E_DOCFILECORRUPT for
// a damaged one.
[[nodiscard]] HRESULT ReadFmtUserTypeStg(IStorage* storage, uint32_t* format, std::u16string* userType);

// S_OK when the storage is marked for conversion, S_FALSE when not (also without "\1Ole").
[[nodiscard]] HRESULT GetConvertStg(IStorage* storage);
// Sets or clears the mark; clearing needs no "\1Ole" stream and makes none.
[[nodiscard]] HRESULT SetConvertStg(IStorage* storage, bool convert);

}  // namespace plat
