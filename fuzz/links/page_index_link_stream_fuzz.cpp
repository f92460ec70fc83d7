// Reads arbitrary bytes as a document's "PageIndexLink" stream (then sorts what loaded) and as
// index text. What loads must write back bytes that load to the same entries.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/links/page_index_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    vlk::CPageIndexManager manager;
    if (manager.Init(nullptr) != 1) std::abort();
    if (manager.LoadLinkBytes(bytes) == 1) {
        const std::vector<uint8_t> saved = manager.LinkBytes(false);
        vlk::CPageIndexManager again;
        if (again.Init(nullptr) != 1 || again.LoadLinkBytes(saved) != 1 || again.LinkBytes(false) != saved) std::abort();
        const int32_t count = manager.Count(vlk::CPageIndexManager::kDocumentList);
        manager.Sort();
        if (manager.Count(vlk::CPageIndexManager::kDocumentList) != count) std::abort();
        static_cast<void>(manager.IndexText());
    }
    vlk::CPageIndexManager imported;
    if (imported.Init(nullptr) != 1) std::abort();
    static_cast<void>(imported.ReadIndexText(bytes));
    return 0;
}
