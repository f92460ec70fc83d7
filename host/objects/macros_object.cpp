/*
 * Implements the macro collection: scripts add, find, load and save macros, and a container can
 * keep the same collection in a storage through IPersistStorage. Both ways meet in ReadList and
 * WriteList, which move the encoded list through one stream, and in Replace, which swaps the
 * macros only after reading has succeeded. The macros point back to the collection without owning
 * it, so it must detach them before it lets them go. A class factory makes the collection
 * available through the class registry.
 */
#include "host/objects/macros_object.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "common/runtime/engine_error.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "host/objects/host_value.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/macro_name_rule.h"
#include "host/objects/macro_object.h"
#include "host/objects/project_object.h"
#include "platform/com/class_registry.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_file_result.h"
#include "platform/storage/storage_result.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

constexpr char16_t kMacroComponentProgId[] = u"VL.Macros.1";
constexpr char16_t kMacroListStream[] = u"MacroList";
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;

// Sizes the buffer from the stream's own statistics and demands exactly that many bytes; a short
// read counts as a failure. Sizes beyond 32 bits are refused because Read takes a 32-bit count.
// The caller hands in a freshly opened stream, so reading begins at its start.
bool ReadWholeStream(plat::IStream* stream, std::vector<uint8_t>& bytes) {
    plat::StatStg stat;
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    bytes.resize(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    return plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) &&
           read == bytes.size();
}

// One static instance serves the registry, so the reference counts are constant and nothing is
// deleted through them.
class CMacroComponentFactory final : public plat::IClassFactory {
public:
    plat::HRESULT QueryInterface(const plat::IID& iid, void** out) override {
        if (out == nullptr) return plat::E_POINTER;
        *out = nullptr;
        if (iid != plat::IID_IUnknown && iid != plat::IID_IClassFactory) return plat::E_NOINTERFACE;
        *out = static_cast<plat::IClassFactory*>(this);
        return plat::S_OK;
    }
    // A static object: references never delete it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    plat::HRESULT CreateInstance(plat::IUnknown* outer, const plat::IID& iid, void** out) override {
        if (out == nullptr) return plat::E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return plat::CLASS_E_NOAGGREGATION;
        auto* object = new (std::nothrow) CMacrosObject;
        if (object == nullptr) return plat::E_OUTOFMEMORY;
        // The query gives the caller its own reference, then the creation reference is dropped. If
        // the interface is not supported, that release is the last one and the new collection goes
        // away, so failure leaks nothing.
        const plat::HRESULT hr = object->ExternalQueryInterface(iid, out);
        static_cast<void>(object->ExternalRelease());
        return hr;
    }
    plat::HRESULT LockServer(bool) override { return plat::S_OK; }
};

CMacroComponentFactory factory;

// Goes through the engine state, so the failure also becomes LastError. RaiseSaveFailure below
// reports a described macro error with a status instead and does not set LastError itself.
[[noreturn]] void RaiseMacroFileError(std::u16string_view path, std::u16string_view why) {
    TheMacroEngineState().Raise(u"FileError", engine_code::kBadMacroFile,
                                u"macro file " + std::u16string(path) + u": " + std::u16string(why));
}

[[noreturn]] void RaiseSaveFailure(plat::HRESULT status) {
    kelto::MacroErrorReport report;
    report.message = u"The macro file cannot be written.";
    report.status = status;
    kelto::RaiseDescribedMacroError(std::move(report));
}

}  // namespace

// A script may still hold a macro after the collection has gone. Without Detach its raw owner
// pointer would dangle, and a later change or a question for Parent would use it.
CMacrosObject::~CMacrosObject() {
    for (size_t i = 0; i < macros_.size(); ++i) MacroAt(i).Detach();
}

CMacroObject& CMacrosObject::MacroAt(size_t index) const {
    // The cast relies on `macros_` holding nothing but parts of CMacroObject, which are what
    // Replace and CallAdd put in. `index` is not checked.
    return *static_cast<CMacroObject*>(macros_[index]->GetOuterObject());
}

// A linear search with the engine's name comparison, so "Main" finds "MAIN". CallAdd uses it to
// keep names unique; Replace takes a list as it comes, and the first match wins.
CMacroObject* CMacrosObject::Find(std::u16string_view name) const {
    for (size_t i = 0; i < macros_.size(); ++i) {
        if (SameMacroName(MacroAt(i).Name(), name)) return &MacroAt(i);
    }
    return nullptr;
}

