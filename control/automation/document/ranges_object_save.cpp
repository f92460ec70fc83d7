// SaveAs of the range collection: the selection written into a file through the document's
// range save, its message code translated to the collection's own.

#include "common/dispatch/dispatch_part.h"
#include "control/automation/document/ranges_object.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/vireon_control.h"
#include "control/fileio/save_request.h"

namespace vlk {
namespace {

// The status a save of the collection answers without a file object.
constexpr uint16_t kRangesSaveNoFileObject = 5;

struct RangesSaveCode {
    uint32_t mapped;
    uint32_t result;
};

constexpr RangesSaveCode kRangesSaveCodes[] = {
    {0x0101086C, 0x01010919}, {0x0101086D, 0x01010912}, {0x0101086F, 0x01010918}, {0x010108A6, 0x01010917},
    {0x010108A7, 0x01010913}, {0x010108AC, 0x01010916}, {0x010108BC, 0x01010914}, {0x010108BF, 0x01010915},
};

}  // namespace

uint32_t RangesSaveResultCode(uint32_t mappedCode) {
    for (const RangesSaveCode& entry : kRangesSaveCodes) {
        if (entry.mapped == mappedCode) return entry.result;
    }
    return mappedCode;
}

DocumentSaveReply CVireonDocument::SaveRangesAs(const kelto::CMacroArgs& args) {
    DocumentSaveReply reply =
        FileObject() == nullptr ? SaveReplyOf(kRangesSaveNoFileObject) : SaveToNamedFile(args, SaveMember::kRangesSaveAs);
    reply.code = RangesSaveResultCode(reply.code);
    return reply;
}

void CRangesObject::SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CDispatchPart* part = control_.GetDocumentObject();
    auto* document = part != nullptr ? dynamic_cast<CVireonDocument*>(kelto::GetOuterObject(*part)) : nullptr;
    // Without its document object (the control is going) the save answers no value, as a
    // range's does.
    if (document != nullptr) document->CallSaveRangesAs(args, result);
}

}  // namespace vlk
