// Reads arbitrary bytes as a document's "Font" stream, loading and merging them into font
// tables. Every merged id must name a font of the table; what loads must save and load back
// to as many fonts.
#include <cstdint>
#include <cstdlib>

#include "control/styles/font_default_records.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_table.h"
#include "platform/storage/memory_storage.h"
#include "platform/text/font_fixed_service.h"

namespace {

// The fixed-metrics faces keep runs independent of the machine's fonts.
void UseFixedFontsForFontStreamFuzz() {
    static plat::FixedFontService service;
    static const bool installed = [] {
        plat::InstallFontService(&service);
        vlk::LoadDefaultFontDescriptions();
        return true;
    }();
    (void)installed;
}

plat::ComPtr<plat::IStorage> StorageWithFontStream(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::CreateMemoryStorage(storage.Out()) != plat::S_OK) std::abort();
    plat::ComPtr<plat::IStream> stream;
    if (storage->CreateStream(u"Font", plat::STGM_CREATE | plat::STGM_WRITE | plat::STGM_SHARE_EXCLUSIVE,
                              stream.Out()) != plat::S_OK) {
        std::abort();
    }
    uint32_t written = 0;
    if (size > 0 && stream->Write(data, static_cast<uint32_t>(size), &written) != plat::S_OK) std::abort();
    return storage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseFixedFontsForFontStreamFuzz();
    plat::ComPtr<plat::IStorage> storage = StorageWithFontStream(data, size);

    vlk::CFontTable merged(nullptr);
    vlk::CIdRemapTable remap;
    static_cast<void>(merged.MergeFrom(storage.Get(), remap));  // only a crash or a leak is a finding
    for (const vlk::CIdRemapTable::Pair& pair : remap.Pairs()) {
        if (merged.GetEntry(static_cast<int16_t>(pair.newId)) == nullptr) std::abort();
    }

    vlk::CFontTable table(nullptr);
    if (table.Load(storage.Get()) != 1) return 0;
    table.MarkAllUsed();
    if (table.Save(storage.Get()) != 1) std::abort();
    vlk::CFontTable reloaded(nullptr);
    if (reloaded.Load(storage.Get()) != 1 || reloaded.GetCount() != table.GetCount()) std::abort();
    return 0;
}
