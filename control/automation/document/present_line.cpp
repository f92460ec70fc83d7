// The line object of the caret (see present_line.h).

#include "control/automation/document/present_line.h"

#include "control/automation/document/caret_line_cursor.h"
#include "control/document/document_engine.h"

namespace vlk {

namespace {

// The kind of the item a page-style border line holds instead of text.
constexpr int32_t kPageStyleBorderKind = 16;

// test(cursor, line) on the caret's line; false when it cannot be reached.
template <class Test>
bool TestCaretLine(CVireonControl& control, Test test) {
    CEditPublic* root = GetEditRoot(control);
    if (root == nullptr) return false;
    CCaretLineCursor caret(*root);
    return caret.IsPlaced() && test(caret.Cursor(), caret.Position().Line);
}

}  // namespace

void CPresentLine::CallIsCommentLine(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(TestCaretLine(control_, [](CParaCursor& cursor, int32_t line) {
        return cursor.GetTable().TestParaBit4(line) != 0;
    }));
}

void CPresentLine::CallIsPageStyleBorder(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(TestCaretLine(control_, [](CParaCursor& cursor, int32_t line) {
        return cursor.GetTable().TestParaBit3(line) != 0 && cursor.GetParaTextId() == kPageStyleBorderKind;
    }));
}

void CPresentLine::CallIsKeisenLine(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(TestCaretLine(control_, [](CParaCursor& cursor, int32_t) { return cursor.IsKeisenPara() != 0; }));
}

}  // namespace vlk
