// The stand-in SGML library (see sgml_library.h).

#include "platform/com/sgml_library.h"

#include <atomic>
#include <new>

#include "platform/com/class_factory.h"
#include "platform/com/class_registry.h"
#include "platform/com/ref_count.h"

namespace plat {

namespace {

// {A43DDEEC-3692-4D93-9F11-423E8061A52C}
constexpr CLSID kStandInClassId{0xA43DDEEC, 0x3692, 0x4D93, {0x9F, 0x11, 0x42, 0x3E, 0x80, 0x61, 0xA5, 0x2C}};

// Raised by the constructor and lowered by the destructor, so a library kept alive only by its
// automation object still counts.
std::atomic<uint32_t> liveLibraries{0};
// Counts libraries with a non-null callback, at most one per library; only SetOpen changes it.
std::atomic<uint32_t> heldCallbacks{0};

// The library's automation object: an object without members that keeps the library alive.
class CSgmlAutomationStandIn final : public IUnknown {
public:
    explicit CSgmlAutomationStandIn(ISGMLLibrary& library) : library_(&library) {}
    CSgmlAutomationStandIn(const CSgmlAutomationStandIn&) = delete;
    CSgmlAutomationStandIn& operator=(const CSgmlAutomationStandIn&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown) return E_NOINTERFACE;
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }

private:
    ~CSgmlAutomationStandIn() = default;

    CRefCount refs_;
    // Held until this object is destroyed. The library keeps no pointer back, so the two form no
    // reference cycle.
    ComPtr<ISGMLLibrary> library_;
};

class CSgmlLibraryStandIn final : public ISGMLLibrary {
public:
    CSgmlLibraryStandIn() { ++liveLibraries; }
    CSgmlLibraryStandIn(const CSgmlLibraryStandIn&) = delete;
    CSgmlLibraryStandIn& operator=(const CSgmlLibraryStandIn&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_ISGMLLibrary) return E_NOINTERFACE;
        *out = static_cast<ISGMLLibrary*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }

    void SetOpen(ISGMLOpen* open) override {
        // The old callback leaves the count before it is replaced, and the new one enters only if
        // it is not null: going from null to a callback adds 1, swapping one for another nets 0,
        // and passing null takes 1 off.
        if (open_) --heldCallbacks;
        // Attach adds no reference because the caller hands its own over; the assignment lets go
        // of the callback held before.
        open_ = ComPtr<ISGMLOpen>::Attach(open);
        if (open_) ++heldCallbacks;
    }
    void Reserved4() override {}
    IUnknown* GetAutomationObject(int32_t kind) override {
        if (kind != 1) return nullptr;
        // The new object's initial count of one is the caller's reference. A failed allocation
        // gives null, the same answer as an unsupported kind.
        return new (std::nothrow) CSgmlAutomationStandIn(*this);
    }
    void Reserved6() override {}
    // No tags of its own: nothing moves the caret, the tag list is empty, no jump is wanted.
    int32_t OnElementInserted(int32_t, int32_t, int32_t) override { return 0; }
    int32_t OnCaretMoved() override { return 0; }
    int32_t GetTagListInfo(int16_t* kind) override {
        if (kind != nullptr) *kind = 1;
        return 0;
    }
    int32_t GetTagListItem(int32_t) override { return 0; }
    int32_t GetTagListNumber(int32_t) override { return 0; }
    int32_t ConvertTagListItem(int32_t, int32_t*, int32_t*) override { return 0; }
    // Negative because 0 would be a valid character index.
    int32_t GetJumpPosition() override { return -1; }

private:
    ~CSgmlLibraryStandIn() {
        // Goes through SetOpen so that a callback still held is both released and taken off
        // heldCallbacks.
        SetOpen(nullptr);
        --liveLibraries;
    }

    CRefCount refs_;
    ComPtr<ISGMLOpen> open_;
};

class CSgmlLibraryFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // A static object: references never delete it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* library = new (std::nothrow) CSgmlLibraryStandIn();
        if (library == nullptr) return E_OUTOFMEMORY;
        // On success the query raises the count from 1 to 2, and the Release below leaves 1 for
        // the caller. For an unsupported iid the count stays at 1, so that same Release deletes
        // the library and the caller gets null.
        const HRESULT hr = library->QueryInterface(iid, out);
        library->Release();
        return hr;
    }
    HRESULT LockServer(bool) override { return S_OK; }
};

// Has static storage, so the address handed to the registry does not depend on a reference count.
CSgmlLibraryFactory factory;

}  // namespace

HRESULT RegisterSgmlLibraryStandIn() { return TheClassRegistry().RegisterClass(kStandInClassId, kSgmlLibraryProgId, &factory); }

// Libraries already created live on, since they hold no pointer to the factory.
HRESULT UnregisterSgmlLibraryStandIn() { return TheClassRegistry().UnregisterClass(kStandInClassId); }

uint32_t CountSgmlLibraryStandIns() { return liveLibraries; }
uint32_t CountSgmlLibraryCallbacks() { return heldCallbacks; }

}  // namespace plat
