// The in-text items at a paragraph start on save: paragraph-level field items (named ranges
// kept until the paragraph's header is written, frame anchors exported at once) and the
// attribute block whose keys become the paragraph header.
#include "control/frames/doc_frame_table.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/recordstreams/text_export_context.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kFrameAnchorKind = 48;
constexpr char16_t kInTextItemLead = 0x1C;
constexpr char16_t kFieldType = 0;
constexpr char16_t kAttrBlockType = 16;

}  // namespace

int32_t CTextExportContext::TakeParagraphItem(bool& noMore) {
    noMore = false;
    CTextFieldAccess fields(&ReaderStore(), pass_.document);
    if (!fields.IsFieldAt(reader_.Tell())) {
        noMore = true;
        return 0;
    }
    const ExportFieldHead head = ReadFieldHead();
    if ((head.flags & CTextFieldAccess::kBlockFollowsParams) == 0) {
        noMore = true;
        return 0;
    }
    if (head.kind == CTextFieldAccess::kNamedRangeKind) {
        deferredRanges_.push_back(reader_.Tell());
        reader_.Skip(head.codeLength);
        return head.codeLength;
    }
    if (head.kind == kFrameAnchorKind) {
        const int32_t frame = head.data.size() < 2 ? -1 : static_cast<int32_t>(head.data[0] | (head.data[1] << 16));
        if (pass_.frames == nullptr || pass_.frames->GetFrameType(frame) == 0) {
            noMore = true;
            return 0;
        }
        return ExportField(head.codeLength);
    }
    return SkipItem();
}

int32_t CTextExportContext::TakeParagraphItems() {
    int32_t consumed = 0;
    for (;;) {
        const int32_t at = reader_.Tell();
        if (at + 2 > ReaderStore().GetCount() - 1) return consumed;  // the end mark follows
        const char16_t* units = reader_.PeekUnitSpan(2);
        if (units[0] != kInTextItemLead) return consumed;
        if (units[1] == kFieldType) {
            bool noMore = false;
            const int32_t taken = TakeParagraphItem(noMore);
            if (noMore) return consumed;
            consumed += taken;
        } else if (units[1] == kAttrBlockType) {
            blockPosition_ = at;
            CTextFieldAccess fields(&ReaderStore(), pass_.document);
            const int32_t length = fields.GetItemLength(at);
            if (length <= 0) Raise(engine_result::kBadData);
            reader_.Skip(length);
            consumed += length;
        } else {
            return consumed;
        }
    }
}

void CTextExportContext::ExportDeferredItems() {
    std::vector<int32_t> ranges;
    ranges.swap(deferredRanges_);
    if (ranges.empty()) return;
    const int32_t back = reader_.Tell();
    for (const int32_t at : ranges) {
        reader_.Seek(at);
        ExportField(0);
    }
    reader_.Seek(back);
}

}  // namespace vlk
