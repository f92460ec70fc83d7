// Reads arbitrary bytes as a document's "FootnoteLink" stream. What loads must save and load
// back to the same footnotes, numbered the same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/links/footnote_manager.h"
#include "platform/storage/memory_storage.h"

namespace {

// The numbers once the chain has settled: a loaded unnumbered footnote keeps the number stored
// with it until the first renumbering of the chain.
std::vector<int16_t> Numbers(vlk::CFootnoteManager& footnotes) {
    std::vector<int16_t> numbers;
    for (int pass = 0; pass < 2; ++pass) {
        numbers.clear();
        for (int16_t id = footnotes.GetFirst(); id >= 0 && numbers.size() <= 40000; id = footnotes.GetNext(id)) {
            numbers.push_back(footnotes.ComputeNumber(id));
        }
    }
    return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vlk::CFootnoteManager footnotes;
    if (footnotes.Init(nullptr) != 1) std::abort();
    if (footnotes.LoadLinkBytes(std::span<const uint8_t>(data, size)) != vlk::engine_result::kOk) {
        if (footnotes.GetCount() != 0) std::abort();  // nothing is kept of a refused stream
        return 0;
    }
    const std::vector<int16_t> numbers = Numbers(footnotes);
    if (numbers.size() != static_cast<size_t>(footnotes.GetCount())) std::abort();

    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) std::abort();
    if (footnotes.SaveLinks(storage.Get()) != vlk::engine_result::kOk) std::abort();
    vlk::CFootnoteManager again;
    if (again.Init(nullptr) != 1) std::abort();
    plat::ComPtr<plat::IStream> stream;
    if (footnotes.GetCount() > 0) {
        if (plat::Failed(vlk::OpenStorageStream(storage.Get(), "FootnoteLink", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE,
                                                stream.Out())) ||
            again.LoadLinks(stream.Get()) != vlk::engine_result::kOk) {
            std::abort();
        }
    }
    if (Numbers(again) != numbers) std::abort();
    return 0;
}
