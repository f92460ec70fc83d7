/*
 * Makes, copies, stores and compares file references, which callers hold as integer handles, and
 * opens the files behind them. Making, copying and reading each obtain a fresh handle from the
 * library and hand it to Replace, which checks its path and only then gives up the caller's old
 * one. The record functions put a tag and a version in front of a stored reference. Opening goes
 * from reference to path text to the conversion library.
 */
#include "control/fileio/file_references.h"

#include <array>
#include <initializer_list>
#include <string>

#include "control/fileio/document_relative_path.h"
#include "control/fileio/stream_values.h"
#include "platform/convlib/conversion_library.h"
#include "platform/convlib/file_references.h"
#include "platform/util/byte_order.h"
#include "platform/util/path_name.h"

namespace vlk {

namespace {

// Both values are part of the stored form: ReadReferenceRecord compares them exactly, so changing
// either makes records already written unreadable.
constexpr uint32_t kRecordTag = plat::FourCharTag("Indx");
constexpr uint32_t kRecordVersion = plat::FourCharTag("V.01");

// Puts a newly made reference in place of the old one: 1 when made. A reference whose path the
// file code cannot take as absolute (a second ':' after the drive, control characters) is
// dropped: the paths resolved against it would be malformed.
int32_t Replace(int32_t& handle, plat::HRESULT made, int32_t fresh) {
    if (plat::Failed(made)) return 0;
    std::u16string path;
    if (plat::Failed(plat::GetFileReferenceText(fresh, plat::reference_form::kPath, path)) ||
        ClassifyPath(path) != path_kind::kAbsolute) {
        // No caller has seen the fresh handle yet, so it has to be closed here or it would leak.
        plat::CloseFileReference(fresh);
        return 0;
    }
    // The old reference is closed last, so every failure above leaves the caller's handle as it
    // was.
    CloseReference(handle);
    handle = fresh;
    return 1;
}

// The text of the first form the library has; empty when it has none.
std::u16string FirstText(int32_t handle, std::initializer_list<uint32_t> forms) {
    std::u16string text;
    if (handle == kNoReference) return text;
    for (const uint32_t form : forms) {
        if (plat::Succeeded(plat::GetFileReferenceText(handle, form, text))) return text;
    }
    // A failed request may have left something in the text.
    text.clear();
    return text;
}

}  // namespace

// The handle must hold a valid reference or kNoReference on entry, because success closes what it
// held.
int32_t MakeReferenceFromPath(int32_t& handle, std::u16string_view path) {
    int32_t fresh = kNoReference;
    const plat::HRESULT made = plat::MakeFileReference(path, fresh);
    return Replace(handle, made, fresh);
}

// The copy is made before the old reference is closed, so source may be the same reference as
// handle.
int32_t CopyReference(int32_t& handle, int32_t source) {
    int32_t fresh = kNoReference;
    const plat::HRESULT made = plat::CopyFileReference(source, fresh);
    return Replace(handle, made, fresh);
}

bool WriteReference(plat::IStream* stream, int32_t handle) {
    return plat::Succeeded(plat::WriteFileReference(stream, handle));
}

int32_t ReadReference(plat::IStream* stream, int32_t& handle) {
    int32_t fresh = kNoReference;
    const plat::HRESULT made = plat::ReadFileReference(stream, fresh);
    return Replace(handle, made, fresh);
}

// Two missing references do not count as the same, and a failed comparison also answers false.
bool SameReference(int32_t first, int32_t second) {
    bool same = false;
    return first != kNoReference && second != kNoReference &&
           plat::Succeeded(plat::CompareFileReferences(first, second, same)) && same;
}

void CloseReference(int32_t& handle) {
    if (handle != kNoReference) plat::CloseFileReference(handle);
    // Resetting the handle makes a second close do nothing.
    handle = kNoReference;
}

bool WriteReferenceRecord(plat::IStream* stream, int32_t handle) {
    return stream != nullptr && plat::Succeeded(WriteStreamU32BE(stream, kRecordTag)) &&
           plat::Succeeded(WriteStreamU32BE(stream, kRecordVersion)) && WriteReference(stream, handle);
}

// Answers 1 when read, 0 when the header fits but the reference is unusable, and -2 for a missing
// stream or a wrong header. The stream is not moved back after a failure.
int32_t ReadReferenceRecord(plat::IStream* stream, int32_t& handle) {
    uint32_t tag = 0;
    uint32_t version = 0;
    if (stream == nullptr || plat::Failed(ReadStreamU32BE(stream, &tag)) ||
        plat::Failed(ReadStreamU32BE(stream, &version)) || tag != kRecordTag || version != kRecordVersion) {
        return -2;
    }
    return ReadReference(stream, handle);
}

// The caller owns the returned file handle and must close it; the reason for a failure is lost
// here.
int32_t OpenReferencedFile(int32_t handle) {
    std::u16string path;
    if (handle == kNoReference || plat::Failed(plat::GetFileReferenceText(handle, plat::reference_form::kPath, path))) {
        return plat::kNoHandle;
    }
    int32_t document = plat::kNoHandle;
    return plat::Succeeded(OpenFileByPath(path, document)) ? document : plat::kNoHandle;
}

plat::HRESULT OpenFileByPath(std::u16string_view path, int32_t& document) {
    document = plat::kNoHandle;
    // Only malformed and empty paths are refused, a looser test than the absolute path that
    // Replace demands.
    if (ClassifyPath(path) == path_kind::kMalformed || path.empty()) return plat::E_INVALIDARG;
    int32_t file = plat::kNoHandle;
    const plat::HRESULT hr = plat::TheConversionLibrary().OpenFile(path, false, file);
    if (plat::Succeeded(hr)) document = file;
    return hr;
}

bool CanOpenFile(std::u16string_view path) {
    int32_t document = plat::kNoHandle;
    if (plat::Failed(OpenFileByPath(path, document))) return false;
    // Closed at once, so the answer holds only for the moment of the test.
    plat::TheConversionLibrary().CloseFile(document);
    return true;
}

std::u16string GetReferenceText(int32_t handle) {
    return FirstText(handle, {plat::reference_form::kFullPath, plat::reference_form::kPath});
}

std::u16string GetReferenceTextLong(int32_t handle) {
    // The order is the preference: each later form is asked for only when those before it fail.
    return FirstText(handle,
                     {plat::reference_form::kLongFullPath, plat::reference_form::kFullPath, plat::reference_form::kPath});
}

std::u16string GetReferenceFileName(int32_t handle) {
    const std::u16string text = FirstText(handle, {plat::reference_form::kPath});
    // Runs from the start of the name to the end of the text, so an extension stays on.
    return text.substr(plat::FindPathNameBounds(text).nameStart);
}

}  // namespace vlk
