// The stand-in external converter (see external_converter.h).

#include "platform/modules/converters/external_converter.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/com/class_factory.h"
#include "platform/com/class_registry.h"
#include "platform/com/ref_count.h"
#include "platform/util/local_file.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace {

// Bytes of the temporary file that a save records.
constexpr size_t kRecordedHeadBytes = 8;

// The script decides what the converter answers; the record gathers what was done to it.
struct StandIn {
    ExternalConverterScript script;
    ExternalConverterRecord record;
};

// The mutex guards the map and everything in it. Entries are keyed by class, not by object, so all
// converters of one class share a script and a record.
struct StandIns {
    std::mutex mutex;
    std::map<CLSID, StandIn> byClass;
};

StandIns& Registry() {
    static StandIns standIns;
    return standIns;
}

// Any failure, an empty path included, gives an empty vector; a file shorter than the limit gives
// just the bytes that were read.
std::vector<uint8_t> FileHead(const std::u16string& path) {
    std::vector<uint8_t> head(kRecordedHeadBytes);
    LocalFile file;
    size_t got = 0;
    if (path.empty() ||
        file.Open(Utf16ToUtf8(path), file_access::kRead, FileSharing::kShared, FileCreation::kOpenExisting) != 0 ||
        file.Read(head, &got) != 0) {
        return {};
    }
    head.resize(got);
    return head;
}

// The file is closed even after a failed write, and success needs both to give 0, so an error that
// shows only at closing counts too.
bool WriteFile(std::u16string_view path, const std::vector<uint8_t>& bytes) {
    LocalFile file;
    if (file.Open(Utf16ToUtf8(path), file_access::kWrite, FileSharing::kExclusive, FileCreation::kCreateAlways) != 0) {
        return false;
    }
    const int written = file.Write(bytes);
    return file.Close() == 0 && written == 0;
}

