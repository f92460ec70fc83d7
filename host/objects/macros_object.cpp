#include "host/objects/macros_object.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <span>
#include <string>

#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "host/objects/host_value.h"
#include "platform/com/class_registry.h"
#include "platform/storage/storage_result.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"

namespace khost {

namespace {

constexpr char16_t kMacroComponentProgId[] = u"VL.Macros.1";
constexpr char16_t kMacroListStream[] = u"MacroList";
constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;

// One text of the macro list: its length in units, then the units.
void AppendText(plat::LittleEndianAppender& out, const std::u16string& text) {
    out.Append(static_cast<uint32_t>(text.size()));
    out.AppendInts(std::span<const char16_t>(text));
}

bool ReadText(plat::LittleEndianReader& in, std::u16string& text) {
    const uint32_t units = in.U32();
    if (!in.Ok() || units > in.Remaining() / 2) return false;
    text.resize(units);
    return in.ReadInts(std::span<char16_t>(text));
}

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
        const plat::HRESULT hr = object->ExternalQueryInterface(iid, out);
        static_cast<void>(object->ExternalRelease());
        return hr;
    }
    plat::HRESULT LockServer(bool) override { return plat::S_OK; }
};

CMacroComponentFactory factory;

}  // namespace

void CMacrosObject::GetList(kelto::CMacroArgs& args, kelto::CMacroValue&) { RequireReadableMacroFile(ArgumentText(args, 0)); }

void CMacrosObject::Load(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const std::u16string path = ArgumentText(args, 0);
    RequireReadableMacroFile(path);
    fullName_ = path;
}

void CMacrosObject::GetFullName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, fullName_); }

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
    parent_ = value.GetType() == kelto::macro_type::kObject && value.GetObject() != nullptr
                  ? kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()))
                  : plat::ComPtr<kelto::CDispatchPart>();
}

void CMacrosObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(macros_.size()));
}

void CMacrosObject::GetSaved(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(!dirty_); }

void CMacrosObject::PutSaved(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (args.GetPutValue()->ToLong() != 0) dirty_ = false;
}

void CMacrosObject::GetReadOnly(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(readOnly_); }

void CMacrosObject::PutReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    readOnly_ = args.GetPutValue()->ToBool();
}

void CMacrosObject::CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    if (readOnly_) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    std::u16string name = ArgumentText(args, 0);
    std::u16string text = ArgumentText(args, 1);
    dirty_ = true;
    for (auto& macro : macros_) {
        if (macro.first == name) {
            macro.second = std::move(text);
            return;
        }
    }
    macros_.emplace_back(std::move(name), std::move(text));
}

void CMacrosObject::GetItem(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& key = kelto::Dereferenced(*args.GetItem(0));
    if (key.GetType() == kelto::macro_type::kString) {
        const std::u16string name = ArgumentText(args, 0);
        for (const auto& macro : macros_) {
            if (macro.first == name) SetResultText(result, macro.second);
        }
        return;
    }
    const int32_t position = key.ToLong();
    if (position >= 1 && static_cast<size_t>(position) <= macros_.size()) {
        SetResultText(result, macros_[static_cast<size_t>(position) - 1].second);
    }
}

const plat::InterfaceMap& CMacrosObject::GetInterfaceMap() const {
    static const plat::InterfaceMapEntry entries[] = {{&plat::IID_IPersistStorage, &LocatePersist}};
    static const plat::InterfaceMap map{&kelto::CAutomationObject<CMacrosObject>::GetInterfaceMap(), entries};
    return map;
}

plat::IUnknown* CMacrosObject::LocatePersist(plat::CCmdTarget& target) {
    return &static_cast<CMacrosObject&>(target).persist_;
}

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

plat::HRESULT CMacrosObject::CPersistPart::InitNew(plat::IStorage* storage) {
    if (storage == nullptr) return plat::E_INVALIDARG;
    outer_.macros_.clear();
    outer_.storage_ = plat::ComPtr<plat::IStorage>(storage);
    outer_.dirty_ = false;
    return plat::S_OK;
}

plat::HRESULT CMacrosObject::CPersistPart::Load(plat::IStorage* storage) {
    if (storage == nullptr) return plat::E_INVALIDARG;
    plat::ComPtr<plat::IStream> stream;
    std::vector<uint8_t> bytes;
    const plat::HRESULT opened = storage->OpenStream(kMacroListStream, kReadMode, stream.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return InitNew(storage);
    if (plat::Failed(opened)) return opened;
    if (!ReadWholeStream(stream.Get(), bytes)) return plat::STG_E_READFAULT;
    plat::LittleEndianReader reader(bytes);
    const uint32_t count = reader.U32();
    // Every macro takes at least its two lengths.
    if (!reader.Ok() || count > reader.Remaining() / 8) return plat::STG_E_DOCFILECORRUPT;
    std::vector<std::pair<std::u16string, std::u16string>> macros(count);
    for (auto& macro : macros) {
        if (!ReadText(reader, macro.first) || !ReadText(reader, macro.second)) return plat::STG_E_DOCFILECORRUPT;
    }
    outer_.macros_ = std::move(macros);
    outer_.storage_ = plat::ComPtr<plat::IStorage>(storage);
    outer_.dirty_ = false;
    return plat::S_OK;
}

plat::HRESULT CMacrosObject::CPersistPart::Save(plat::IStorage* storage, bool sameAsLoad) {
    plat::IStorage* target = sameAsLoad ? outer_.storage_.Get() : storage;
    if (target == nullptr) return plat::E_INVALIDARG;
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(static_cast<uint32_t>(outer_.macros_.size()));
    for (const auto& [name, text] : outer_.macros_) {
        AppendText(out, name);
        AppendText(out, text);
    }
    plat::ComPtr<plat::IStream> stream;
    plat::HRESULT hr = target->CreateStream(kMacroListStream, kCreateMode, stream.Out());
    uint32_t written = 0;
    if (plat::Succeeded(hr)) hr = stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
    if (plat::Succeeded(hr) && written != bytes.size()) hr = plat::STG_E_WRITEFAULT;
    return hr;
}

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
    return plat::TheClassRegistry().RegisterClass(kMacroComponentClsid, kMacroComponentProgId, &factory);
}

plat::HRESULT UnregisterMacroComponent() { return plat::TheClassRegistry().UnregisterClass(kMacroComponentClsid); }

}  // namespace khost
