// The document's answers to the edit root's ruled-line table tests: whether the caret stands on
// a line of a table, asked of a table cursor made for the one question.
#include "control/automation/document/vireon_document.h"
#include "control/tablerows/table_para_cursor.h"

namespace vlk {

std::optional<int32_t> CVireonDocument::CheckTableCommand(CEditPublic& edit, int32_t command) {
    if (command != CTableParaCursor::kQueryCaretEdit && command != CTableParaCursor::kQueryCaretEditOther) {
        return std::nullopt;
    }
    CTableParaCursor cursor(edit);
    return cursor.Query(static_cast<uint16_t>(command));
}

}  // namespace vlk
