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

// The stretches a write takes: the selection's ranges in list order (a rectangle cannot be
// written as text, and ranges that overlap would write a text twice), else the whole body, or
// the footnote text for its format (none when the document has none).
int32_t CTransferOp::WriteSpansOf(const TransferWriteRequest& request, std::vector<TextSpan>& spans) {
    CDocTextStores* stores = editRoot_->GetTextStores();
    spans.clear();
    if (request.selectionOnly) {
        const std::vector<const CRangeUnit*> selected = editRoot_->EndSelectionForSave();
        if (selected.empty()) return engine_result::kNoSingleRange;
        for (const CRangeUnit* unit : selected) {
            if (unit->GetRangeType() == CRangeUnit::kTypeRectangle) return engine_result::kNoSingleRange;
            const CTransferRange range = RangeOf(*unit);
            CTextStore* store = nullptr;
            if (stores == nullptr || !stores->FindStore(range.textId, store) || store == nullptr) {
                return engine_result::kOtherFailure;
            }
            const int32_t textEnd = store->GetCount() - 1;  // before the end-of-text unit
            const bool wholeText = range.type == CRangeUnit::kTypeWholeText;
            const bool toTextEnd = wholeText || range.type == CRangeUnit::kTypeToTextEnd;
            const int32_t start = wholeText ? 0 : std::clamp(range.start, 0, textEnd);
            spans.push_back({store, start, toTextEnd ? textEnd : std::clamp(range.end, start, textEnd)});
        }
        std::vector<TextSpan> ordered = spans;
        std::sort(ordered.begin(), ordered.end(), [](const TextSpan& a, const TextSpan& b) {
            return a.store != b.store ? std::less<>()(a.store, b.store) : a.start < b.start;
        });
        for (size_t i = 1; i < ordered.size(); ++i) {
            if (ordered[i].store == ordered[i - 1].store && ordered[i].start < ordered[i - 1].end) {
                return engine_result::kNoSingleRange;
            }
        }
        return engine_result::kOk;
    }
    const uint16_t id =
        request.formatCode == format_code::kFootnoteText ? CDocTextStores::kFootnoteStoreId : CDocTextStores::kBodyStoreId;
    // A document without footnote text writes an empty one; the save does not make the store.
    CTextStore* store = nullptr;
    const bool found = stores != nullptr && stores->FindStore(id, store) && store != nullptr;
    if (!found) return id == CDocTextStores::kBodyStoreId ? engine_result::kOtherFailure : engine_result::kOk;
    spans.push_back({store, 0, store->GetCount() - 1});
    return engine_result::kOk;
}

int32_t CTransferOp::WriteToData(const TransferWriteRequest& request) {
    if (editRoot_ == nullptr || request.data == nullptr) return engine_result::kOtherFailure;
    std::vector<TextSpan> spans;
    if (const int32_t found = WriteSpansOf(request, spans); found != engine_result::kOk) return found;
    return TransferCodeOf([&] {
        const std::u16string text = ShownText(spans);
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
    const TextSpan span{&store, start, end};
    return ShownText(std::span<const TextSpan>(&span, 1));
}

std::u16string CTransferOp::ShownText(std::span<const TextSpan> spans) {
    CTransferCopier copier(nullptr, nullptr, {.writing = false});
    for (size_t i = 0; i < spans.size(); ++i) {
        copier.CopySpan(*spans[i].store, spans[i].start, spans[i].end, true);
        if (i + 1 < spans.size()) copier.EndPlainTextLine();
    }
    return copier.PlainText();
}

}  // namespace vlk
