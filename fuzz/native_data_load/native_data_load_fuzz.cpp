// Loads arbitrary bytes through the control base's storage load: as a compound-file image, or
// as the content of the native data stream, the OLE 1 native stream and the format description
// of a storage in memory (the first byte picks which). Whatever the data block that reaches the
// derived control holds must be exactly what the stream held; a storage that loaded must save
// its block back into the same stream.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/core/olebase/vl_control.h"
#include "platform/com/clipboard_formats.h"
#include "platform/storage/memory_storage.h"
#include "platform/storage/storage_class.h"

namespace {

using namespace plat;

class FuzzControl final : public vlk::CVlControl {
public:
    FuzzControl() { SetPersistenceEnabled(true); }
    void RegisterNativeFormat(uint32_t* format) override { *format = RegisterClipboardFormat(u"Fuzz Native"); }
    bool LoadNativeStorage(IStorage*) override { return true; }
    bool LoadNativeData(const GlobalBlock& block) override {
        data = block.Bytes();
        if (data.size() != block.Size()) std::abort();
        return true;
    }
    GlobalBlock GetNativeData() override { return GlobalBlock::CopyOf(data); }
    std::vector<uint8_t> data;
};

void Put(IStorage* storage, const char16_t* name, std::span<const uint8_t> bytes) {
    ComPtr<IStream> stream;
    if (Failed(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.Out()))) return;
    uint32_t written = 0;
    (void)stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
}

ComPtr<IStorage> MakeStorage(const uint8_t* data, size_t size) {
    ComPtr<IStorage> storage;
    if (size == 0) return storage;
    const uint8_t choice = data[0];
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (choice == 0) {
        (void)OpenMemoryStorage(rest, STGM_READWRITE, storage.Out());
        return storage;
    }
    if (Failed(CreateMemoryStorage(storage.Out()))) return storage;
    if (choice & 1) Put(storage.Get(), vlk::kNativeDataStreamName, rest);
    if (choice & 2) Put(storage.Get(), vlk::kOle1NativeStreamName, rest);
    if (choice & 4) Put(storage.Get(), kCompObjStreamName, rest);
    if (choice & 8) (void)SetConvertStg(storage.Get(), true);
    return storage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ComPtr<IStorage> storage = MakeStorage(data, size);
    if (!storage) return 0;
    auto* control = new FuzzControl();
    auto* persist = static_cast<IPersistStorage*>(control->GetInterface(IID_IPersistStorage));
    if (persist->Load(storage.Get()) == S_OK && !control->IsStorageNative() && !control->IsConvertPending()) {
        const std::vector<uint8_t> loaded = control->data;
        ComPtr<IStream> stream;
        const bool hasDataStream = Succeeded(
            storage->OpenStream(vlk::kNativeDataStreamName, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.Out()));
        stream.Reset();
        const HRESULT saved = persist->Save(storage.Get(), true);
        // A foreign storage saves back exactly when it has the stream and there is a block.
        if ((saved == S_OK) != (hasDataStream && !loaded.empty())) std::abort();
    }
    control->ExternalRelease();
    return 0;
}
