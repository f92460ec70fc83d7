/*
 * Keeps absolute paths in one handle table shared by the whole process and hands out 32-bit
 * numbers for them. A path enters through Keep, after IsReferencePath when it comes from a caller
 * or a stream; a copy skips that check because its source has passed it. Lookups go through
 * PathOf, which copies the text out, so comparing, writing and returning text work on strings of
 * their own. Once CloseFileReference has dropped an entry, its number is answered with kBadHandle.
 */
#include "platform/convlib/file_references.h"

#include <array>
#include <cstddef>
#include <limits>
#include <new>

#include "platform/convlib/library_results.h"
#include "platform/storage/storage_result.h"
#include "platform/util/ascii_case.h"
#include "platform/util/byte_order.h"
#include "platform/util/handle_table.h"
#include "platform/util/path_root.h"

namespace plat {

namespace {


// The table is built on first use, which the language makes safe when several threads arrive
// together.
HandleTable<std::u16string>& References() {
    static HandleTable<std::u16string> table;
    return table;
}

// The table's handles are never reused; one past the 32-bit range is refused rather than
// wrapped.
bool FitsHandle(uintptr_t handle) { return handle != 0 && handle <= std::numeric_limits<int32_t>::max(); }

// An absolute path: a drive or share followed by a separator, or a separator first (but not
// two without a share); no control character.
bool IsReferencePath(std::u16string_view path) {
    // The length limit is also what WriteFileReference relies on for its fixed buffer.
    if (path.empty() || path.size() > kMaxReferenceUnits) return false;
    for (const char16_t unit : path) {
        if (unit < 0x20) return false;
    }
    const PathRootParts parts = SplitPathRoot(path);
    // With a drive as root, "C:\a" passes and "C:a" does not; a root with nothing after it passes
    // too.
    if (!parts.root.empty()) return parts.rest.empty() || plat::IsPathSeparator(parts.rest[0]);
    // Must come before the last test, which looks at the first unit alone and would accept two
    // separators.
    if (path.size() >= 2 && plat::IsPathSeparator(path[0]) && plat::IsPathSeparator(path[1])) return false;
    return plat::IsPathSeparator(path[0]);
}

// Sets reference on success only; a failure leaves the caller's value as it was.
HRESULT Keep(std::u16string path, int32_t& reference) {
    const uintptr_t handle = References().Add(std::move(path));
    if (handle == 0) return E_OUTOFMEMORY;
    if (!FitsHandle(handle)) {
        // No caller will learn this number, so nobody else could close the entry.
        static_cast<void>(References().Remove(handle));
        return E_OUTOFMEMORY;
    }
    reference = static_cast<int32_t>(handle);
    return S_OK;
}

// False for a handle that is not open, and when the copy cannot be made.
bool PathOf(int32_t reference, std::u16string& path) {
    // Also keeps a negative value such as -1 from turning into a huge unsigned handle in the cast
    // below.
    if (reference <= 0) return false;
    try {
        return References().With(static_cast<uintptr_t>(reference), false, [&path](const std::u16string& kept) {
            path = kept;
            return true;
        });
    } catch (const std::bad_alloc&) {
        // Callers can't tell this from a closed handle: both reach them as false and become
        // kBadHandle.
        return false;
    }
}

// "C:\Dir/a" and "c:/DIR\A" are the same; letters beyond ASCII must match exactly, and "." or ".."
// are not resolved. Equal lengths, checked first, let one index serve both texts.
bool SamePath(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (plat::IsPathSeparator(a[i]) && plat::IsPathSeparator(b[i])) continue;
        if (AsciiToUpper(a[i]) != AsciiToUpper(b[i])) return false;
    }
    return true;
}

// Reads exactly the buffer's bytes; STG_E_DOCFILECORRUPT when the stream ends first.
HRESULT ReadExactly(IStream* stream, std::span<uint8_t> bytes) {
    uint32_t read = 0;
    const HRESULT hr = stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
    if (Failed(hr)) return hr;
    return read == bytes.size() ? S_OK : STG_E_DOCFILECORRUPT;
}

}  // namespace

HRESULT MakeFileReference(std::u16string_view path, int32_t& reference) {
    if (!IsReferencePath(path)) return E_INVALIDARG;
    try {
        return Keep(std::u16string(path), reference);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The copy is an entry of its own, so closing the source leaves it open.
HRESULT CopyFileReference(int32_t source, int32_t& reference) {
    std::u16string path;
    if (!PathOf(source, path)) return library_error::kBadHandle;
    return Keep(std::move(path), reference);
}

HRESULT WriteFileReference(IStream* stream, int32_t reference) {
    std::u16string path;
    if (stream == nullptr) return E_INVALIDARG;
    if (!PathOf(reference, path)) return library_error::kBadHandle;
    // Room for the longest path the table can hold: 2 + 2 * 260 = 522 bytes.
    std::array<uint8_t, 2 + 2 * kMaxReferenceUnits> bytes{};
    ByteWriter<ByteOrder::kBig> writer(bytes);
    writer.Write(static_cast<uint16_t>(path.size()));
    for (const char16_t unit : path) writer.Write(static_cast<uint16_t>(unit));
    // Only the used part is written: a path of 3 units takes 8 bytes.
    const auto size = static_cast<uint32_t>(2 + 2 * path.size());
    uint32_t written = 0;
    const HRESULT hr = stream->Write(bytes.data(), size, &written);
    if (Failed(hr)) return hr;
    return written == size ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadFileReference(IStream* stream, int32_t& reference) {
    if (stream == nullptr) return E_INVALIDARG;
    std::array<uint8_t, 2 * kMaxReferenceUnits> bytes{};
    if (const HRESULT hr = ReadExactly(stream, std::span(bytes).first(2)); Failed(hr)) return hr;
    const uint16_t count = LoadBig<uint16_t>(bytes.data());
    // The count must be checked before it sizes the next read, which has to stay within the 520
    // bytes of the buffer.
    if (count == 0 || count > kMaxReferenceUnits) return STG_E_DOCFILECORRUPT;
    if (const HRESULT hr = ReadExactly(stream, std::span(bytes).first(2 * size_t{count})); Failed(hr)) return hr;
    std::u16string path(count, u'\0');
    // The second read overwrote the count at the front of the buffer, so the units start at offset
    // 0.
    for (size_t i = 0; i < count; ++i) path[i] = static_cast<char16_t>(LoadBig<uint16_t>(bytes.data() + 2 * i));
    if (!IsReferencePath(path)) return STG_E_DOCFILECORRUPT;
    return Keep(std::move(path), reference);
}

HRESULT CompareFileReferences(int32_t first, int32_t second, bool& same) {
    std::u16string a;
    std::u16string b;
    if (!PathOf(first, a) || !PathOf(second, b)) return library_error::kBadHandle;
    same = SamePath(a, b);
    return S_OK;
}

// The form is checked before the handle, so an unknown form gives STG_E_FILENOTFOUND even when the
// reference is closed.
HRESULT GetFileReferenceText(int32_t reference, uint32_t form, std::u16string& text) {
    if (form != reference_form::kPath && form != reference_form::kFullPath && form != reference_form::kLongFullPath) {
        return STG_E_FILENOTFOUND;
    }
    return PathOf(reference, text) ? S_OK : library_error::kBadHandle;
}

// Zero and negative values are ignored, and the result of removing an unknown handle is dropped.
void CloseFileReference(int32_t reference) {
    if (reference > 0) static_cast<void>(References().Remove(static_cast<uintptr_t>(reference)));
}

size_t OpenFileReferenceCount() { return References().Count(); }

}  // namespace plat
