/*
 * Each query takes a small bundle of record pointers rather than a live context, and
 * DecorationRecordsOf fills that bundle. One shared lookup turns an index into a record of the
 * page style or of the document, and its null becomes the failure value of the query that asked.
 * GetDecorationInfo tests the index once, then combines the single queries with a character height
 * worked out from the page-number record.
 */
#include "control/areas/decoration_queries.h"

#include "control/areas/area_geometry.h"
#include "control/areas/text_area_context.h"
#include "control/areas/unset_markers.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"

namespace vlk {
namespace {

// The record that index names in the page style in force (else the document's); record 0
// from the document when documentsRecord0. Null for an index outside -1..8.
const CHeaderFooterRecord* DecorationRecordAt(const DecorationRecords& records, int32_t index,
                                              bool documentsRecord0) {
    // The own index is put in before the range test, so a descriptor word that names no record
    // ends in null too.
    if (index == -1) index = records.OwnIndex;
    if (index < 0 || index >= CHeaderFooterRecord::kAreaCount) return nullptr;
    // Visibility passes false and can read record 0 from the page style; placement and mirror pass
    // true and keep the document's.
    if (records.PageStyle != nullptr && !(documentsRecord0 && index == 0)) {
        return &records.PageStyle->HeaderFooter[index];
    }
    return &records.DocLayout->HeaderFooter[index];
}

// A size left at the unset marker in the page style's body falls through to the document's body,
// whose value is returned without a further test.
int32_t PageLevelCharSize(const DecorationRecords& records) {
    const CPageLayoutStyle* style = records.PageStyle;
    return style != nullptr && style->Body.CharSize != unset_marker::kLong ? style->Body.CharSize
                                                                           : records.DocLayout->Body.CharSize;
}

int32_t PageLevelCharVRatio(const DecorationRecords& records) {
    const CPageLayoutStyle* style = records.PageStyle;
    return style != nullptr && style->Body.CharVRatio != unset_marker::kWord ? style->Body.CharVRatio
                                                                             : records.DocLayout->Body.CharVRatio;
}

}  // namespace

DecorationRecords DecorationRecordsOf(const CTextAreaContext& context) {
    const AreaDescriptor& area = context.GetAreaDescriptor();
    DecorationRecords records{context.GetDocPageLayoutInForce(), context.GetPageStyleInForce(), 1};
    if (area.Kind == AreaDescriptor::kDecoration) records.OwnIndex = area.C;
    return records;
}

int32_t GetDecorationVisible(const DecorationRecords& records, int32_t index, uint8_t& out) {
    const CHeaderFooterRecord* record = DecorationRecordAt(records, index, false);
    if (record == nullptr) return 0;
    // Stored before the test, so a hidden area still hands its zero byte to the caller.
    out = record->Visible;
    return out != 0 ? 1 : 0;
}

int32_t GetDecorationPlacement(const DecorationRecords& records, int32_t index) {
    const CHeaderFooterRecord* record = DecorationRecordAt(records, index, true);
    if (record == nullptr) return -1;
    const CPageLayoutStyle* style = records.PageStyle;
    if (style != nullptr) {
        // A flow left unset in the style is taken from the document. With a flow other than 1, a
        // stored left (2) comes back as bottom (1) and a stored right (3) as top (0); without a
        // page style the stored byte is returned as it is.
        const uint8_t flow = style->TextFlow != unset_marker::kByte ? style->TextFlow : records.DocLayout->TextFlow;
        if (flow != 1 && record->Position == CHeaderFooterRecord::kLeft) return CHeaderFooterRecord::kBottom;
        if (flow != 1 && record->Position == CHeaderFooterRecord::kRight) return CHeaderFooterRecord::kTop;
    }
    return record->Position;
}

int32_t GetDecorationMirror(const DecorationRecords& records, int32_t index) {
    const CHeaderFooterRecord* record = DecorationRecordAt(records, index, true);
    return record != nullptr ? record->Format.DecoFlag21 : -1;
}

int32_t GetDecorationInfo(const DecorationRecords& records, CLayoutStyleSheet* sheet, int32_t index,
                          DecorationInfo& out) {
    // Tested before the first write, so a bad index leaves out alone and the -1 answers of the
    // calls below cannot reach it.
    if (DecorationRecordAt(records, index, false) == nullptr) return 0;
    if (sheet != nullptr && (sheet->GetStateFlags() & CLayoutStyleSheet::kInitialised) != 0) {
        (void)sheet->GetDecorationStoreId(0, CHeaderFooterRecord::kPageNumberArea);  // makes the texts
    }
    (void)GetDecorationVisible(records, index, out.Visible);
    out.Placement = GetDecorationPlacement(records, index);
    out.Mirror = GetDecorationMirror(records, index);
    constexpr int32_t kPercentToPerMille = 10;
    const CHeaderFooterFormat& pageNumber = records.DocLayout->HeaderFooter[0].Format;
    // Whatever index was asked, the size is sought in the document's record 0, then the page
    // style's body, then the document's body. The ratio takes the same path separately, so the two
    // may come from different levels.
    const int32_t size = pageNumber.CharSize != unset_marker::kLong ? pageNumber.CharSize : PageLevelCharSize(records);
    const int32_t ratio =
        pageNumber.CharVRatio != unset_marker::kWord ? pageNumber.CharVRatio : PageLevelCharVRatio(records);
    // The ratio is a percentage and is passed on per mille: 90 goes in as 900.
    out.PageNumberHeight = ScaleByRatio(size, ratio * kPercentToPerMille);
    return 1;
}

}  // namespace vlk
