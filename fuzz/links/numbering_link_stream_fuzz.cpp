// Reads arbitrary bytes as a document's "NumberingLink" (first byte even) or
// "NumberingReferenceLink" (odd) stream. What loads must save and load back to as many records.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/links/numbering_settings.h"
#include "platform/storage/memory_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The low bit picks the stream kind for the whole run: load, save, reopen and count must all
    // follow the same choice.
    const bool references = (data[0] & 1) != 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    vlk::CNumberingSettings numbering;
    if (numbering.Init(nullptr) != 1) std::abort();
    const int32_t loaded = references ? numbering.LoadReferenceBytes(bytes) : numbering.LoadLinkBytes(bytes);
    if (loaded != vlk::engine_result::kOk) return 0;
    // The walk follows the stored next ids and stops only at a negative one. It has no step limit,
    // so a loaded chain that ran in a circle would show up as a hang.
    for (int16_t id = numbering.GetFirst(); id >= 0;) {
        // A result of -1 is accepted; anything lower aborts.
        if (numbering.ComputeNumber(id) < -1) std::abort();
        vlk::NumberingLink link;
        if (numbering.ReadLink(id, link) != 1) std::abort();
        id = link.next;
    }
    // Validation runs before the save and the count, so the reloaded table is measured against the
    // validated one.
    numbering.ValidateReferences();

    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) std::abort();
    const int32_t saved = references ? numbering.SaveReferences(storage.Get()) : numbering.SaveLinks(storage.Get());
    if (saved != vlk::engine_result::kOk) std::abort();
    const int16_t count = references ? numbering.GetReferenceCount() : numbering.GetCount();
    // With no records there is nothing to read back, so the stream is not required to exist.
    if (count == 0) return 0;
    vlk::CNumberingSettings again;
    if (again.Init(nullptr) != 1) std::abort();
    plat::ComPtr<plat::IStream> stream;
    const char* name = references ? vlk::CNumberingSettings::kReferenceStreamName : vlk::CNumberingSettings::kLinkStreamName;
    if (plat::Failed(vlk::OpenStorageStream(storage.Get(), name, plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, stream.Out()))) {
        std::abort();
    }
    const int32_t reloaded = references ? again.LoadReferences(stream.Get()) : again.LoadLinks(stream.Get());
    if (reloaded != vlk::engine_result::kOk) std::abort();
    // Only the number of records is compared, not their contents.
    if ((references ? again.GetReferenceCount() : again.GetCount()) != count) std::abort();
    return 0;
}
