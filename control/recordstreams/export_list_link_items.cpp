// Numbering marks, numbering references and page references on save. Their links are written
// by the link records of the document record stream; the stored item carries the link number
// under which the records keep the entry, and the field's looks go into the records' looks
// list so that the entry carries the field's size and fonts.
#include <string>

#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/records/stored_text_measure.h"
#include "control/recordstreams/export_field_kinds.h"
#include "control/recordstreams/link_records.h"
#include "control/recordstreams/text_export_context.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/char_format.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_item_codes.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr uint16_t kNoLinkStyle = 0xFFFF;
constexpr uint16_t kUnsetLooksFont = 0xFFFF;
constexpr int32_t kLooksRecords = 4;

// How one list link is stored: its entry's number in the link records, the key of its looks,
// the style of its format and the item's values.
struct ListLink {
    bool stored = true;  // the link records keep the entry
    uint16_t itemNumber = 0;
    uint16_t looksKey = 0;
    std::u16string styleName;
    CLinkLooksList* looks = nullptr;
    uint32_t extendedFlags = 0;
    uint16_t resultValue = 0;
};

template <class Table>
Table& RequireLinkTable(Table* table) {
    if (table == nullptr) throw plat::CArchiveException();
    return *table;
}

ListLink NumberingMarkOf(CNumberingSettings& numbering, int16_t id) {
    NumberingLink link;
    if (id < 0 || numbering.ReadLink(id, link) != 1) throw plat::CArchiveException();
    NumberingLink probe;
    const int16_t offset = numbering.ReadLink(0, probe) == 1 ? 1 : 0;
    ListLink out;
    // The records keep the chained marks of the first seven levels only.
    const bool chained = link.prev >= 0 || link.next >= 0 || numbering.GetFirst() == id;
    out.stored = chained && link.level >= 0 && link.level < kStoredNumberingLevels;
    out.itemNumber = static_cast<uint16_t>(id + offset);
    out.looksKey = static_cast<uint16_t>(id);
    out.styleName = numbering.GetLevelStyleName(link.level);
    out.extendedFlags = 0x502;
    out.resultValue = 18;
    return out;
}

ListLink NumberingReferenceOf(CNumberingSettings& numbering, int16_t id) {
    NumberingReference reference;
    if (id < 0 || numbering.ReadReference(id, reference) != 1) throw plat::CArchiveException();
    ListLink out;
    // The records keep the chained references only.
    out.stored = reference.prev >= 0 || reference.next >= 0 || numbering.GetFirstReference() == id;
    out.itemNumber = static_cast<uint16_t>(id);
    out.looksKey = static_cast<uint16_t>(id);
    out.styleName = numbering.GetReferenceStyleName();
    out.extendedFlags = 0x902;
    out.resultValue = 19;
    return out;
}

ListLink PageReferenceOf(CPageRefManager& references, int16_t id) {
    PageRefLink link;
    if (id < 0 || !references.ReadLink(id, link)) throw plat::CArchiveException();
    ListLink out;
    out.itemNumber = static_cast<uint16_t>(id);
    out.looksKey = static_cast<uint16_t>(id);
    out.styleName = references.GetStyleSheetName();
    out.extendedFlags = 0x1902;
    out.resultValue = 19;
    return out;
}

}  // namespace

bool CTextExportContext::TextStyleOf(uint16_t styleId, CTextLayoutStyle& style) {
    CLayoutStyleSheet* sheet = pass_.document != nullptr ? pass_.document->GetStyleSheet() : nullptr;
    return styleId != kNoLinkStyle && sheet != nullptr && sheet->GetTextStyleById(styleId, &style, nullptr) == 1;
}

std::array<uint16_t, 4> CTextExportContext::FillLooks(const CTextAttrRecord* records, uint16_t styleId) {
    std::array<uint16_t, 4> fonts{};
    for (size_t i = 0; i < fonts.size(); ++i) fonts[i] = records[i].Font;
    CTextLayoutStyle style;
    if (!TextStyleOf(styleId, style)) return fonts;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i] != kUnsetLooksFont) continue;
        const int16_t font = SharedSlotFont(style.FontIds, static_cast<int32_t>(i));
        if (font >= 0) fonts[i] = static_cast<uint16_t>(font);
    }
    return fonts;
}

int32_t CTextExportContext::ExportListLinkField(const ExportFieldHead& head) {
    RefuseNesting(engine_result::kListFieldNotKept);
    ITextDocument& document = RequireLinkTable(pass_.document);
    const auto id = static_cast<int16_t>(head.FirstData());
    ListLink link;
    if (head.kind == field_kind::kPageReference) {
        link = PageReferenceOf(RequireLinkTable(document.GetPageReferSettings(1)), id);
        link.looks = pass_.linkLooks != nullptr ? &pass_.linkLooks->PageReferenceLooks() : nullptr;
    } else if (head.kind == field_kind::kNumberingReference) {
        link = NumberingReferenceOf(RequireLinkTable(document.GetNumberingSettings(1)), id);
        link.looks = pass_.linkLooks != nullptr ? &pass_.linkLooks->ReferenceLooks() : nullptr;
    } else {
        link = NumberingMarkOf(RequireLinkTable(document.GetNumberingSettings(1)), id);
        link.looks = pass_.linkLooks != nullptr ? &pass_.linkLooks->NumberingLooks() : nullptr;
    }
    // Without the link records the entry cannot be written, and the item would not load.
    if (link.looks == nullptr) Raise(engine_result::kWriteFailed);

    uint16_t styleId = kNoLinkStyle;
    CLayoutStyleSheet* sheet = document.GetStyleSheet();
    if (sheet == nullptr || link.styleName.empty() || sheet->GetTextStyleByName(link.styleName, &styleId, nullptr) != 1)
        styleId = kNoLinkStyle;
    const int32_t fieldStart = reader_.Tell();
    const uint32_t start = writer_.Tell();
    CTextAttrRecord record = head.record;
    ItemPlan plan;
    plan.word = PrepareItemRecord(record, styleId);
    std::array<uint16_t, 4> fonts{kUnsetLooksFont, kUnsetLooksFont, kUnsetLooksFont, kUnsetLooksFont};
    if (SlotLength(fieldStart + head.itemLength) != 0) {
        reader_.Seek(fieldStart + head.itemLength);
        fonts = FillLooks(reader_.PeekRecordSpan(kLooksRecords), styleId);
        reader_.Seek(fieldStart);
    }
    ExportFirstSlot(head);
    // A link the records do not keep stays as its text, and the save reports the loss.
    if (!link.stored) {
        ++cutItems_;
        return head.codeLength;
    }
    if (link.looks->AddKeyedEntry(link.looksKey, record, fonts) != 1) Raise(engine_result::kWriteFailed);
    plan.flagByte = 5;
    plan.kind = head.kind;
    plan.flags = 0x4020;
    plan.word |= SharedResultBits(start);
    plan.extended = true;
    plan.extendedFlags = link.extendedFlags;
    plan.itemNumber = link.itemNumber;
    plan.resultValues = {0, link.resultValue, link.resultValue};
    plan.width = static_cast<uint16_t>(MeasureStoredText(writer_, start, writer_.Tell() - start, nullptr, nullptr));
    InsertItem(start, std::move(plan));
    return head.codeLength;
}

}  // namespace vlk
