// The copy of a text range with its records and ruled-line objects into a segment stream, and
// its paste. The range goes through a temporary text of the document: the copy fills one and
// saves its text and position segments (the ruled-line objects of the range, made relative to
// it, travel in its position segment); the paste loads the segments into one, inserts its text
// and files its objects where the text went.
#include <new>
#include <vector>

#include "control/clipboard/transfer_op.h"
#include "control/clipboard/transfer_op_temp_text.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/editing/edit_public.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_transfer.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/segment_stream.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace {

// The transfer companion in a copy or paste mode while this lives; Finish ends the mode (which
// files a paste's pending objects), else the mode is dropped with whatever is pending.
class CObjectTransferMode {
public:
    CObjectTransferMode(CKeisenManager* objects, int32_t mode)
        : transfer_(objects != nullptr ? objects->GetTransfer() : nullptr) {
        if (transfer_ != nullptr) static_cast<void>(transfer_->SetMode(mode));  // always 1
    }
    ~CObjectTransferMode() {
        if (transfer_ != nullptr) static_cast<void>(transfer_->SetMode(CKeisenTransfer::kModeIdle));  // always 1
    }
    CObjectTransferMode(const CObjectTransferMode&) = delete;
    CObjectTransferMode& operator=(const CObjectTransferMode&) = delete;

    CKeisenTransfer* Transfer() const { return transfer_; }
    void Finish() {
        if (transfer_ != nullptr) static_cast<void>(transfer_->SetMode(CKeisenTransfer::kModeFinish));  // always 1
        transfer_ = nullptr;
    }

private:
    CKeisenTransfer* transfer_;
};

// The units [start, end) of one store inserted with their records at `at` of another, in one
// insertion. False when the units cannot be read or the target refuses them; a memory shortage
// raises std::bad_alloc.
[[nodiscard]] bool CopyUnitsWithRecords(CTextStore& from, int32_t start, int32_t end, CTextStore& to, int32_t at) {
    const int32_t count = end - start;
    if (count == 0) return true;
    std::vector<char16_t> units(static_cast<size_t>(count));
    std::vector<CTextAttrRecord> records(static_cast<size_t>(count));
    return from.GetCharsAndAttrs(start, count, units.data(), records.data()) == count &&
           to.InsertCharsWithAttrs(at, count, units.data(), records.data()) == count;
}

// The store of a text of the edit root's document; null when there is none.
CTextStore* FindTextOfRoot(CEditPublic* editRoot, uint16_t textId) {
    CDocTextStores* stores = editRoot != nullptr ? editRoot->GetTextStores() : nullptr;
    CTextStore* store = nullptr;
    return stores != nullptr && stores->FindStore(textId, store) ? store : nullptr;
}

}  // namespace

int32_t CTransferOp::CopyText(CKeisenManager* objects, uint16_t textId, int32_t start, int32_t end, plat::IStream* data) {
    CTextStore* source = FindTextOfRoot(editRoot_, textId);
    if (source == nullptr || data == nullptr) return engine_result::kOtherFailure;
    if (start < 0 || end < start || end > source->GetCount() - 1) return engine_result::kInvalidArgument;
    try {
        CTemporaryText copy(*editRoot_->GetTextStores());
        if (copy.Store() == nullptr || !CopyUnitsWithRecords(*source, start, end, *copy.Store(), 0)) {
            return engine_result::kNoMemory;
        }
        CObjectTransferMode mode(objects, CKeisenTransfer::kRangeChars | CKeisenTransfer::kModeCopy);
        if (mode.Transfer() != nullptr && start < end) {
            static_cast<void>(mode.Transfer()->TransferRange(textId, nullptr, start, end - 1, 0, 0, {}));  // always 1
            static_cast<void>(mode.Transfer()->RenumberPending(textId, copy.Id()));  // the count is not needed
        }
        CSegmentStream segments;
        if (!segments.Attach(data, false, CSegmentStream::kWriteMode)) return engine_result::kWriteFailed;
        const bool written = copy.Store()->SaveSegment(segments, kCopiedTextSegment) &&
                             copy.Store()->SavePositionEntries(segments, kCopiedPositionSegment, 0);
        const bool committed = segments.Detach(written);
        mode.Finish();
        return written && committed ? engine_result::kOk : engine_result::kWriteFailed;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

int32_t CTransferOp::PasteText(CKeisenManager* objects, uint16_t textId, int32_t position, plat::IStream* data) {
    CTextStore* target = FindTextOfRoot(editRoot_, textId);
    if (target == nullptr || data == nullptr) return engine_result::kOtherFailure;
    if (position < 0 || position > target->GetCount() - 1) return engine_result::kInvalidArgument;
    try {
        CSegmentStream segments;
        if (!segments.Attach(data, true, 0)) return engine_result::kBadData;
        CTemporaryText pasted(*editRoot_->GetTextStores());
        if (pasted.Store() == nullptr) return engine_result::kNoMemory;
        if (!pasted.Store()->LoadSegment(segments, kCopiedTextSegment)) return engine_result::kBadData;
        CObjectTransferMode mode(objects, CKeisenTransfer::kRangeChars | CKeisenTransfer::kModePaste);
        // The objects wait as pending records of the temporary text until the text is in place.
        if (!pasted.Store()->LoadPositionEntries(segments, kCopiedPositionSegment)) return engine_result::kBadData;
        if (!CopyUnitsWithRecords(*pasted.Store(), 0, pasted.Store()->GetCount() - 1, *target, position)) {
            return engine_result::kNoMemory;
        }
        if (mode.Transfer() != nullptr) {
            static_cast<void>(mode.Transfer()->RenumberPending(pasted.Id(), textId));  // the count is not needed
            static_cast<void>(mode.Transfer()->TransferRange(textId, nullptr, position, 0, 0, 0, {}));  // always 1
        }
        mode.Finish();
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

}  // namespace vlk
