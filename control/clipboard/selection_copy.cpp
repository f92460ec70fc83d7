#include "control/clipboard/selection_copy.h"

#include <algorithm>
#include <array>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "control/clipboard/clipboard_source.h"
#include "control/clipboard/transfer_content.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_item_codes.h"
#include "platform/base/exceptions.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace {

constexpr int32_t kSpanChunkUnits = 4096;
constexpr char16_t kSpanSeparator = u'\n';
constexpr int32_t kCharacterRange = 0;

// Appends the units of a stretch, in-text items left out. An item that the chunk cuts is read
// again at the start of the next chunk, so that no item is split.
void AppendShownSpan(CTextStore& store, int32_t start, int32_t end, plat::RecordArray& units) {
    std::array<char16_t, kSpanChunkUnits> chunk{};
    for (int32_t at = start; at < end;) {
        const int32_t wanted = std::min<int32_t>(end - at, kSpanChunkUnits);
        const int32_t read = store.GetChars(at, wanted, chunk.data());
        if (read <= 0) return;
        const std::u16string_view view(chunk.data(), static_cast<size_t>(read));
        // Wide, so that a stored item length near the largest int32_t cannot overflow.
        int64_t i = 0;
        while (i < read) {
            int32_t length = 1;
            const int32_t type = ParseItemCode(view.substr(static_cast<size_t>(i)), length);
            if (type < 0) {
                if (units.Append(&chunk[static_cast<size_t>(i)], 1) != 1) throw plat::CMemoryException();
                ++i;
                continue;
            }
            // An item running past what was read: read again from it, unless it is the whole chunk.
            if (i + length > read && read == kSpanChunkUnits && i > 0) break;
            i += length;
        }
        at = static_cast<int32_t>(std::min<int64_t>(at + i, end));
    }
}

}  // namespace

int32_t CopySpansToClipboard(CDocTextStores& stores, std::span<const CTextSpan> spans, plat::win::WindowHandle owner) {
    std::u16string text;
    try {
        plat::RecordArray units(2);
        bool any = false;
        for (const CTextSpan& span : spans) {
            CTextStore* store = nullptr;
            if (!stores.FindStore(span.textId, store) || store == nullptr) return engine_result::kOtherFailure;
            const int32_t last = std::max(store->GetCount() - 1, 0);  // before the end-of-text unit
            const int32_t start = std::clamp(span.start, 0, last);
            const int32_t end = std::clamp(span.end, start, last);
            if (start == end) continue;
            if (any && units.Append(&kSpanSeparator, 1) != 1) throw plat::CMemoryException();
            AppendShownSpan(*store, start, end, units);
            any = true;
        }
        if (!any) return 0;
        text.resize(units.Count());
        if (units.Read(0, text.data(), units.Count()) != units.Count()) throw plat::CMemoryException();
    } catch (const plat::CMemoryException&) {
        return engine_result::kNoMemory;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    CCollectedTransfer content(kCharacterRange, std::move(text), nullptr, 0);
    return PutContentOnClipboard(content, owner);
}

}  // namespace vlk
