// Reads arbitrary bytes as a document's "AbstractLevel" stream, as a level snapshot of the undo
// journal and as a level string of the older record format. What loads must save and load back
// to the same levels.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/search/abstract_level_table.h"
#include "platform/storage/memory_storage.h"

namespace {

constexpr char16_t kStreamName[] = u"AbstractLevel";
constexpr uint32_t kWriteMode = plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE;

std::vector<uint8_t> BytesOf(const vlk::CAbstractLevelTable& table) {
    std::vector<uint8_t> bytes;
    if (!table.BuildLevelBytes(bytes)) std::abort();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vlk::CAbstractLevelTable bytes(nullptr);
    static_cast<void>(bytes.StoreByteLevelString(std::string_view(reinterpret_cast<const char*>(data), size), 1));

    vlk::CAbstractLevelTable snapshot(nullptr);
    static_cast<void>(snapshot.RestoreLevelBytes(std::span<const uint8_t>(data, size)));

    plat::ComPtr<plat::IStorage> storage;
    if (plat::CreateMemoryStorage(storage.Out()) != plat::S_OK) std::abort();
    plat::ComPtr<plat::IStream> stream;
    if (storage->CreateStream(kStreamName, kWriteMode, stream.Out()) != plat::S_OK) std::abort();
    uint32_t written = 0;
    if (size > 0 && stream->Write(data, static_cast<uint32_t>(size), &written) != plat::S_OK) std::abort();
    stream.Reset();
    if (storage->OpenStream(kStreamName, plat::STGM_SHARE_EXCLUSIVE, stream.Out()) != plat::S_OK) std::abort();
    vlk::CAbstractLevelTable table(nullptr);
    if (table.LoadLevels(stream.Get()) != vlk::engine_result::kOk) return 0;

    vlk::CAbstractLevelTable again(nullptr);
    const std::vector<uint8_t> saved = BytesOf(table);
    if (!again.RestoreLevelBytes(saved) || BytesOf(again) != saved) std::abort();
    return 0;
}
