// Document-information and hyperlink items on load. A document-information item becomes a field
// of kind 54 whose slots hold the value shown, the word "DOCINFO" and the item's name; a
// hyperlink becomes a field of kind 34 with its link text. The link text of a link of type 10
// is the short code the link-code library gives for the stored link string; when the library
// gives none, the item keeps only its displayed text.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/records/link_code_client.h"
#include "control/records/stored_body_text.h"
#include "control/records/stored_value_items.h"
#include "control/recordstreams/export_field_kinds.h"
#include "control/recordstreams/stored_item_bodies.h"
#include "control/recordstreams/text_import_context.h"
#include "platform/base/exceptions.h"
#include "platform/modules/link_code_library.h"
#include "platform/text/code_page_932.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint16_t kDocInfoField = 54;
constexpr uint32_t kDocInfoFlags = 0x90040F;
constexpr uint32_t kFixedDocInfoFlags = 0x80060F;
constexpr size_t kDocInfoDataUnits = 10;
constexpr size_t kDocInfoFixedUnit = 4;
constexpr char16_t kDocInfoFixedValue = 0x400;
constexpr std::u16string_view kDocInfoWord = u"DOCINFO";
// Bit of the document's state flags: fields that show document values are present.
constexpr uint32_t kDocumentValueFields = 0x400;

constexpr uint16_t kHyperLinkField = 34;
constexpr uint32_t kHyperLinkFlags = 0x110417;
constexpr uint16_t kCodedLinkType = 10;
// Units a coded link's text keeps at most.
constexpr size_t kMaxCodedLinkUnits = 512;

uint16_t DocInfoWidthValue(uint16_t width) { return static_cast<uint16_t>(width * 10u); }

// The link text of a stored link string: as stored, or for a coded link the library's code for
// it; nullopt when the library gives none.
std::optional<std::u16string> LinkTextOf(uint16_t type, std::span<const uint8_t> link) {
    if (type != kCodedLinkType) return StoredBodyText(link, link.size());
    const auto end = std::find(link.begin(), link.end(), uint8_t{0});
    const std::string_view bytes(reinterpret_cast<const char*>(link.data()), static_cast<size_t>(end - link.begin()));
    const std::optional<std::string> code = CallLinkCodeEntry(plat::kLinkTextToCodeEntry, bytes);
    if (!code) return std::nullopt;
    std::u16string units = plat::Cp932ToUtf16(*code, plat::Cp932Invalid::kReplace).value_or(std::u16string());
    if (units.size() > kMaxCodedLinkUnits) units.resize(kMaxCodedLinkUnits);
    return units;
}

}  // namespace

uint32_t CTextImportContext::ConvertDocInfoItem() {
    const ItemAt item = PeekItem();
    CTextAttrRecord record;
    MakeItemAttributes(record);
    ReadExtendedHeader(item);
    const std::vector<uint8_t> body = ReadWithin(item, kDocInfoBodySize);
    const uint32_t resultLength = ReadResultHeader(item).values[0] - kStoredResultHeaderSize;
    const DocInfoItem info = ReadDocInfoItem(std::span<const uint8_t, kDocInfoBodySize>(body.data(), kDocInfoBodySize));

    std::array<char16_t, kDocInfoDataUnits> data{};
    if (info.fixed) data[kDocInfoFixedUnit] = kDocInfoFixedValue;
    // A value that fills its item was saved from a field as wide as its text: it loads so again.
    const uint32_t widthFlag =
        ResultFillsWidth(PeekWithin(item, resultLength), item.header.width) ? kFieldWidthMeasured : 0;
    const uint32_t flags = (info.fixed ? kFixedDocInfoFlags : kDocInfoFlags) | widthFlag;
    WriteFieldHeader(kDocInfoField, flags, DocInfoWidthValue(item.header.width), data, item.start, &record, nullptr);
    WriteParam(0, 1);
    ConvertResultText(resultLength);
    WriteEndMark();
    WriteParam(1, 0);
    WriteTextUnits(kDocInfoWord);
    WriteEndMark();
    WriteParam(2, 0);
    WriteTextUnits(info.name);
    WriteEndMark();
    if (pass_.setDocumentStateBits) pass_.setDocumentStateBits(kDocumentValueFields);
    SkipWithin(item, item.End() - reader_.Tell());
    return item.header.length;
}

uint32_t CTextImportContext::ConvertHyperLinkItem() {
    const ItemAt item = PeekItem();
    CTextAttrRecord record;
    MakeItemAttributes(record);
    const StoredItemHeaderEx header = ReadExtendedHeader(item);
    const std::vector<uint8_t> body = ReadWithin(item, header.values[5]);
    if (body.size() < 2) RaiseDamaged();
    const uint16_t type = plat::LoadLittle<uint16_t>(body.data());
    const std::optional<std::u16string> link = LinkTextOf(type, std::span(body).subspan(2));
    const uint32_t resultLength = ReadResultHeader(item).values[0] - kStoredResultHeaderSize;
    if (!link) {
        // A coded link the library cannot give keeps only its displayed text.
        ConvertResultText(resultLength);
        return reader_.Tell() - item.start;
    }
    std::u16string data{static_cast<char16_t>(type), 0};
    data += *link;
    WriteFieldHeader(kHyperLinkField, kHyperLinkFlags, 0, data, item.start, &record, nullptr);
    WriteParam(0, 1);
    ConvertResultText(resultLength);
    WriteEndMark();
    return reader_.Tell() - item.start;
}

}  // namespace vlk
