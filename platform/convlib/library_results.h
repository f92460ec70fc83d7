#pragma once
// The conversion library's own error results, besides the structured-storage results it passes
// on (STG_E_FILENOTFOUND, STG_E_MEDIUMFULL, E_OUTOFMEMORY ...).

#include "platform/com/hresult.h"

namespace plat::library_error {

inline constexpr HRESULT kInUse = MakeHResult(0x80030106);            // edited by another holder
inline constexpr HRESULT kGeneral = MakeHResult(0x800F0000);
inline constexpr HRESULT kReadOnlyFile = MakeHResult(0x800F001C);
inline constexpr HRESULT kNotSupported = MakeHResult(0x800F0021);     // an operation the handle does not have
inline constexpr HRESULT kReadOnlyFolder = MakeHResult(0x800F0025);
inline constexpr HRESULT kWriteProtected = MakeHResult(0x800F002B);
inline constexpr HRESULT kBadHandle = MakeHResult(0x80070006);        // no such handle
// The answers of a storage's information callback that carry no value.
inline constexpr HRESULT kItemNotAnswered = MakeHResult(0x800F0010);  // an item the callback does not know
inline constexpr HRESULT kNoAnswer = MakeHResult(0x800F002E);         // the value cannot be had now

// The library result of an errno of a file call on a document (not its folder).
HRESULT FromErrno(int error);

}  // namespace plat::library_error
