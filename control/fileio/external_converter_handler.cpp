// The handler of the formats of external converters (legacy_format_handler.h).

#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_file_owner.h"
#include "control/fileio/file_data_interface.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/legacy_conversion.h"
#include "control/fileio/legacy_format_handler.h"
#include "control/fileio/legacy_temporary_folder.h"
#include "platform/base/exceptions.h"
#include "platform/com/class_registry.h"
#include "platform/registry/registry.h"
#include "platform/util/file_io.h"
#include "platform/util/local_file.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr char16_t kRegistrationKey[] = u"SOFTWARE\\VizaRidire\\KeltoZove\\1.0\\USER\\ExtConverter\\";
constexpr char16_t kClassValue[] = u"clsid";
constexpr int32_t kSgmlCode = 101;

// The kinds a converter announces: the high byte asks for a version-6 intermediate, the whole
// load kind tells what follows a load.
constexpr uint16_t kKindHighByteMask = 0xFF00;
constexpr uint16_t kKindVersion6Intermediate = 0x0200;
constexpr uint16_t kLoadKindNothing = 0;
constexpr uint16_t kLoadKindIntermediate = 0x204;
constexpr uint16_t kLoadKindWithoutStorage = 0x404;
constexpr uint16_t kLoadKindIntermediateDone = 0x205;
constexpr uint16_t kLoadKindWithoutStorageDone = 0x405;

constexpr char16_t kIntermediateExtension[] = u"QBW";
constexpr char16_t kTextCopyName[] = u"RTFtmp.rtf";
constexpr char16_t kSaveTargetExtension[] = u"rtf";
constexpr char16_t kTargetBackupExtension[] = u"$tf";

// The class identifier registered for a code; nullopt without one.
std::optional<plat::CLSID> RegisteredClass(int32_t code) {
    // This code has a fixed class: it needs no registry entry, and one made for 101 is not
    // consulted.
    if (code == kSgmlCode) return plat::CLSID_SgmlConverter;
    // The code is appended in decimal, so code 7 is looked up under the subkey "7" of
    // ExtConverter.
    const std::u16string key = kRegistrationKey + plat::Utf8ToUtf16(std::to_string(code));
    plat::RegistryValue value;
    if (plat::CurrentRegistry().QueryValue(plat::RegistryRoot::LocalMachine, key, kClassValue, value) !=
        plat::RegStatus::Success) {
        return std::nullopt;
    }
    const std::u16string* text = value.AsString();
    // A value that is not a string counts as no registration.
    if (text == nullptr) return std::nullopt;
    return plat::GUID::Parse(plat::Utf16ToUtf8(*text));
}

template <class Interface>
plat::ComPtr<Interface> Query(plat::IUnknown* object, const plat::IID& iid) {
    void* out = nullptr;
    if (plat::Failed(object->QueryInterface(iid, &out))) return {};
    // QueryInterface has already added a reference for the caller; Attach takes that one over
    // instead of adding another.
    return plat::ComPtr<Interface>::Attach(static_cast<Interface*>(out));
}

// The bytes of the file that a path converter wrote become the target file: written through the
// data interface of the converter's current storage, whose commit writes the file (keeping the
// old one under "$tf" when backups are on). 3 when the file is too large to hold or cannot be
// written whole, 5 when it cannot be read.
uint16_t CopyIntoTarget(CDocConverterBase& converter, std::u16string_view written) {
    std::vector<uint8_t> bytes;
    if (const int error = plat::ReadWholeFile(plat::Utf16ToUtf8(written), kMaxDataBytes, false, bytes)) {
        return error == EFBIG || error == ENOMEM ? fr::kNoMemory : fr::kGeneralFailure;
    }
    const std::u16string_view backup = converter.MakeBackup() ? std::u16string_view(kTargetBackupExtension) : u"";
    plat::ComPtr<plat::IStream> data;
    if (const plat::HRESULT hr =
            OpenFileDataInterface(converter.Library(), converter.CurrentStorage(), DataAccess::kWrite, backup, u"", data);
        plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    uint32_t done = 0;
    // A short write is a failure too. Returning here skips the Commit below, which is the step
    // that writes the target file.
    if (plat::Failed(data->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &done)) || done != bytes.size()) {
        return fr::kNoMemory;
    }
    return MapLibraryResult(data->Commit(0));
}

}  // namespace

// What the handler holds of the converter. Create fills one of the three interface pointers, and
// the load and save methods test their own pointer to learn whether they apply. The folder is made
// on first need through EnsureFolder, with folderMade recording that it exists.
struct CExtConverterHandler::ConverterObject {
    plat::ComPtr<plat::IStorageConverter> storage;
    plat::ComPtr<plat::IDataConverter> data;
    plat::ComPtr<plat::IPathConverter> path;
    LegacyTemporaryFolder folder;
    bool folderMade = false;
};

