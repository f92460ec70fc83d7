#include "control/convert/store_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kChunkUnits = 4096;

// Units that the store holds as text: tab, paragraph end, page break and every unit from 32 on
// except 0xFFFF, which stands for the end of the text.
bool IsStoreTextUnit(char16_t unit) { return unit >= 32 ? unit != 0xFFFF : unit == 9 || unit == 10 || unit == 12; }

}  // namespace

CTextStore* BodyTextStore(CDocTextStores* textStores) {
    CTextStore* body = nullptr;
    return textStores != nullptr && textStores->GetStore(CDocTextStores::kBodyStoreId, body) ? body : nullptr;
}

std::u16string StoreText(CTextStore& store) {
    const int32_t end = store.GetCount() - 1;
    std::u16string text;
    for (int32_t at = 0; at < end;) {
        const int32_t wanted = std::min(end - at, kChunkUnits);
        const size_t before = text.size();
        text.resize(before + static_cast<size_t>(wanted));
        const int32_t read = store.GetChars(at, wanted, text.data() + before);
        text.resize(before + static_cast<size_t>(std::max(read, 0)));
        if (read <= 0) break;
        at += read;
    }
    return text;
}

bool ReplaceStoreText(CTextStore& store, std::u16string_view read) {
    std::u16string text;
    text.reserve(read.size());
    std::copy_if(read.begin(), read.end(), std::back_inserter(text), IsStoreTextUnit);
    const int32_t oldUnits = store.GetCount() - 1;
    if (text.size() > static_cast<size_t>(CTextStore::kMaxCount - store.GetCount())) return false;
    const auto count = static_cast<int32_t>(text.size());
    if (count > 0 && store.InsertChars(0, count, text.data()) != count) return false;
    if (oldUnits > 0 && store.DeleteChars(count, oldUnits) != oldUnits) {
        if (count > 0) static_cast<void>(store.DeleteChars(0, count));  // back to the old text as far as it goes
        return false;
    }
    return true;
}

}  // namespace vlk