std::vector<MacroImage> CMacrosObject::Images() const {
    std::vector<MacroImage> images;
    images.reserve(macros_.size());
    for (size_t i = 0; i < macros_.size(); ++i) images.push_back(MacroAt(i).Image());
    return images;
}

void CMacrosObject::Replace(std::vector<MacroImage> images) {
    std::vector<plat::ComPtr<kelto::CDispatchPart>> macros;
    macros.reserve(images.size());
    // The new macros are built in full before the old ones are detached, so an exception on the
    // way leaves the collection as it was. Old macros that a script still holds go on working, but
    // without a parent. Neither `dirty_` nor the file name changes here; that is up to the caller.
    for (MacroImage& image : images) macros.push_back(kelto::AdoptDispatch(new CMacroObject(*this, std::move(image))));
    for (size_t i = 0; i < macros_.size(); ++i) MacroAt(i).Detach();
    macros_ = std::move(macros);
}

// Called before changes by CallAdd and by the macros' own setters. Load and SaveAs do not ask, so
// a read-only collection can still be reloaded or written out.
void CMacrosObject::RequireWritable() const {
    if (readOnly_) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
}

std::optional<std::vector<MacroImage>> CMacrosObject::ReadList(plat::IStorage& storage, plat::HRESULT& error) {
    plat::ComPtr<plat::IStream> stream;
    std::vector<uint8_t> bytes;
    error = storage.OpenStream(kMacroListStream, kReadMode, stream.Out());
    // A storage without the stream simply has no macros. `error` still holds the not-found code
    // then, so callers must test the returned optional and look at `error` only when it is empty.
    if (error == plat::STG_E_FILENOTFOUND) return std::vector<MacroImage>();
    if (plat::Failed(error)) return std::nullopt;
    if (!ReadWholeStream(stream.Get(), bytes)) {
        error = plat::STG_E_READFAULT;
        return std::nullopt;
    }
    std::optional<std::vector<MacroImage>> macros = DecodeMacroList(bytes);
    // Bytes that do not decode are reported as a corrupt file, apart from the read fault above,
    // which means that the bytes could not be fetched.
    error = macros ? plat::S_OK : plat::STG_E_DOCFILECORRUPT;
    return macros;
}

// Creates the stream anew, replacing an earlier list instead of writing over part of it. A write
// that succeeds but takes fewer bytes is turned into a write fault, as a cut list could not be
// decoded. `dirty_` stays as it is, because only the caller knows when the save is complete.
plat::HRESULT CMacrosObject::WriteList(plat::IStorage& storage) const {
    const std::vector<uint8_t> bytes = EncodeMacroList(Images());
    plat::ComPtr<plat::IStream> stream;
    plat::HRESULT hr = storage.CreateStream(kMacroListStream, kCreateMode, stream.Out());
    uint32_t written = 0;
    if (plat::Succeeded(hr)) hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
    if (plat::Succeeded(hr) && written != bytes.size()) hr = plat::STG_E_WRITEFAULT;
    return hr;
}

void CMacrosObject::GetList(kelto::CMacroArgs& args, kelto::CMacroValue&) { RequireReadableMacroFile(ArgumentText(args, 0)); }

// Checks, opens and decodes the file first and changes the collection last, so a failure at any of
// those steps keeps the old macros, file name and saved state.
void CMacrosObject::Load(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string path = ArgumentText(args, 0);
    const auto local = LocalProjectFile(path);
    // An empty path is refused by RequireReadableMacroFile, so this raises the usual
    // unreadable-file error and `*local` below is never reached without a value.
    if (!local) RequireReadableMacroFile({});
    RequireReadableMacroFile(plat::Utf8ToUtf16(*local));
    std::vector<MacroImage> macros;
    // An empty file (what an installation leaves) holds no macros.
    std::error_code sizeError;
    // If the size cannot be told, the file is opened all the same, so that trouble with it is not
    // mistaken for an empty list.
    if (std::filesystem::file_size(*local, sizeError) != 0 || sizeError) {
        plat::ComPtr<plat::IStorage> file;
        if (plat::Failed(plat::OpenCompoundFile(*local, kReadMode, file.Out()))) {
            RaiseMacroFileError(path, u"not a macro file");
        }
        plat::HRESULT error = plat::S_OK;
        std::optional<std::vector<MacroImage>> list = ReadList(*file, error);
        if (!list) RaiseMacroFileError(path, u"the macro list is damaged");
        macros = std::move(*list);
    }
    Replace(std::move(macros));
    // The path is kept as the script gave it, not in its local form, and FullName answers it that
    // way.
    fullName_ = path;
    dirty_ = false;
}