CExtConverterHandler::CExtConverterHandler() : object_(std::make_unique<ConverterObject>()) {}

CExtConverterHandler::~CExtConverterHandler() = default;

// The shared base of whichever interface Create kept, or null while there is none. The pointer is
// borrowed: object_ keeps the reference.
plat::IConverterCommon* CExtConverterHandler::Common() const {
    if (object_->storage) return object_->storage.Get();
    if (object_->data) return object_->data.Get();
    return object_->path.Get();
}

// Finds the class registered for the code, makes the object and keeps one interface of it. An
// object that offers several is used through the first in the order storage, data, path; the load
// and save methods of the other kinds then answer kNotSupported.
uint16_t CExtConverterHandler::Create(int32_t code, int32_t) {
    const std::optional<plat::CLSID> clsid = RegisteredClass(code);
    if (!clsid) return fr::kGeneralFailure;
    void* made = nullptr;
    if (plat::Failed(plat::TheClassRegistry().CreateInstance(*clsid, nullptr, plat::IID_IUnknown, &made))) {
        return fr::kGeneralFailure;
    }
    const auto object = plat::ComPtr<plat::IUnknown>::Attach(static_cast<plat::IUnknown*>(made));
    // The first interface the object offers is kept.
    if (auto storage = Query<plat::IStorageConverter>(object.Get(), plat::IID_IStorageConverter)) {
        object_->storage = std::move(storage);
    } else if (auto data = Query<plat::IDataConverter>(object.Get(), plat::IID_IDataConverter)) {
        object_->data = std::move(data);
    } else if (auto path = Query<plat::IPathConverter>(object.Get(), plat::IID_IPathConverter)) {
        object_->path = std::move(path);
    } else {
        return fr::kNoConverterInterface;
    }
    IDocFileOwner* document = Converter() != nullptr ? Converter()->DocumentObject() : nullptr;
    // The document's automation object is optional: without a converter or a document, null is
    // passed. The answer of Initialize is dropped, so it does not decide the result of Create.
    static_cast<void>(Common()->Initialize(document != nullptr ? document->AutomationInterface() : nullptr));
    return fr::kOk;
}

// Has to run before the LoadFrom methods: it stores loadKind_, from which PrepareIntermediate
// decides whether a temporary file is needed and FinishLoad decides what to do after the converter
// is done.
uint16_t CExtConverterHandler::LoadChannel(int32_t code, uint32_t loadFlags) {
    plat::IConverterCommon* common = Common();
    if (common == nullptr) return converter_channel::kNone;
    const uint16_t channel = common->LoadChannel(code, loadFlags, 0);
    // The converter's Load calls carry no path of the intermediate. The converter is given the
    // address of temporaryPath_ here, and PrepareIntermediate assigns that string before Load
    // runs.
    loadKind_ = common->LoadKind(&temporaryPath_);
    return channel;
}

// The counterpart for saves: it sets saveKind_, which PrepareSave reads, so it has to come before
// the SaveTo methods. The options travel as an integer that holds their address. Loads and saves
// share the one temporaryPath_.
uint16_t CExtConverterHandler::SaveChannel(int32_t code, uint32_t saveFlags, CLoadSaveOptions* options) {
    plat::IConverterCommon* common = Common();
    if (common == nullptr) return converter_channel::kNone;
    const uint16_t channel = common->SaveChannel(code, saveFlags, reinterpret_cast<uintptr_t>(options));
    saveKind_ = common->SaveKind(&temporaryPath_);
    return channel;
}

// Creates the temporary folder once and reuses it for later files. After a failure folderMade
// stays false, so the next call tries again.
bool CExtConverterHandler::EnsureFolder() {
    if (object_->folderMade) return true;
    object_->folderMade = object_->folder.Create();
    return object_->folderMade;
}

// Chooses the path of the version-6 intermediate without creating the file. Its name comes from
// the given path, or is V6tmp when that has no name, as for storage and data, which pass an empty
// path.
uint16_t CExtConverterHandler::PrepareIntermediate(uint16_t kind, std::u16string_view path) {
    // Only the high byte counts: 0x204 and 0x205 both mask to 0x0200 and get an intermediate,
    // while 0x404 masks to 0x0400 and returns with temporaryPath_ untouched.
    if ((kind & kKindHighByteMask) != kKindVersion6Intermediate) return fr::kOk;
    if (!EnsureFolder()) return fr::kGeneralFailure;
    const plat::PathParts parts = plat::ConversionLibrary::SplitPath(path);
    const std::u16string name = parts.name.empty() ? std::u16string(u"V6tmp") : parts.name;
    temporaryPath_ = object_->folder.FilePath(plat::ConversionLibrary::JoinPath({u"", name, u""}, kIntermediateExtension));
    return fr::kOk;
}

