#include "control/html/html_placeholder.h"

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr char16_t kItemStart = 0x1C;
constexpr char16_t kFieldItemType = 0;

}  // namespace

int32_t InsertPlaceholderItem(CTextStore& store, int32_t pos, const HtmlPlaceholderData& data) {
    const uint32_t values[3] = {static_cast<uint32_t>(data.kind), static_cast<uint32_t>(data.key), data.entry};
    char16_t units[kHtmlPlaceholderDataUnits];
    for (int i = 0; i < 3; ++i) {
        units[2 * i] = plat::LowHalf(values[i]);
        units[2 * i + 1] = plat::HighHalf(values[i]);
    }
    CTextFieldAccess fields(&store, nullptr);
    return fields.InsertFieldItem(pos, kHtmlPlaceholderKind, kHtmlPlaceholderFlags, 0, units,
                                  kHtmlPlaceholderDataUnits, nullptr);
}

bool ReadPlaceholderItem(CTextStore& store, int32_t pos, HtmlPlaceholderData& data) {
    char16_t units[kHtmlPlaceholderLength];
    if (store.GetChars(pos, kHtmlPlaceholderLength, units) != kHtmlPlaceholderLength) return false;
    constexpr int kDataStart = 8;
    if (units[0] != kItemStart || units[1] != kFieldItemType ||
        plat::JoinHalves(units[2], units[3]) != static_cast<uint32_t>(kHtmlPlaceholderLength) ||
        units[4] != kHtmlPlaceholderKind) {
        return false;
    }
    data.kind = static_cast<int32_t>(plat::JoinHalves(units[kDataStart], units[kDataStart + 1]));
    data.key = static_cast<int32_t>(plat::JoinHalves(units[kDataStart + 2], units[kDataStart + 3]));
    data.entry = plat::JoinHalves(units[kDataStart + 4], units[kDataStart + 5]);
    return true;
}

bool FindPlaceholderItem(CTextStore& store, int32_t& pos, HtmlPlaceholderData& data) {
    CTextFieldAccess fields(&store, nullptr);
    for (int32_t at = pos; fields.NextFieldAt(at, -1) != 0;) {
        if (ReadPlaceholderItem(store, at, data)) {
            pos = at;
            return true;
        }
        // Past the field item, so its data never reads as an item start.
        const int32_t length = fields.GetFieldInt(at);
        at += length > 0 ? length : 1;
    }
    return false;
}

}  // namespace vlk
