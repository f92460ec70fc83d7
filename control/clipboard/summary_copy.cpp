// IEdit xvlCopySummarizeContents as the transfer layer carries it out: the sentences that the
// document's summary selected, copied into a storage of their own.

#include <vector>

#include "control/clipboard/clipboard_commands.h"
#include "control/clipboard/transfer_content.h"
#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_result.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_public.h"
#include "control/search/summary_interface.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

namespace {

constexpr int32_t kNothingToCopy = 0x010125EA;
// CollectResultRanges: the selected results, one range a sentence.
constexpr int32_t kSelectedResults = 2;

}  // namespace

int32_t CClipboardCommands::CopySummaryContents(CEditPublic& edit, plat::ComPtr<plat::IStorage>& storage) {
    CSmIFace* summary = edit.HasControl() ? FindSmIFace(&edit.GetControl()) : nullptr;
    std::vector<CSmIFace::SummaryRange> selected;
    // A summary that shows every sentence has nothing to pick out.
    if (summary == nullptr || summary->CollectResultRanges(selected, kSelectedResults) != 0 ||
        summary->TestStatus(kSummaryThirdHighlight) || selected.empty()) {
        return kNothingToCopy;
    }
    std::vector<CTransferRange> sentences;
    sentences.reserve(selected.size());
    for (const CSmIFace::SummaryRange& range : selected) {
        sentences.push_back({0, CDocTextStores::kBodyStoreId, range.first, range.end});
    }
    CTransferContent content;
    if (CTransferOp(&edit).CopySummaryContents(sentences, content) != transfer_code::kOk ||
        plat::Failed(plat::OpenMemoryStorage(content.document, plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                             storage.Out()))) {
        storage = nullptr;
        return kTransferGeneralFailure;
    }
    return 0;
}

}  // namespace vlk
