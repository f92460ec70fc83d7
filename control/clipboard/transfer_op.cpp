#include "control/clipboard/transfer_op.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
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
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

constexpr uint32_t kChunkUnits = 4096;
constexpr uint8_t kLittleEndianMark[] = {0xFF, 0xFE};

// Units into an array of units.
void AppendUnits(std::u16string_view text, plat::RecordArray& units) {
    if (units.Append(text.data(), static_cast<uint32_t>(text.size())) != text.size()) throw plat::CMemoryException();
}

[[nodiscard]] bool WriteAll(plat::IStream* data, const uint8_t* bytes, uint32_t count) {
    uint32_t written = 0;
    return plat::Succeeded(data->Write(bytes, count, &written)) && written == count;
}

// The elements of an array written as bytes: single bytes as they are, units little-endian.
[[nodiscard]] bool WriteArray(plat::IStream* data, const plat::RecordArray& array) {
    std::vector<uint8_t> bytes;
    std::array<char16_t, kChunkUnits> units{};
    const bool wide = array.ElementSize() == 2;
    for (uint32_t at = 0; at < array.Count();) {
        const uint32_t wanted = std::min<uint32_t>(array.Count() - at, kChunkUnits);
        bytes.resize(wide ? wanted * 2 : wanted);
        if (wide) {
            const uint32_t read = array.Read(at, units.data(), wanted);
            plat::StoreInts<plat::ByteOrder::kLittle>(bytes.data(), std::span<const char16_t>(units.data(), read));
        } else if (array.Read(at, bytes.data(), wanted) != wanted) {
            return false;
        }
        if (!WriteAll(data, bytes.data(), static_cast<uint32_t>(bytes.size()))) return false;
        at += wanted;
    }
    return true;
}

// The link texts as comma-separated values: by paragraphs in records of the link item number
// of fields, or by blanks; other texts as they are.
const plat::RecordArray& LinkTextForm(const TransferWriteRequest& request, plat::RecordArray& bytes) {
    if (request.formatCode != format_code::kLinkText1 && request.formatCode != format_code::kLinkText2) return bytes;
    std::vector<uint8_t> text(bytes.Count());
    if (bytes.Read(0, text.data(), bytes.Count()) != bytes.Count()) throw plat::CMemoryException();
    const std::vector<uint8_t> csv = request.formatCode == format_code::kLinkText1
                                         ? ConvertParagraphsToCsv(text, request.linkItemNumber)
                                         : ConvertBlanksToCsv(text);
    bytes.Clear();
    if (bytes.Append(csv.data(), static_cast<uint32_t>(csv.size())) != csv.size()) throw plat::CMemoryException();
    return bytes;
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
        plat::RecordArray units(2);
        if (store != nullptr) AppendUnits(ShownText(*store, start, end), units);
        if (request.unicode) {
            plat::RecordArray lines(2);
            static_cast<void>(CopyUnitsAsCrLfText(&units, &lines));  // the array holds the count
            if (!WriteAll(request.data, kLittleEndianMark, sizeof kLittleEndianMark) ||
                !WriteArray(request.data, lines)) {
                return engine_result::kWriteFailed;
            }
        } else {
            plat::RecordArray bytes(1);
            static_cast<void>(ExportPlainText(&units, &bytes));  // the array holds the count
            if (!WriteArray(request.data, LinkTextForm(request, bytes))) return engine_result::kWriteFailed;
        }
        return engine_result::kOk;
    });
}

std::u16string CTransferOp::ShownText(CTextStore& store, int32_t start, int32_t end) {
    CTransferCopier copier(nullptr, nullptr, {.writing = false});
    copier.CopySpan(store, start, end, true);
    return copier.PlainText();
}

}  // namespace vlk
