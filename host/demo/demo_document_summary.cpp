/*
 * Condenses a document into plain values that compare with ==, so that the states before a save
 * and after a load can be checked against each other without keeping both documents. Text and
 * attributes go into one checksum, while marks, fonts and style names are kept as lists, where a
 * difference can be seen item by item.
 */
#include "host/demo/demo_document_summary.h"

#include <array>

#include "control/document/document_model.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"
#include "host/demo/demo_document.h"
#include "platform/util/byte_order.h"

namespace khost::demo {

namespace {

// The published 64-bit starting value and prime of FNV-1a. The products overflow by design:
// unsigned arithmetic wraps modulo 2 to the 64th.
constexpr uint64_t kChecksumSeed = 0xCBF29CE484222325ull;
constexpr uint64_t kChecksumPrime = 0x100000001B3ull;
// Elements read at a time.
constexpr int32_t kReadChunk = 4096;

void AddBytes(uint64_t& checksum, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) checksum = (checksum ^ bytes[i]) * kChecksumPrime;
}

// Entries whose name cannot be read are left out, so the list can be shorter than count and a
// place in it need not equal the style's index.
std::vector<std::u16string> StyleNames(size_t count, auto nameAt) {
    std::vector<std::u16string> names;
    for (size_t index = 0; index < count; ++index) {
        std::u16string name;
        if (nameAt(index, name) == 1) names.push_back(name);
    }
    return names;
}

}  // namespace

uint64_t BodyChecksum(DemoDocument& document) {
    vlk::CTextStore& body = document.Body();
    uint64_t checksum = kChecksumSeed;
    std::vector<char16_t> units(kReadChunk);
    std::vector<vlk::CTextAttrRecord> records(kReadChunk);
    for (int32_t pos = 0; pos < body.GetCount();) {
        // A read may deliver fewer elements than asked for, so pos advances by what came. The
        // break keeps a read that delivers nothing from looping forever.
        const int32_t got = body.GetCharsAndAttrs(pos, kReadChunk, units.data(), records.data());
        if (got <= 0) break;
        for (int32_t i = 0; i < got; ++i) {
            std::array<uint8_t, 2> unit{};
            // The byte order is fixed, whatever the machine's own: the unit 0x3042 enters the
            // checksum as 0x42, then 0x30.
            plat::StoreLittle(unit.data(), units[i]);
            AddBytes(checksum, unit.data(), unit.size());
            // A record that differs from the blank record only by its NotBlank bit is blank (the
            // saved text keeps no such bit).
            const vlk::CTextAttrRecord& record =
                vlk::IsBlankTextRecord(records[i]) ? vlk::CTextAttrRecord::Blank() : records[i];
            // The record is hashed through its written image, not its memory, so padding and the
            // machine's byte order have no influence.
            std::array<uint8_t, vlk::CTextAttrRecord::kSize> image{};
            record.WriteBytes(image.data());
            AddBytes(checksum, image.data(), image.size());
        }
        pos += got;
    }
    return checksum;
}

int32_t CountBodyFields(DemoDocument& document) {
    vlk::CTextFieldAccess fields(&document.Body(), &document.Model());
    int32_t count = 0;
    int32_t pos = 0;
    while (fields.NextFieldAt(pos, -1) == 1) {
        ++count;
        // The search goes on behind the whole field, which keeps nested fields out of the count.
        // For a field at 10 that ends at 25 it resumes at 25; if the skip does not get past 10, it
        // resumes at 11, so the loop always moves forward.
        const int32_t after = fields.SkipFieldAndParams(pos);
        pos = after > pos ? after : pos + 1;
    }
    return count;
}

std::u16string StoreText(DemoDocument& document, int32_t storeId) {
    vlk::CTextStore* store = nullptr;
    // A negative id means no store and is tested before the cast, which would turn -1 into 65535.
    if (storeId < 0 || !document.Model().GetTextStores()->FindStore(static_cast<uint16_t>(storeId), store)) return {};
    std::u16string text(static_cast<size_t>(store->GetCount() - 1), u'\0');
    // Cut to the number of units actually delivered, so no filler zeros remain at the end.
    text.resize(static_cast<size_t>(store->GetChars(0, static_cast<int32_t>(text.size()), text.data())));
    return text;
}

DocumentSummary SummarizeDocument(DemoDocument& document) {
    DocumentSummary summary;
    summary.bodyElements = document.Body().GetCount();
    summary.bodyChecksum = BodyChecksum(document);
    summary.bodyFields = CountBodyFields(document);

    vlk::CTextPositionTable& marks = document.Marks();
    marks.BeginOrderedWalk(false);
    for (vlk::TextMark mark; marks.NextInOrder(mark);) {
        summary.marks.push_back({std::u16string(mark.name.View()), mark.position});
    }

    const vlk::CFontTable& fonts = *document.Model().GetFontTable();
    // Ids may have gaps, so the walk ends when as many keys were found as the table has fonts:
    // with fonts at 0, 1 and 5 it stops after id 5. The upper bound ends it when a counted font
    // yields no key.
    for (uint32_t id = 0; id < vlk::CFontTable::kMaxEntries && summary.fontKeys.size() < fonts.GetCount(); ++id) {
        vlk::CWString key;
        if (fonts.GetFontKey(static_cast<int16_t>(id), key)) summary.fontKeys.emplace_back(key.View());
    }

    vlk::CLayoutStyleSheet& sheet = *document.Model().GetStyleSheet();
    summary.textStyles = StyleNames(sheet.GetTextStyleCount(), [&](size_t index, std::u16string& name) {
        return sheet.GetTextStyleAt(index, nullptr, nullptr, &name);
    });
    summary.pageStyles = StyleNames(sheet.GetPageStyleCount(), [&](size_t index, std::u16string& name) {
        return sheet.GetPageStyleAt(index, nullptr, nullptr, &name);
    });
    summary.topAreaText =
        StoreText(document, sheet.GetDecorationStoreId(0, vlk::CHeaderFooterRecord::kOddTop));
    return summary;
}

}  // namespace khost::demo
