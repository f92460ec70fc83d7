/*
 * Moves the record of one finished operation into the document's lasting search state, where a
 * negative style marks a string operation.
 */
#include "control/find/search_result_state.h"

#include <utility>

namespace vlk {

void CSearchResultState::Fill(CSearchResultRecord record) {
    status = record.status;
    // An explicit span text wins over the matched text. This must run before string2 is moved out
    // below, or the fallback would copy an empty string.
    if (record.spanText) {
        spanText = std::move(record.spanText);
    } else if (!record.string2.empty()) {
        spanText = record.string2;
    } else {
        spanText.reset();
    }
    string1 = std::move(record.string1);
    string2 = std::move(record.string2);
    string3 = std::move(record.string3);
    style = record.style;
    textId = record.textId;
    start = record.start;
    end = record.end;
    length = record.length;
    groups = std::move(record.groups);
    errorPosition = record.errorPosition;
    replaceCount = record.replaceCount;
    const bool stringKind = style < 0;
    if (status == 1) {
        (stringKind ? stringStatus : styleStatus) = 1;
        searchKind = stringKind ? 1 : 2;
    } else {
        (stringKind ? stringStatus : styleStatus) = 0;
    }
}

}  // namespace vlk
