// The ruled-line objects of an exported text: the list that follows their positions through the
// walk, and the records that the text's stream keeps.
#include <limits>

#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object_list.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/text_export_context.h"
#include "platform/base/exceptions.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// Connects the ruled-line objects of a document to the text being exported. BuildRuledLineList
// fills ruledLines_ before the walk, and CollectRuledLineObjects afterwards turns its entries into
// records for the main or footnote list. In the list's second pass the positions are first
// translated into paragraph numbers, which the records need as anchors. Without a keisen manager
// the object list is null, and collecting then fails unless there is nothing to collect.
CKeisenObjectList* ObjectListOf(const StoredTextPass& pass) {
    return pass.keisen != nullptr ? pass.keisen->GetList() : nullptr;
}

}  // namespace

void CTextExportContext::BuildRuledLineList() { ruledLines_.Build(storeId_, ObjectListOf(pass_)); }

RuledLineRecord CTextExportContext::RecordFromRuledLineObject(const CKeisenObject& object,
                                                              const RuledLineAnchorParagraphs& paragraphs) {
    // The vlk:: is needed: the bare name would find this member first and call it again without
    // end.
    return vlk::RecordFromRuledLineObject(object, paragraphs);
}

void CTextExportContext::TranslateRuledLinesToParagraphs() {
    int32_t last = 0;
    if (paragraphs_ != nullptr) {
        for (int32_t n = 0; n < paragraphs_->ParagraphCount(); ++n) {
            const StoredParagraphEntry& entry = paragraphs_->Entry(n);
            if (entry.start < 0) continue;
            // Works through the paragraphs in order, passing each one's end as the limit: starts 0
            // and 40 with lengths 40 and 25 give limits 40 and 65. Entries with a negative start
            // are passed over and cannot become the last paragraph.
            ruledLines_.Translate(plat::SaturateInt32(int64_t{entry.start} + entry.length), n);
            last = n;
        }
    }
    // Positions past the last paragraph belong to it.
    ruledLines_.Translate(std::numeric_limits<int32_t>::max(), last);
    ruledLines_.EndPass();
}

// An empty list counts as success even when there is nowhere to put records; a missing destination
// or a platform exception gives 0.
int32_t CTextExportContext::CollectRuledLineObjects() {
    const int32_t count = ruledLines_.Count();
    if (count == 0) return 1;
    CKeisenObjectList* objects = ObjectListOf(pass_);
    if (pass_.ruledLineRecords == nullptr || objects == nullptr) return 0;
    try {
        if (ruledLines_.State() == CRuledLineList::kSecondPass) TranslateRuledLinesToParagraphs();
        const int32_t list = areaKind_ == kAreaFootnote ? CRuledLineRecords::kFootnoteList : CRuledLineRecords::kMainList;
        const auto entryAt = [this, objects](int32_t j, RuledLineExportEntry& out) {
            ruledLines_.GetTranslated(j, out.object, out.paragraphs.start, out.paragraphs.end, out.paragraphs.tip,
                                      *objects);
            return true;
        };
        return CollectRuledLineRecords(count, entryAt, storeId_, list, *pass_.ruledLineRecords);
    } catch (const plat::CException&) {
        return 0;
    }
}

}  // namespace vlk
