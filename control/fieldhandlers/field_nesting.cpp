// The chain of fields around a position, walked outward one parameter text at a time.

#include "control/fieldhandlers/field_nesting.h"

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

bool ResultSpan(CTextFieldAccess& fields, int32_t start, int32_t& resultStart, int32_t& resultEnd) {
    const int32_t param = fields.FindParam(start, 0);
    if (param < 0) return false;
    const int32_t length = fields.GetParamLength(param);
    if (length < kParamFrameLength) return false;
    resultStart = param + kParamItemLength;
    resultEnd = param + length - kEndMarkLength;
    return true;
}

std::vector<FieldAround> FieldsAround(CTextFieldAccess& fields, int32_t pos, int32_t low) {
    std::vector<FieldAround> chain;
    for (int32_t at = pos; static_cast<int32_t>(chain.size()) < kMaxFieldNesting;) {
        const int32_t start = fields.FindFieldOfParamText(at, low);
        // Each field found starts before the position it was looked for from.
        if (start < 0 || start >= at) break;
        FieldAround around;
        around.start = start;
        if (!ResultSpan(fields, start, around.resultStart, around.resultEnd)) break;
        around.inResult = pos >= around.resultStart && pos <= around.resultEnd;
        chain.push_back(around);
        at = start;
    }
    return chain;
}

}  // namespace vlk
