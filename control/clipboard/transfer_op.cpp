#include "control/clipboard/transfer_op.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items.h"
#include "control/clipboard/transfer_operations_csv.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/fileio/format_codes.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/plain_text_export.h"
#include "platform/storage/stream_room.h"

namespace vlk {

namespace {

constexpr uint8_t kLittleEndianMark[] = {0xFF, 0xFE};

[[nodiscard]] bool WriteAll(plat::IStream* data, std::span<const uint8_t> bytes) {
    uint32_t written = 0;
    const auto count = static_cast<uint32_t>(bytes.size());
    return bytes.size() <= UINT32_MAX && plat::Succeeded(data->Write(bytes.data(), count, &written)) && written == count;
}

// The link texts go as comma-separated values in their 8-bit form only.
bool IsCsvLinkText(const TransferWriteRequest& request) {
    return !request.unicode &&
           (request.formatCode == format_code::kLinkText1 || request.formatCode == format_code::kLinkText2);
}

// The link texts as comma-separated values: by paragraphs in records of the link item number
// of fields, or by blanks.
std::vector<uint8_t> LinkTextForm(const TransferWriteRequest& request, std::span<const uint8_t> text) {
    return request.formatCode == format_code::kLinkText1 ? ConvertParagraphsToCsv(text, request.linkItemNumber)
                                                         : ConvertBlanksToCsv(text);
}

}  // namespace

// The stretch a write takes: the selection's one range (a rectangle cannot be written as text),
// else the whole body, or the footnote text for its format (empty when the document has none).
int32_t CTransferOp::WriteSpanOf(const TransferWriteRequest& request, CTextStore*& store, int32_t& start,
                                 int32_t& end) {
    CDocTextStores* stores = editRoot_->GetTextStores();
    store = nullptr;
    start = 0;
    end = 0;
    if (request.selectionOnly) {
        const CRangeUnit* selected = editRoot_->EndSelectionForSave();
        if (selected == nullptr || selected->GetRangeType() == CRangeUnit::kTypeRectangle) {
            return engine_result::kNoSingleRange;
        }
        const CTransferRange range = RangeOf(*selected);
        if (stores == nullptr || !stores->FindStore(range.textId, store) || store == nullptr) {
            return engine_result::kOtherFailure;
        }
        const int32_t textEnd = store->GetCount() - 1;  // before the end-of-text unit
        const bool wholeText = range.type == CRangeUnit::kTypeWholeText;
        const bool toTextEnd = wholeText || range.type == CRangeUnit::kTypeToTextEnd;
        start = wholeText ? 0 : std::clamp(range.start, 0, textEnd);
        end = toTextEnd ? textEnd : std::clamp(range.end, start, textEnd);
        return engine_result::kOk;
    }
    const uint16_t id =
        request.formatCode == format_code::kFootnoteText ? CDocTextStores::kFootnoteStoreId : CDocTextStores::kBodyStoreId;
    // A document without footnote text writes an empty one; the save does not make the store.
    const bool found = stores != nullptr && stores->FindStore(id, store) && store != nullptr;
    if (!found) {
        store = nullptr;
        return id == CDocTextStores::kBodyStoreId ? engine_result::kOtherFailure : engine_result::kOk;
    }
    end = store->GetCount() - 1;
    return engine_result::kOk;
}

int32_t CTransferOp::WriteToData(const TransferWriteRequest& request) {
    if (editRoot_ == nullptr || request.data == nullptr) return engine_result::kOtherFailure;
    CTextStore* store = nullptr;
    int32_t start = 0;
    int32_t end = 0;
    if (const int32_t span = WriteSpanOf(request, store, start, end); span != engine_result::kOk) return span;
    return TransferCodeOf([&] {
        const std::u16string text = store != nullptr ? ShownText(*store, start, end) : std::u16string();
        // The text goes to the stream a piece at a time; a link text is held whole for its
        // comma-separated form.
        const bool linkText = IsCsvLinkText(request);
        std::vector<uint8_t> held;
        const auto put = [&](std::span<const uint8_t> bytes) {
            if (!linkText) return WriteAll(request.data, bytes);
            held.insert(held.end(), bytes.begin(), bytes.end());
            return true;
        };
        // The text takes about two bytes a unit in either form.
        if (!linkText) plat::ReserveStreamRoom(request.data, uint64_t{2} * text.size() + 2);
        if (request.unicode && !WriteAll(request.data, kLittleEndianMark)) return engine_result::kWriteFailed;
        if (!WritePlainText(text, request.unicode, put)) return engine_result::kWriteFailed;
        if (linkText && !WriteAll(request.data, LinkTextForm(request, held))) return engine_result::kWriteFailed;
        return engine_result::kOk;
    });
}

std::u16string CTransferOp::ShownText(CTextStore& store, int32_t start, int32_t end) {
    CTransferCopier copier(nullptr, nullptr, {.writing = false});
    copier.CopySpan(store, start, end, true);
    return copier.PlainText();
}

}  // namespace vlk
