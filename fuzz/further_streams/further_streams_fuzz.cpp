// Reads arbitrary bytes as one of the document's further streams (the first byte chooses: HTML
// settings, merge-data name or side notes). Whatever a reader accepts must write again and read
// back the same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/html_settings_stream.h"
#include "control/document/merge_data_name_stream.h"
#include "control/document/side_note_stream.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
const CDocElementInfo kInfo{};

plat::ComPtr<plat::IStorage> StorageWith(const char16_t* name, std::span<const uint8_t> bytes) {
    plat::ComPtr<plat::IStorage> storage;
    plat::ComPtr<plat::IStream> stream;
    uint32_t written = 0;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out())) ||
        plat::Failed(storage->CreateStream(name, kCreateMode, stream.Out())) ||
        plat::Failed(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written))) {
        std::abort();
    }
    return storage;
}

// Loads the stream; when it loads, saves it into a fresh storage and checks that it reads back
// the same.
template <class Value, class Load, class Save>
void RoundTrip(const char16_t* name, std::span<const uint8_t> bytes, Load load, Save save) {
    plat::ComPtr<plat::IStorage> source = StorageWith(name, bytes);
    Value value{};
    if (load(value, source.Get()) != engine_result::kOk) return;
    plat::ComPtr<plat::IStorage> saved;
    if (plat::Failed(plat::CreateMemoryStorage(saved.Out()))) std::abort();
    if (save(value, kInfo, saved.Get()) != engine_result::kOk) __builtin_trap();
    Value back{};
    if (load(back, saved.Get()) != engine_result::kOk || !(back == value)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            RoundTrip<CHtmlSettings>(u"HtmlAdditionalData", bytes, LoadHtmlSettings, SaveHtmlSettings);
            break;
        case 1:
            RoundTrip<std::optional<CMergeDataNameBlock>>(u"MergeDataName", bytes, LoadMergeDataName, SaveMergeDataName);
            break;
        default:
            RoundTrip<CSideDataStore>(u"Redozo-Sidenote", bytes, LoadSideNotes, SaveSideNotes);
            break;
    }
    return 0;
}
