// The file services of the control on documents without a path of their own: a caller's
// structured storage, the native data of an embedded version-6 document (a stream holding the
// file's bytes after a header) and the file's bytes in memory. Each opens a library document over
// what it is given and runs the file object's own Load or Save on it.

#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "control/fileio/doc_file.h"
#include "control/fileio/format_codes.h"

namespace vlk {

namespace {

namespace fr = file_result;

// A load from a caller's storage.
constexpr uint32_t kStorageLoadFlags = 0x200;
// The save into a caller's storage: by automation, into the kept storage (the caller's).
constexpr uint32_t kStorageSaveFlags = save_flag::kByAutomation | save_flag::kIntoKeptStorage;
// The kept storage made of a caller's storage: opened for editing, a version-8 document.
constexpr uint16_t kCallerStorageOpenState = open_state::kOpened | open_state::kEditing;

constexpr char16_t kNativeStreamName[] = u"VLNative000";
// The header before the file's bytes in the native stream; its content is not used.
constexpr uint64_t kNativeHeaderBytes = 168;
constexpr uint32_t kNativeReadChunk = 64 * 1024;

// Runs the file object's Load on the library document `file` through the named converter, then
// closes the document.
bool LoadLibraryDocument(CDocFile& fileObject, int32_t file, std::u16string_view converterName, uint32_t loadFlags) {
    CLoadSaveOptions options;
    options.fileHandle = file;
    fileObject.Converter()->SetConverterName(converterName);
    const uint16_t result =
        fileObject.Load(std::u16string_view{}, SecretText(), format_code::kByConverterName, loadFlags, &options);
    plat::TheConversionLibrary().CloseFile(file);
    return result == fr::kOk;
}

// The bytes of the native stream after its header; none when the stream is shorter than the
// header or cannot be read. Read in chunks, so that memory grows only with the bytes read.
std::optional<std::vector<uint8_t>> ReadNativeBytes(plat::IStream* stream) {
    plat::StatStg stat;
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size < kNativeHeaderBytes) return std::nullopt;
    if (plat::Failed(stream->Seek(static_cast<int64_t>(kNativeHeaderBytes), plat::STREAM_SEEK_SET, nullptr))) {
        return std::nullopt;
    }
    try {
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> chunk(kNativeReadChunk);
        // The stream may be the caller's: a count beyond the chunk or beyond the size it gave
        // is not believed.
        const uint64_t size = stat.size - kNativeHeaderBytes;
        for (;;) {
            uint32_t got = 0;
            if (plat::Failed(stream->Read(chunk.data(), kNativeReadChunk, &got))) return std::nullopt;
            if (got == 0) return bytes;
            if (got > kNativeReadChunk || bytes.size() + got > size) return std::nullopt;
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace

bool CDocFile::LoadStorageAuto(plat::IStorage* storage) {
    if (Converter() == nullptr || storage == nullptr) return false;
    int32_t file = plat::kNoHandle;
    if (plat::Failed(plat::TheConversionLibrary().OpenDocumentOverStorage(storage, false, file))) return false;
    return LoadLibraryDocument(*this, file, converter_name::kAuto, kStorageLoadFlags);
}

bool CDocFile::SaveStorageAsV8(plat::IStorage* storage) {
    if (Converter() == nullptr || storage == nullptr) return false;
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    bool saved = false;
    if (NativeDescription() != nullptr && plat::Succeeded(library.OpenDocumentOverStorage(storage, true, file))) {
        int32_t target = plat::kNoHandle;
        plat::ClassInformation info;
        const plat::HRESULT opened = library.CreateStorage(file, *NativeDescription(), target, info);
        library.CloseFile(file);  // the storage holds the document from here on
        if (plat::Succeeded(opened) &&
            Converter()->AdoptStorage(target, kCallerStorageOpenState, format_code::kVersion8,
                                      format_family::kVersions7And8) == fr::kOk) {
            CLoadSaveOptions options;
            saved = Save(std::u16string_view{}, SecretText(), format_code::kWriteBack, kStorageSaveFlags, &options) ==
                    fr::kOk;
        }
    }
    static_cast<void>(CloseKept());  // always 0 with a converter
    return saved;
}

bool CDocFile::LoadNativeStream(plat::IStorage* storage) {
    if (Converter() == nullptr || storage == nullptr) return false;
    std::optional<std::vector<uint8_t>> bytes;
    {
        plat::ComPtr<plat::IStream> stream;
        if (plat::Failed(storage->OpenStream(kNativeStreamName, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                             stream.Out()))) {
            return false;
        }
        bytes = ReadNativeBytes(stream.Get());
    }
    return bytes && LoadNativeMemory(*bytes);
}

bool CDocFile::LoadNativeMemory(std::span<const uint8_t> bytes) {
    if (Converter() == nullptr) return false;
    int32_t file = plat::kNoHandle;
    if (plat::Failed(plat::TheConversionLibrary().CreateMemoryDocument(bytes, file))) return false;
    return LoadLibraryDocument(*this, file, converter_name::kVersion6, load_flag::kReadOnly);
}

std::vector<uint8_t> CDocFile::SaveNativeToMemory() {
    if (Converter() == nullptr) return {};
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    if (plat::Failed(library.CreateMemoryDocument({}, file))) return {};
    CLoadSaveOptions options;
    options.fileHandle = file;
    Converter()->SetConverterName(converter_name::kVersion6);
    std::vector<uint8_t> bytes;
    const bool saved = Save(std::u16string_view{}, SecretText(), format_code::kByConverterName, 0, &options) == fr::kOk;
    if (saved && plat::Failed(library.GetMemoryDocumentBytes(file, bytes))) bytes.clear();
    library.CloseFile(file);
    // The saved document's kept file is the memory document; a failed save left the document its own.
    if (saved) static_cast<void>(CloseKept());  // always 0 with a converter
    return bytes;
}

}  // namespace vlk
