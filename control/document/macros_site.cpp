// The document's embedded macro engine (see macros_site.h).

#include "control/document/macros_site.h"

#include <new>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "platform/base/exceptions.h"
#include "platform/com/class_registry.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"

namespace vlk {

namespace {

// Puts a property of the engine; false when it has no such member.
bool PutEngineProperty(kelto::CDispatchPart& engine, const char16_t* name, const kelto::CMacroArgSpec& value) {
    // The member is looked up by name on each call, so a component without it is left alone and
    // the caller learns of it only through the false result.
    const int32_t dispid = engine.GetDispidOfName(name);
    if (dispid == kelto::kDispidUnknown) return false;
    kelto::CMacroArgs args(1);
    const kelto::CMacroArgSpec* specs[] = {&value};
    args.SetFromSpecs(specs);
    kelto::CMacroValue result;
    engine.InvokeByDispid(dispid, name, kelto::invoke_flag::kPropertyPut, args, result);
    return true;
}

}  // namespace

// Builds the parts in the order the other methods rely on: storage, engine, then the engine's
// storage interface. The engine is not started here; the caller follows with InitNew or Load.
plat::HRESULT CMacrosSite::Prepare() {
    plat::IStorage* storage = nullptr;
    plat::HRESULT hr = plat::CreateMemoryStorage(&storage);
    if (plat::Failed(hr)) return hr;
    // Attach takes over the reference the call returned without adding one, as it does for the two
    // interfaces below.
    storage_ = plat::ComPtr<plat::IStorage>::Attach(storage);
    kelto::CDispatchPart* engine = nullptr;
    hr = plat::TheClassRegistry().CreateInstance(kMacroComponentProgId, nullptr, kelto::IID_IMacroDispatch,
                                                 reinterpret_cast<void**>(&engine));
    if (plat::Failed(hr)) return hr;
    engine_ = plat::ComPtr<kelto::CDispatchPart>::Attach(engine);
    plat::IPersistStorage* persist = nullptr;
    hr = engine_->QueryInterface(plat::IID_IPersistStorage, reinterpret_cast<void**>(&persist));
    if (plat::Failed(hr)) {
        // Dropped so that an engine is never held without its storage interface; the destructor
        // then has nothing to detach.
        engine_.Reset();
        return hr;
    }
    persist_ = plat::ComPtr<plat::IPersistStorage>::Attach(persist);
    return plat::S_OK;
}

std::unique_ptr<CMacrosSite> CMacrosSite::CreateNew(plat::HRESULT& error) {
    std::unique_ptr<CMacrosSite> site(new (std::nothrow) CMacrosSite);
    if (site == nullptr) {
        error = plat::E_OUTOFMEMORY;
        return nullptr;
    }
    error = site->Prepare();
    // InitNew starts the engine on the empty memory storage, which it goes on using until it is
    // told to let go.
    if (plat::Succeeded(error)) error = site->persist_->InitNew(site->storage_.Get());
    return plat::Succeeded(error) ? std::move(site) : nullptr;
}

// Works on a copy, so the engine never holds the document's own storage. The order is copy,
// "ReadOnly", class check, Load; a failure at any step destroys the half-made site and returns
// null.
std::unique_ptr<CMacrosSite> CMacrosSite::CreateFrom(plat::IStorage* stored, bool readOnly, plat::HRESULT& error) {
    std::unique_ptr<CMacrosSite> site(new (std::nothrow) CMacrosSite);
    if (site == nullptr) {
        error = plat::E_OUTOFMEMORY;
        return nullptr;
    }
    // A null source is refused before an engine is made.
    error = stored != nullptr ? site->Prepare() : plat::E_INVALIDARG;
    if (plat::Succeeded(error)) error = stored->CopyTo({}, site->storage_.Get());
    if (plat::Failed(error)) return nullptr;
    try {
        // An engine without a "ReadOnly" member is loaded all the same; only an exception from the
        // put stops the load.
        if (readOnly) static_cast<void>(PutEngineProperty(site->Engine(), u"ReadOnly", kelto::CMacroArgSpec().SetBool(1)));
    } catch (const plat::CException&) {
        error = plat::E_FAIL;
        return nullptr;
    }
    plat::CLSID engineClass{};
    plat::CLSID storedClass{};
    error = site->persist_->GetClassID(&engineClass);
    if (plat::Succeeded(error)) error = plat::ReadClassStg(stored, &storedClass);
    // Compared before Load, so that the engine is not given data written by another class.
    if (plat::Succeeded(error) && engineClass != storedClass) error = plat::STG_E_READFAULT;
    if (plat::Succeeded(error)) error = site->persist_->Load(site->storage_.Get());
    return plat::Succeeded(error) ? std::move(site) : nullptr;
}

CMacrosSite::~CMacrosSite() {
    // Empty when Prepare failed, in which case there is no parent or storage to take back.
    if (engine_.Get() == nullptr) return;
    try {
        // An exception must not leave a destructor, hence the catch around the put.
        SetParent(nullptr);
    } catch (const plat::CException&) {
        // the engine keeps its parent: the site goes all the same
    }
    if (persist_.Get() != nullptr) static_cast<void>(persist_->HandsOffStorage());
}

void CMacrosSite::SetParent(kelto::CDispatchPart* parent) {
    kelto::CMacroArgSpec value;
    if (parent != nullptr) {
        value.SetObject(parent);
    } else {
        // "No parent" is passed as the number 0, not as a null object.
        value.SetLong(0);
    }
    static_cast<void>(PutEngineProperty(Engine(), u"Parent", value));
}

plat::HRESULT CMacrosSite::SaveToStorage(plat::IStorage* destination) {
    if (destination == nullptr) return plat::E_INVALIDARG;
    // The flag true says that this is the storage the engine was loaded from or started on, so it
    // may write only what changed.
    plat::HRESULT hr = persist_->Save(storage_.Get(), true);
    if (plat::Succeeded(hr)) hr = storage_->Commit(0);
    // After Save the engine may not write to its storage until SaveCompleted; null tells it to
    // carry on with the storage it has.
    if (plat::Succeeded(hr)) hr = persist_->SaveCompleted(nullptr);
    // The copy takes the memory storage's class with it: the engine's class is set after it.
    if (plat::Succeeded(hr)) hr = storage_->CopyTo({}, destination);
    plat::CLSID engineClass{};
    plat::CLSID copiedClass{};
    if (plat::Succeeded(hr)) hr = persist_->GetClassID(&engineClass);
    if (plat::Succeeded(hr)) hr = plat::ReadClassStg(destination, &copiedClass);
    // Written only where the classes differ. CreateFrom compares this same class at the next load
    // and refuses a mismatch.
    if (plat::Succeeded(hr) && copiedClass != engineClass) hr = plat::WriteClassStg(destination, engineClass);
    return hr;
}

void CMacrosSite::MarkSaved() { static_cast<void>(PutEngineProperty(Engine(), u"Saved", kelto::CMacroArgSpec().SetLong(1))); }

// IPersistStorage answers S_OK for changed and S_FALSE for unchanged. Both are success codes, so
// the test must be for S_OK itself.
bool CMacrosSite::IsDirty() const { return persist_->IsDirty() == plat::S_OK; }

}  // namespace vlk
