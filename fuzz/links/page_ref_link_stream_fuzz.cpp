// Reads arbitrary bytes as a document's "PageReferenceLink" stream, as a pasted copy of it and
// as the body of the page-reference settings record. What loads must write back bytes that load
// to the same links.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/links/page_ref_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    vlk::CPageRefManager manager;
    if (manager.Init(nullptr) != 1) std::abort();
    if (manager.LoadLinkBytes(bytes) == 1) {
        const std::vector<uint8_t> saved = manager.LinkBytes(false);
        vlk::CPageRefManager again;
        if (again.Init(nullptr) != 1 || again.LoadLinkBytes(saved) != 1 || again.LinkBytes(false) != saved) std::abort();
    }
    vlk::CPageRefManager pasted;
    if (pasted.Init(nullptr) != 1) std::abort();
    if (pasted.ReadPastedBytes(bytes) == 1) {
        for (uint16_t id = 0; id < 4; ++id) {
            static_cast<void>(pasted.ResolvePasted(id, vlk::CPageRefManager::kAnchorKind, vlk::CPageRefManager::kPasteBody, 0));
        }
    }
    if (pasted.LoadSettingsRecord(bytes, 3) == 1) {
        vlk::CPageRefManager again;
        if (again.Init(nullptr) != 1 || again.LoadSettingsRecord(pasted.SettingsRecordBody(), 8) != 1) std::abort();
        if (again.GetFormat() != pasted.GetFormat()) std::abort();
    }
    return 0;
}
