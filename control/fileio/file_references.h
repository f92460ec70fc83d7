#pragma once
// File references and files opened by path, for the link tables, the print-merge item list, the
// document object, the record serializer and the HTML export. A reference is a handle of the
// conversion library (platform/convlib/file_references.h) naming a file by its absolute path;
// kNoReference (-1) is none. Its holder owns it: the operations that replace a handle close the
// old one first, and only when the new one was made, so a failure leaves the old handle open and
// unchanged.
//
// A persisted reference is the library's bytes. The link tables keep each one in a reference
// record: the big-endian tags "Indx" and "V.01", then the persisted reference.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

inline constexpr int32_t kNoReference = -1;

// 1 when the library made a reference to the path (absolute, at most 260 units, no control
// character); the old handle is closed and replaced. 0 otherwise, the handle unchanged.
[[nodiscard]] int32_t MakeReferenceFromPath(int32_t& handle, std::u16string_view path);
// 1 when the library made a reference from source; the old handle is closed and replaced.
[[nodiscard]] int32_t CopyReference(int32_t& handle, int32_t source);
// True when the reference was written into the stream.
[[nodiscard]] bool WriteReference(plat::IStream* stream, int32_t handle);
// 1 when a reference was read from the stream; the old handle is closed and replaced. 0 for a
// failed read or bad bytes, the handle unchanged.
[[nodiscard]] int32_t ReadReference(plat::IStream* stream, int32_t& handle);
// True when both are set and name the same file.
[[nodiscard]] bool SameReference(int32_t first, int32_t second);
// Closes the handle (none: nothing) and sets it to kNoReference.
void CloseReference(int32_t& handle);

// The reference record of the link tables: the tags, then the reference. Reading gives 1, -2
// for tags that do not match or a stream that ends inside them, 0 when the reference cannot be
// read (the handle unchanged in both failures).
[[nodiscard]] bool WriteReferenceRecord(plat::IStream* stream, int32_t handle);
[[nodiscard]] int32_t ReadReferenceRecord(plat::IStream* stream, int32_t& handle);

// The library's file handle of the referenced file, opened for reading; -1 when it cannot be
// opened (also for kNoReference). The caller closes it.
[[nodiscard]] int32_t OpenReferencedFile(int32_t handle);
// Opens the file for reading; the library's result. document is -1 on failure; the caller closes
// it. A malformed path (document_relative_path.h) is E_INVALIDARG, and nothing is opened.
[[nodiscard]] plat::HRESULT OpenFileByPath(std::u16string_view path, int32_t& document);
// True when OpenFileByPath succeeds; the file is closed again at once.
[[nodiscard]] bool CanOpenFile(std::u16string_view path);

// The reference's text: in form 11, else form 0; empty for kNoReference or when the library has
// neither.
std::u16string GetReferenceText(int32_t handle);
// Form 12, else 11, else 0.
std::u16string GetReferenceTextLong(int32_t handle);
// The name part (after the last separator) of the form-0 text.
std::u16string GetReferenceFileName(int32_t handle);

}  // namespace vlk
