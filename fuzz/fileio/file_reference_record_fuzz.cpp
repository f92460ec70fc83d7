// Untrusted bytes as a reference record of the link tables ("Indx", "V.01", a persisted file
// reference): read, and when accepted, written and read again to the same file. The same bytes,
// as UTF-16 units, also give a document path and a stored path (split at the first 0 unit) for
// the conversions between absolute and document-relative paths, which must never give more than
// the path limit or anything but what they promise.

#include <cstddef>
#include <cstdint>
#include <string>

#include "control/fileio/document_relative_path.h"
#include "control/fileio/file_references.h"
#include "fuzz/common/fuzz_stream.h"
#include "platform/convlib/file_references.h"

namespace {

using kelto::fuzz::Check;

void ReadRecord(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return;
    plat::ComPtr<plat::IStream> stream = kelto::fuzz::StreamOf(storage.Get(), u"Record", {data, size});
    if (!stream) return;
    int32_t handle = vlk::kNoReference;
    const int32_t read = vlk::ReadReferenceRecord(stream.Get(), handle);
    Check(read == 1 || read == 0 || read == -2);
    Check((read == 1) == (handle != vlk::kNoReference));
    if (read != 1) return;
    const std::u16string text = vlk::GetReferenceText(handle);
    Check(vlk::ClassifyPath(text) == vlk::path_kind::kAbsolute);
    plat::ComPtr<plat::IStream> copy = kelto::fuzz::StreamOf(storage.Get(), u"Copy");
    Check(copy && vlk::WriteReferenceRecord(copy.Get(), handle));
    Check(plat::Succeeded(copy->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    int32_t again = vlk::kNoReference;
    Check(vlk::ReadReferenceRecord(copy.Get(), again) == 1 && vlk::SameReference(handle, again));
    vlk::CloseReference(again);
    vlk::CloseReference(handle);
}

void ConvertPaths(const uint8_t* data, size_t size) {
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const size_t split = units.find(u'\0');
    const std::u16string document = units.substr(0, split);
    const std::u16string stored = split == std::u16string::npos ? std::u16string() : units.substr(split + 1);
    std::u16string path = stored;
    if (vlk::ResolveAgainstDocument(document, path, vlk::kMaxPathUnits + 1) == 1 && path != stored) {
        Check(path.size() <= vlk::kMaxPathUnits && vlk::ClassifyPath(path) == vlk::path_kind::kAbsolute);
    } else {
        Check(path == stored);
    }
    path = stored;
    if (vlk::MakeRelativeToDocument(document, path, vlk::kMaxPathUnits + 1) == 1 && path != stored) {
        Check(path.size() < vlk::kMaxPathUnits && vlk::ClassifyPath(path) == vlk::path_kind::kRelative);
        // What was made relative resolves back to a path on the same root.
        Check(vlk::ResolveAgainstDocument(document, path, vlk::kMaxPathUnits + 1) == 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t openBefore = plat::OpenFileReferenceCount();
    ReadRecord(data, size);
    ConvertPaths(data, size);
    Check(plat::OpenFileReferenceCount() == openBefore);
    return 0;
}
