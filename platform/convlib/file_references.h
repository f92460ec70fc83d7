#pragma once
// File references of the conversion library: handles that name a file by its absolute path,
// made from a path or from another reference, persisted in a stream and read back, compared and
// given as text. Handles are positive 32-bit values, never reused; kNoHandle (-1) is none. Every
// call may come from any thread.
//
// The persisted form: a big-endian 16-bit unit count from 1 to kMaxReferenceUnits, then the
// path's UTF-16 units, big-endian. A read checks every byte: a count out of range, a short
// stream, or a path that is not absolute or holds a control character is
// STG_E_DOCFILECORRUPT, and nothing is made.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/storage.h"

namespace plat {

inline constexpr size_t kMaxReferenceUnits = 260;

// The forms of a reference's text: the path as made (0), the full path (11) and the long full
// path (12); all three are the reference's absolute path here.
namespace reference_form {
inline constexpr uint32_t kPath = 0;
inline constexpr uint32_t kFullPath = 11;
inline constexpr uint32_t kLongFullPath = 12;
}  // namespace reference_form

// E_INVALIDARG for a path that is not absolute, is longer than kMaxReferenceUnits or holds a
// control character; E_OUTOFMEMORY when no handle can be had.
[[nodiscard]] HRESULT MakeFileReference(std::u16string_view path, int32_t& reference);
// A new reference to the file of source (library_error::kBadHandle when it is not open).
[[nodiscard]] HRESULT CopyFileReference(int32_t source, int32_t& reference);
[[nodiscard]] HRESULT WriteFileReference(IStream* stream, int32_t reference);
[[nodiscard]] HRESULT ReadFileReference(IStream* stream, int32_t& reference);
// Two references name the same path (ASCII letters compared without regard to case, either
// separator); kBadHandle when either is not open.
[[nodiscard]] HRESULT CompareFileReferences(int32_t first, int32_t second, bool& same);
// STG_E_FILENOTFOUND for a form the library does not have.
[[nodiscard]] HRESULT GetFileReferenceText(int32_t reference, uint32_t form, std::u16string& text);
void CloseFileReference(int32_t reference);
// The references open now (leak checks in tests).
size_t OpenFileReferenceCount();

}  // namespace plat
