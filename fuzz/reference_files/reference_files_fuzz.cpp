// Reads arbitrary bytes as the document's "ReferenceFiles" stream. Whatever loads must save
// again and read back to the same data file, calc option and index file.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/reference_files_stream.h"
#include "control/links/merge_item_list.h"
#include "control/links/page_index_manager.h"
#include "platform/storage/memory_storage.h"

namespace {

using namespace vlk;

constexpr uint32_t kCreateMode = plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE;
const CDocElementInfo kInfo{};

class Tables final : public IReferenceFileTables {
public:
    CMergeItemList* MergeItems() override {
        if (merge == nullptr) merge = CMergeItemList::CreateMergeItemList(nullptr);
        return merge.get();
    }
    CPageIndexManager* PageIndex() override {
        if (index == nullptr) {
            index = std::make_unique<CPageIndexManager>();
            if (index->Init(nullptr) != 1) std::abort();
        }
        return index.get();
    }
    // What the merge list keeps (a list not made keeps nothing).
    struct MergeState {
        std::u16string path;
        int32_t kind = 0;
        std::vector<uint8_t> calcOption;
        bool operator==(const MergeState&) const = default;
    };
    MergeState Merge() const {
        if (merge == nullptr) return {};
        return {merge->GetSourcePath(), merge->GetSourceKind(), merge->CalcOptionRecord()};
    }
    bool SameAs(const Tables& other) const {
        return Merge() == other.Merge() &&
               (index == nullptr || other.index == nullptr || index->FileName() == other.index->FileName());
    }

    std::unique_ptr<CMergeItemList> merge;
    std::unique_ptr<CPageIndexManager> index;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStorage> source;
    plat::ComPtr<plat::IStream> stream;
    uint32_t written = 0;
    if (plat::Failed(plat::CreateMemoryStorage(source.Out())) ||
        plat::Failed(source->CreateStream(u"ReferenceFiles", kCreateMode, stream.Out())) ||
        plat::Failed(stream->Write(data, static_cast<uint32_t>(size), &written))) {
        std::abort();
    }
    stream.Reset();
    Tables loaded;
    if (LoadReferenceFiles(loaded, source.Get()) != engine_result::kOk) return 0;
    plat::ComPtr<plat::IStorage> saved;
    if (plat::Failed(plat::CreateMemoryStorage(saved.Out()))) std::abort();
    // An index file is written only when it can be opened now, so it may be left out.
    if (SaveReferenceFiles(loaded.merge.get(), loaded.index.get(), kInfo, saved.Get()) != engine_result::kOk) {
        __builtin_trap();
    }
    Tables back;
    if (LoadReferenceFiles(back, saved.Get()) != engine_result::kOk || !loaded.SameAs(back)) __builtin_trap();
    return 0;
}