// Builds the whole compound file in memory and puts it on disk in a single step. The name and the
// saved state change only after that step, so after a failure the collection still counts as
// changed and keeps its former name.
void CMacrosObject::SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string path = ArgumentText(args, 0);
    const auto local = LocalProjectFile(path);
    if (!local) RaiseSaveFailure(plat::STG_E_PATHNOTFOUND);
    plat::ComPtr<plat::IStorage> image;
    std::vector<uint8_t> bytes;
    plat::HRESULT hr = plat::CreateMemoryStorage(image.Out());
    if (plat::Succeeded(hr)) hr = WriteList(*image);
    if (plat::Succeeded(hr)) hr = plat::SaveStorageToBytes(image.Get(), &bytes);
    if (plat::Failed(hr)) RaiseSaveFailure(hr);
    // A failed write leaves the old file whole.
    if (const int failure = plat::ReplaceFileAtomically(*local, bytes, plat::NewFileAccess::Shared); failure != 0) {
        RaiseSaveFailure(plat::StorageResultOfErrno(failure, plat::STG_E_WRITEFAULT));
    }
    fullName_ = path;
    dirty_ = false;
}

void CMacrosObject::GetFullName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, fullName_); }

// The error code overload keeps is_regular_file from throwing, so a missing file ends in the
// described error below. Opening the file as well finds one that exists but may not be read. An
// empty path is refused before the file system is asked.
void CMacrosObject::RequireReadableMacroFile(const std::u16string& path) {
    const std::string local = plat::Utf16ToUtf8(path);
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(local, error) &&
        std::ifstream(local, std::ios::binary).is_open()) {
        return;
    }
    kelto::MacroErrorReport report;
    report.message = u"The macro file cannot be read.";
    report.status = kMacroFileUnreadable;
    kelto::RaiseDescribedMacroError(std::move(report));
}

void CMacrosObject::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (parent_.Get() != nullptr) {
        result.SetObject(parent_.Get(), kelto::macro_ref::kAddRef);
    } else {
        result.SetNothing(kelto::macro_type::kObject);
    }
}

void CMacrosObject::PutParent(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetPutValue());
    // Anything but a non-null object clears the parent, so putting Nothing is the way to let it
    // go.
    parent_ = value.GetType() == kelto::macro_type::kObject && value.GetObject() != nullptr
                  ? kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()))
                  : plat::ComPtr<kelto::CDispatchPart>();
}

void CMacrosObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(macros_.size()));
}

void CMacrosObject::GetSaved(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(!dirty_); }

void CMacrosObject::PutSaved(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Only true has an effect: a script can declare the collection saved, but putting false does
    // not mark it changed.
    if (args.GetPutValue()->ToLong() != 0) dirty_ = false;
}

void CMacrosObject::GetReadOnly(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(readOnly_); }

void CMacrosObject::PutReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    readOnly_ = args.GetPutValue()->ToBool();
}

// The checks come before the macro is made, so a refused call leaves the collection and its saved
// state alone. The name must be valid before it is compared with the others, so a bad name gets
// its own error and not that of a taken one.
void CMacrosObject::CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireWritable();
    MacroImage image;
    image.name = ArgumentText(args, 0);
    // An empty second argument leaves the kind at its default of 1.
    if (!kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(1)))) image.kind = args.GetItem(1)->ToLong();
    RequireAcceptableMacroName(image.name);
    if (Find(image.name) != nullptr) RaiseMacroNameTaken(image.name);
    // A macro file holds no more (macro_list_format.h).
    if (macros_.size() >= kMaxMacros) {
        TheMacroEngineState().Raise(kelto::kConstraintErrorName, engine_code::kTooManyMacros,
                                    u"the macros are as many as they may be");
    }
    macros_.push_back(kelto::AdoptDispatch(new CMacroObject(*this, std::move(image))));
    dirty_ = true;
    result.SetObject(macros_.back().Get(), kelto::macro_ref::kAddRef);
}

void CMacrosObject::GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The lambda answers names through Find, so Item ignores ASCII case just as CallAdd does when
    // it looks for duplicates. A null answer becomes the engine's search error below.
    kelto::CDispatchPart* found = NamedOrNumberedItem(args, macros_, [this](std::u16string_view name) {
        CMacroObject* macro = Find(name);
        return macro != nullptr ? &macro->DispatchPart() : nullptr;
    });
    if (found == nullptr) {
        TheMacroEngineState().Raise(kelto::kSearchErrorName, engine_code::kNotFound,
                                    u"no macro " + ArgumentText(args, 0));
    }
    result.SetObject(found, kelto::macro_ref::kAddRef);
}

