/*
 * Reads the user's default page decorations from the registry into the layout's records 1 to 8 and
 * their stores. The common settings come first; without them nothing else is read. One character
 * format is then built from the layout and shared by the areas. A loaded area gets its placement
 * and its text, which goes in without attributes and is therefore reformatted afterwards.
 */
#include "control/styles/decoration_registry.h"

#include <optional>
#include <string>
#include <vector>

#include "control/convert/decoration_separators.h"
#include "control/styles/decoration_char_format.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/profile_values.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr size_t kInfoSize = 14;
constexpr size_t kCommonInfoSize = 3;
constexpr int32_t kKeepValue = -1;
constexpr uint8_t kLastAlignment = 2;

// The sub-keys of the decoration areas 1..8, in area order.
constexpr std::u16string_view kAreaKeys[] = {u"\\OddTop",    u"\\EvenTop",    u"\\OddRight", u"\\EvenRight",
                                             u"\\OddBottom", u"\\EvenBottom", u"\\OddLeft",  u"\\EvenLeft"};

// The units of a kept text of byteLength bytes; none when the length or the value is damaged.
std::optional<std::u16string> ReadDecorationText(std::u16string_view path, uint32_t byteLength) {
    // Checked before the read, so the buffer below never exceeds 0x8000 units.
    if (byteLength % 2 != 0 || byteLength / 2 > static_cast<uint32_t>(kMaxDecorationTextUnits)) return std::nullopt;
    const auto bytes = ReadUserBytes(path, u"HFText", byteLength);
    if (!bytes) return std::nullopt;
    std::u16string text(byteLength / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(plat::LoadLittle<uint16_t>(bytes->data() + 2 * i));
        if (text[i] == item_unit::kEndOfText) return std::nullopt;
    }
    return text;
}

}  // namespace

int32_t LoadDecorationFromRegistry(std::u16string_view path, CHeaderFooterRecord& record, CTextStore& store) {
    const auto info = ReadUserBytes(path, u"HFInfo", kInfoSize);
    if (!info) return 1;
    const uint8_t* bytes = info->data();
    const uint32_t byteLength = plat::LoadLittle<uint32_t>(bytes);
    const auto margin = static_cast<int32_t>(plat::LoadLittle<uint32_t>(bytes + 4));
    const auto extra = static_cast<int32_t>(plat::LoadLittle<uint32_t>(bytes + 8));
    // The record changes before the text has been checked, so a result of 0 can leave it with the
    // new margin, visibility and alignment.
    if (margin > kKeepValue) record.Margin = margin;
    if (extra > kKeepValue) record.DecoValue16 = extra;
    record.Visible = bytes[12];
    record.Format.AreaFlag44 = bytes[13] <= kLastAlignment ? bytes[13] : kUnknownAlignment;
    // Saving writes no HFText for an empty text, so an older value may still be there; the length
    // of 0 keeps it from being read.
    if (byteLength == 0) return 1;
    const std::optional<std::u16string> text = ReadDecorationText(path, byteLength);
    if (!text) return 0;
    const auto n = static_cast<int32_t>(text->size());
    return store.InsertChars(0, n, text->data()) == n ? 1 : 0;
}

int32_t LoadDefaultPageDecorations(CDocTextStores& stores, CFontTable& fonts, CDocPageLayout& layout,
                                   uint8_t& marginUnit, bool& done) {
    const auto common = ReadUserBytes(kPageDecorationKey, u"CommonInfo", kCommonInfoSize);
    if (!common) return 1;
    const bool separatePages = (*common)[0] != 0;
    const uint8_t mirrorMode = (*common)[1];
    marginUnit = (*common)[2];

    const CDecoCharFormat format = MakeDecorationCharFormat(fonts, layout);
    for (int32_t area = CHeaderFooterRecord::kOddTop; area < CHeaderFooterRecord::kAreaCount; ++area) {
        CHeaderFooterRecord& record = layout.HeaderFooter[static_cast<size_t>(area)];
        // Both flags are set even for even-page areas that are not loaded below.
        record.Format.DecoFlag21 = mirrorMode;
        record.Format.DecoFlag22 = separatePages ? 1 : 0;
        CTextStore* store = FindDecorationStore(stores, record.StoreId);
        if (store == nullptr) {
            record.StoreId = CHeaderFooterRecord::kNoStore;
            return 0;
        }
        // Areas alternate from 1: 1 is the odd top, 2 the even top. Without separate pages only
        // the odd-page ones are loaded.
        const bool oddPageArea = area % 2 == 1;
        if (separatePages || oddPageArea) {
            std::u16string path(kPageDecorationKey);
            path += kAreaKeys[area - CHeaderFooterRecord::kOddTop];
            if (LoadDecorationFromRegistry(path, record, *store) == 0) return 0;
            if (DecorationStoreHoldsText(stores, record.StoreId) &&
                !ReformatDecorationStore(*store, store->GetCount() - 1, format)) {
                return 0;
            }
        }
        // A nonzero visible byte is normalized to the page mode, whatever its value: a 3 kept for
        // the odd top becomes 1 when pages are shared and 2 when they are separate. 0 stays 0.
        if (record.Visible != 0) record.Visible = !separatePages ? 1 : oddPageArea ? 2 : 3;
    }
    done = true;
    return 1;
}

}  // namespace vlk