// Deletes the intermediate and forgets its path, so a repeated call does nothing. The result of
// the deletion is ignored.
void CExtConverterHandler::DropIntermediate() {
    if (temporaryPath_.empty()) return;
    static_cast<void>(plat::DeleteLocalFile(plat::Utf16ToUtf8(temporaryPath_)));
    temporaryPath_.clear();
}

// The second half of a load, run only after the converter's own Load returned kOk. For kind 0x204
// the converter's output is a version-6 file that still has to be read into the document; the two
// kinds ending in 5 and kind 0 need no further reading and succeed at once.
uint16_t CExtConverterHandler::FinishLoad(uint32_t loadFlags, CLoadSaveOptions* options) {
    CDocConverterBase* converter = Converter();
    uint16_t result = fr::kOk;
    switch (loadKind_) {
        case kLoadKindIntermediate:
            result = converter == nullptr
                         ? fr::kGeneralFailure
                         : LoadVersion6File(converter->Library(), temporaryPath_, [&](plat::IStorage* storage) {
                               return converter->LoadDocumentFromStorage(storage, format_code::kVersion6, loadFlags,
                                                                         options);
                           });
            break;
        case kLoadKindWithoutStorage:
            // What the control would read without a storage is not settled: nothing is loaded,
            // and the load does not pretend otherwise.
            result = fr::kNotSupported;
            break;
        case kLoadKindNothing:
        case kLoadKindIntermediateDone:
        case kLoadKindWithoutStorageDone:
            break;
        // An unknown kind fails the load even though the converter itself reported success.
        default:
            result = fr::kNotSupported;
            break;
    }
    // This has to follow the switch, since the 0x204 case reads the file that is deleted here.
    if (loadKind_ != kLoadKindNothing) DropIntermediate();
    return result;
}

// Loads through the storage interface in three steps: choose the intermediate, let the converter
// load, finish according to loadKind_. Only the converter's failure needs a drop here, because
// FinishLoad does its own.
uint16_t CExtConverterHandler::LoadFromStorage(plat::IStorage* storage, int32_t code, uint32_t loadFlags,
                                               CLoadSaveOptions* options) {
    if (!object_->storage) return fr::kNotSupported;
    if (const uint16_t prepared = PrepareIntermediate(loadKind_, u""); prepared != fr::kOk) return prepared;
    const uint16_t result =
        object_->storage->Load(storage, code, loadFlags, reinterpret_cast<uintptr_t>(options));
    if (result != fr::kOk) {
        DropIntermediate();
        return result;
    }
    return FinishLoad(loadFlags, options);
}

// Takes the same steps as LoadFromStorage, with the document's data as a stream.
uint16_t CExtConverterHandler::LoadFromData(plat::IStream* data, int32_t code, uint32_t loadFlags,
                                            CLoadSaveOptions* options) {
    if (!object_->data) return fr::kNotSupported;
    if (const uint16_t prepared = PrepareIntermediate(loadKind_, u""); prepared != fr::kOk) return prepared;
    const uint16_t result = object_->data->Load(data, code, loadFlags, reinterpret_cast<uintptr_t>(options));
    if (result != fr::kOk) {
        DropIntermediate();
        return result;
    }
    return FinishLoad(loadFlags, options);
}

// Loads through a converter that reads a file by its path. With an empty path the current file is
// first copied into the temporary folder as RTFtmp.rtf, and the converter reads that copy.
uint16_t CExtConverterHandler::LoadFromPath(std::u16string_view path, int32_t code, uint32_t loadFlags,
                                            CLoadSaveOptions* options) {
    if (!object_->path) return fr::kNotSupported;
    std::u16string source(path);
    if (source.empty()) {
        if (!EnsureFolder()) return fr::kLegacyResult302;
        if (const uint16_t copied = CopyCurrentFile(Converter(), object_->folder, kTextCopyName, source);
            copied != fr::kOk) {
            return copied;
        }
    }
    // The name is taken from source rather than path, so a copied current file also lends its name
    // to the intermediate.
    if (const uint16_t prepared = PrepareIntermediate(loadKind_, source); prepared != fr::kOk) return prepared;
    const uint16_t result = object_->path->Load(source, LoadPasswordOf(Converter()), code, loadFlags,
                                                   reinterpret_cast<uintptr_t>(options));
    const uint16_t finished = result == fr::kOk ? FinishLoad(loadFlags, options) : result;
    if (result != fr::kOk) DropIntermediate();
    // The two differ only when a copy was made above, so a file named by the caller is never
    // deleted. The deletion waits until the converter and FinishLoad are through.
    if (source != path) static_cast<void>(plat::DeleteLocalFile(plat::Utf16ToUtf8(source)));
    return finished;
}