// Adds IPersistStorage to the interfaces of the base class by chaining to its map. The entry leads
// to LocatePersist, which answers the embedded `persist_` part. The map is static and shared by
// the collections, so the part has to be found from the target passed in.
const plat::InterfaceMap& CMacrosObject::GetInterfaceMap() const {
    static const plat::InterfaceMapEntry entries[] = {{&plat::IID_IPersistStorage, &LocatePersist}};
    static const plat::InterfaceMap map{&kelto::CAutomationObject<CMacrosObject>::GetInterfaceMap(), entries};
    return map;
}

plat::IUnknown* CMacrosObject::LocatePersist(plat::CCmdTarget& target) {
    return &static_cast<CMacrosObject&>(target).persist_;
}

// The part has no identity or count of its own. Sending queries and references to the outer object
// keeps the whole a single COM object, and a client that holds only this interface keeps the
// collection alive.
plat::HRESULT CMacrosObject::CPersistPart::QueryInterface(const plat::IID& iid, void** out) {
    return outer_.ExternalQueryInterface(iid, out);
}

uint32_t CMacrosObject::CPersistPart::AddRef() { return outer_.ExternalAddRef(); }

uint32_t CMacrosObject::CPersistPart::Release() { return outer_.ExternalRelease(); }

plat::HRESULT CMacrosObject::CPersistPart::GetClassID(plat::CLSID* out) {
    if (out == nullptr) return plat::E_POINTER;
    *out = kMacroComponentClsid;
    return plat::S_OK;
}

plat::HRESULT CMacrosObject::CPersistPart::IsDirty() { return outer_.dirty_ ? plat::S_OK : plat::S_FALSE; }

// Starts empty on a new storage and holds on to it for a later Save with `sameAsLoad`. Nothing is
// written yet.
plat::HRESULT CMacrosObject::CPersistPart::InitNew(plat::IStorage* storage) {
    if (storage == nullptr) return plat::E_INVALIDARG;
    outer_.Replace({});
    outer_.storage_ = plat::ComPtr<plat::IStorage>(storage);
    outer_.dirty_ = false;
    return plat::S_OK;
}

plat::HRESULT CMacrosObject::CPersistPart::Load(plat::IStorage* storage) {
    if (storage == nullptr) return plat::E_INVALIDARG;
    plat::HRESULT error = plat::S_OK;
    std::optional<std::vector<MacroImage>> macros = ReadList(*storage, error);
    // Returns before anything is replaced, so a damaged storage leaves the macros and the former
    // storage in place.
    if (!macros) return error;
    outer_.Replace(std::move(*macros));
    outer_.storage_ = plat::ComPtr<plat::IStorage>(storage);
    outer_.dirty_ = false;
    return plat::S_OK;
}

// With `sameAsLoad` the storage kept from InitNew, Load or SaveCompleted is written and the
// argument is ignored. After HandsOffStorage none is kept, and such a save fails with
// E_INVALIDARG. The collection stays dirty until SaveCompleted.
plat::HRESULT CMacrosObject::CPersistPart::Save(plat::IStorage* storage, bool sameAsLoad) {
    plat::IStorage* target = sameAsLoad ? outer_.storage_.Get() : storage;
    if (target == nullptr) return plat::E_INVALIDARG;
    return outer_.WriteList(*target);
}

// Ends a save: a non-null storage becomes the one for later saves, while null keeps the present
// one. It is also the way back after HandsOffStorage.
plat::HRESULT CMacrosObject::CPersistPart::SaveCompleted(plat::IStorage* storage) {
    if (storage != nullptr) outer_.storage_ = plat::ComPtr<plat::IStorage>(storage);
    outer_.dirty_ = false;
    return plat::S_OK;
}

plat::HRESULT CMacrosObject::CPersistPart::HandsOffStorage() {
    outer_.storage_.Reset();
    return plat::S_OK;
}

plat::HRESULT RegisterMacroComponent() {
    // The registry is given the address of the static factory, which lives as long as the program,
    // so unregistering has nothing to free.
    return plat::TheClassRegistry().RegisterClass(kMacroComponentClsid, kMacroComponentProgId, &factory);
}

plat::HRESULT UnregisterMacroComponent() { return plat::TheClassRegistry().UnregisterClass(kMacroComponentClsid); }

}  // namespace khost
