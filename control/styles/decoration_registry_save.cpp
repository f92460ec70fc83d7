// A decoration written to the registry in the form LoadDecorationFromRegistry reads.
#include <new>
#include <vector>

#include "control/styles/decoration_registry.h"
#include "control/styles/decoration_text.h"
#include "control/styles/profile_values.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {
namespace {

// The kind of the scratch store the text is written into.
constexpr int32_t kScratchStoreKind = 7;
constexpr size_t kSavedInfoSize = 14;

// The store's text before its end-of-text unit as little-endian bytes; false when it is longer
// than a kept decoration may be or cannot be read.
[[nodiscard]] bool StoreTextBytes(CTextStore& store, std::vector<uint8_t>& out) {
    const int32_t n = store.GetCount() - 1;
    if (n < 0 || n > kMaxDecorationTextUnits) return false;
    std::vector<char16_t> units(static_cast<size_t>(n));
    if (n > 0 && store.GetChars(0, n, units.data()) != n) return false;
    out.assign(2 * units.size(), 0);
    for (size_t i = 0; i < units.size(); ++i) plat::StoreLittle(out.data() + 2 * i, static_cast<uint16_t>(units[i]));
    return true;
}

}  // namespace

int32_t SaveDecorationToRegistry(std::u16string_view path, CDecorationText& text, const CHeaderFooterRecord& record,
                                 const CDecoCharFormat& format, CDocTextStores& stores) {
    uint16_t scratchId = 0;
    CTextStore* scratch = nullptr;
    if (!stores.CreateStore(kScratchStoreKind, scratchId, scratch)) return 0;
    bool saved = false;
    try {
        std::vector<uint8_t> textBytes;
        if (text.Apply(*scratch, format) && StoreTextBytes(*scratch, textBytes)) {
            std::vector<uint8_t> info(kSavedInfoSize, 0);
            plat::StoreLittle(info.data(), static_cast<uint32_t>(textBytes.size()));
            plat::StoreLittle(info.data() + 4, static_cast<uint32_t>(record.Margin));
            plat::StoreLittle(info.data() + 8, static_cast<uint32_t>(record.DecoValue16));
            info[12] = record.Visible;
            info[13] = text.Alignment();
            saved = (textBytes.empty() || WriteUserBytes(path, u"HFText", std::move(textBytes))) &&
                    WriteUserBytes(path, u"HFInfo", std::move(info));
        }
    } catch (const std::bad_alloc&) {
        saved = false;
    }
    // the scratch store holds nothing anyone needs; a failed delete leaves only an unused store
    static_cast<void>(stores.DeleteStore(scratchId));
    return saved ? 1 : 0;
}

}  // namespace vlk