// Writes the document as a version-6 file for the converter before its Save is called. Kinds whose
// high byte is not 0x02 need none and return kOk at once. On failure the path may already be set;
// the SaveTo methods clear it with DropIntermediate.
uint16_t CExtConverterHandler::PrepareSave(std::u16string_view path, uint32_t saveFlags, CLoadSaveOptions* options) {
    if ((saveKind_ & kKindHighByteMask) != kKindVersion6Intermediate) return fr::kOk;
    if (const uint16_t prepared = PrepareIntermediate(saveKind_, path); prepared != fr::kOk) return prepared;
    CDocConverterBase* converter = Converter();
    if (converter == nullptr) return fr::kGeneralFailure;
    return SaveVersion6File(*converter, temporaryPath_, saveFlags, options);
}

uint16_t CExtConverterHandler::SaveToStorage(plat::IStorage* storage, int32_t code, uint32_t saveFlags,
                                             CLoadSaveOptions* options) {
    if (!object_->storage) return fr::kNotSupported;
    uint16_t result = PrepareSave(u"", saveFlags, options);
    // The converter is not called unless the preparation succeeded; otherwise it would be asked to
    // save with no complete intermediate to work from.
    if (result == fr::kOk) {
        result = object_->storage->Save(storage, code, saveFlags, reinterpret_cast<uintptr_t>(options));
    }
    // Runs on success and failure alike, which also removes an intermediate left by a PrepareSave
    // that failed partway.
    DropIntermediate();
    return result;
}

uint16_t CExtConverterHandler::SaveToData(plat::IStream* data, int32_t code, uint32_t saveFlags,
                                          CLoadSaveOptions* options) {
    if (!object_->data) return fr::kNotSupported;
    uint16_t result = PrepareSave(u"", saveFlags, options);
    if (result == fr::kOk) {
        result = object_->data->Save(data, code, saveFlags, reinterpret_cast<uintptr_t>(options));
    }
    DropIntermediate();
    return result;
}

// Saves through a converter that writes a file by its path. The converter writes into the
// temporary folder, and its file is copied into the target only after it reports success, so a
// failed conversion leaves the target as it was.
uint16_t CExtConverterHandler::SaveToPath(std::u16string_view path, int32_t code, uint32_t saveFlags,
                                          CLoadSaveOptions* options) {
    if (!object_->path) return fr::kNotSupported;
    CDocConverterBase* converter = Converter();
    if (converter == nullptr) return fr::kGeneralFailure;
    // The path serves only to name the temporary files; the target itself is reached through the
    // converter's current storage in CopyIntoTarget.
    const std::u16string_view named = path.empty() ? std::u16string_view(kTextCopyName) : path;
    uint16_t result = PrepareSave(named, saveFlags, options);
    std::u16string written;
    // PrepareSave makes the folder only for kinds that need an intermediate, but the converter's
    // output needs it for every kind.
    if (result == fr::kOk && !EnsureFolder()) result = fr::kLegacyResult302;
    if (result == fr::kOk) {
        const plat::PathParts parts = plat::ConversionLibrary::SplitPath(named);
        // Assigned before Save runs, so that the cleanup below also removes a file that a failed
        // Save left half written.
        written = object_->folder.FilePath(plat::ConversionLibrary::JoinPath({u"", parts.name, u""},
                                                                                 kSaveTargetExtension));
        result = object_->path->Save(written, u"", code, saveFlags, reinterpret_cast<uintptr_t>(options));
    }
    if (result == fr::kOk) result = CopyIntoTarget(*converter, written);
    DropIntermediate();
    // An empty name means the save failed before an output path was chosen, and there is nothing
    // to delete. The deletion has to follow CopyIntoTarget, which reads this file.
    if (!written.empty()) static_cast<void>(plat::DeleteLocalFile(plat::Utf16ToUtf8(written)));
    return result;
}

// Running out of memory, reported by either the standard or the platform's exception, becomes a
// null result, so the caller has to test the pointer.
std::unique_ptr<CExtConverterHandler> NewExternalConverterHandler() {
    try {
        return std::make_unique<CExtConverterHandler>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
}

}  // namespace vlk