// Offers just one of its three converter interfaces at a time, as the script says. The object
// keeps no copy of the script and looks it up by class at each call, so registering the class
// again also changes the answers of converters that already exist.
class CConverterStandIn final : public IStorageConverter, public IDataConverter, public IPathConverter {
public:
    explicit CConverterStandIn(const CLSID& clsid) : clsid_(clsid) {
        // Counts each object made, even one that CreateInstance drops at once because the
        // interface asked for is not offered.
        WithState([](StandIn& state) { ++state.record.instances; });
    }
    CConverterStandIn(const CConverterStandIn&) = delete;
    CConverterStandIn& operator=(const CConverterStandIn&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        const ConverterInterface offers = Script().offers;
        // IUnknown is a base of all three interfaces, so one of them has to be picked. Always
        // taking the storage side, whatever the script offers, gives the object a single identity
        // pointer, as COM requires.
        if (iid == IID_IUnknown) {
            *out = static_cast<IStorageConverter*>(this);
        } else if (iid == IID_IStorageConverter && offers == ConverterInterface::kStorage) {
            *out = static_cast<IStorageConverter*>(this);
        } else if (iid == IID_IDataConverter && offers == ConverterInterface::kData) {
            *out = static_cast<IDataConverter*>(this);
        } else if (iid == IID_IPathConverter && offers == ConverterInterface::kPath) {
            *out = static_cast<IPathConverter*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }

    uint16_t Initialize(IUnknown* document) override {
        document_ = ComPtr<IUnknown>(document);
        const bool given = document != nullptr;
        // A missing document is accepted as well; only this flag tells the two cases apart.
        WithState([given](StandIn& state) { state.record.initializedWithDocument = given; });
        return 0;
    }
    uint16_t LoadChannel(int32_t, uint32_t, uintptr_t) override { return Script().loadChannel; }
    uint16_t SaveChannel(int32_t, uint32_t, uintptr_t) override { return Script().saveChannel; }
    uint16_t LoadKind(const std::u16string* temporaryPath) override {
        // Keeps the pointer, not the text: RecordSave reads the string at the time of the save.
        // The caller's string must therefore outlive the saves that follow, and a path filled in
        // after this call is still seen. A later LoadKind or SaveKind replaces it, with null too.
        temporaryPath_ = temporaryPath;
        return Script().loadKind;
    }
    uint16_t SaveKind(const std::u16string* temporaryPath) override {
        temporaryPath_ = temporaryPath;
        return Script().saveKind;
    }

    // Storages and streams have no path, so these loads clear the last path in the record.
    uint16_t Load(IStorage*, int32_t, uint32_t, uintptr_t) override { return RecordLoad(u""); }
    uint16_t Load(IStream*, int32_t, uint32_t, uintptr_t) override { return RecordLoad(u""); }
    uint16_t Load(std::u16string_view path, std::u16string_view, int32_t, uint32_t, uintptr_t) override {
        return RecordLoad(path);
    }
    uint16_t Save(IStorage*, int32_t, uint32_t, uintptr_t) override { return RecordSave(u""); }
    uint16_t Save(IStream*, int32_t, uint32_t, uintptr_t) override { return RecordSave(u""); }
    uint16_t Save(std::u16string_view path, std::u16string_view, int32_t, uint32_t, uintptr_t) override {
        // The save is recorded before anything is written, so it counts even when the write fails.
        // A scripted failure is returned at once and leaves the target file untouched; a failed
        // write gives 3.
        const uint16_t result = RecordSave(path);
        if (result != 0) return result;
        return WriteFile(path, Script().savedBytes) ? result : uint16_t{3};
    }

private:
    ~CConverterStandIn() = default;

    // Runs the change with the registry's mutex held. The mutex is not recursive, so a change must
    // not call WithState or Script itself. A class without an entry gets an empty one.
    template <class Change>
    void WithState(Change change) const {
        StandIns& standIns = Registry();
        std::lock_guard lock(standIns.mutex);
        change(standIns.byClass[clsid_]);
    }
    // Hands out a copy, so callers can use the script, and write files from it, without holding
    // the mutex.
    ExternalConverterScript Script() const {
        ExternalConverterScript script;
        WithState([&script](StandIn& state) { script = state.script; });
        return script;
    }
    uint16_t RecordLoad(std::u16string_view path) {
        WithState([path](StandIn& state) {
            ++state.record.loads;
            state.record.lastPath = path;
        });
        return Script().loadResult;
    }
    uint16_t RecordSave(std::u16string_view path) {
        const std::u16string temporary = temporaryPath_ != nullptr ? *temporaryPath_ : std::u16string();
        // The file is read before the mutex is taken, which keeps disk access out of the lock. It
        // shows what the temporary file held when the save was called.
        std::vector<uint8_t> head = FileHead(temporary);
        WithState([&](StandIn& state) {
            ++state.record.saves;
            state.record.lastPath = path;
            state.record.temporaryPathAtSave = temporary;
            state.record.temporaryFileHead = std::move(head);
        });
        return Script().saveResult;
    }

    CLSID clsid_;
    CRefCount refs_;
    ComPtr<IUnknown> document_;
    const std::u16string* temporaryPath_ = nullptr;
};

// Holds only the class to make, so one factory can create any number of converters, each finding
// its script through that class.
class CConverterFactory final : public IClassFactory {
public:
    explicit CConverterFactory(const CLSID& clsid) : clsid_(clsid) {}

    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* converter = new (std::nothrow) CConverterStandIn(clsid_);
        if (converter == nullptr) return E_OUTOFMEMORY;
        // On success QueryInterface adds the caller's reference, and the release below drops the
        // one from creation, leaving the caller as the owner. If the interface is not offered,
        // that release deletes the converter and the error is passed on.
        const HRESULT hr = converter->QueryInterface(iid, out);
        converter->Release();
        return hr;
    }
    HRESULT LockServer(bool) override { return S_OK; }

private:
    ~CConverterFactory() = default;

    CLSID clsid_;
    CRefCount refs_;
};

}  // namespace

HRESULT RegisterExternalConverterStandIn(const CLSID& clsid, ExternalConverterScript script) {
    {
        // The script is in place before the class can be created, so the first converter already
        // finds it. The block ends the lock before the class registry is called.
        StandIns& standIns = Registry();
        std::lock_guard lock(standIns.mutex);
        // Replaces the whole entry, so registering a class again also sets its counts and paths
        // back to empty.
        standIns.byClass[clsid] = StandIn{std::move(script), {}};
    }
    auto* factory = new (std::nothrow) CConverterFactory(clsid);
    if (factory == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = TheClassRegistry().RegisterClass(clsid, u"", factory);
    // Gives up the reference from creation; from here on the factory lives by the registry's. If
    // registering failed, this deletes it, while the script entry stays.
    factory->Release();
    return hr;
}

// Takes away only the factory. The script and record stay, so converters still alive keep
// answering and the record can be read afterwards.
HRESULT UnregisterExternalConverterStandIn(const CLSID& clsid) { return TheClassRegistry().UnregisterClass(clsid); }

ExternalConverterRecord GetExternalConverterRecord(const CLSID& clsid) {
    StandIns& standIns = Registry();
    std::lock_guard lock(standIns.mutex);
    // Looks up without the map's index operator, so asking about an unknown class adds no entry.
    const auto found = standIns.byClass.find(clsid);
    return found != standIns.byClass.end() ? found->second.record : ExternalConverterRecord{};
}

}  // namespace plat
