#pragma once
// The presentation object (interface IPresent) of a control's document: it answers what stands
// at the caret at the moment of each call (the frame that holds the caret and its kind, the
// ruled-line pieces around it, the width of the layout object that holds its line, whether a
// ruled-line command can run there) and hands out the objects of the character, the line and
// the ruled cell at the caret. It keeps no position. The document object makes it on the first
// read of its Present and keeps it; once the control is gone every member answers nothing.
//
// Kept children: the ruled cell object (made once; told of this object's going when a client
// still holds it), the correction mark's and the comment's objects (made once), and the latest
// character, line, document-button, memo-field and hyperlink objects (each read releases the one
// made before and makes a new one; a client keeps what it holds).

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CKeisenCell;
class CVireonControl;

class CPresent final : public kelto::CAutomationObject<CPresent, CLiveControlDispatchPart<CPresent>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from present_object.members

    explicit CPresent(CVireonControl& control) : control_(control), live_(control) {}
    ~CPresent() override;
    CPresent(const CPresent&) = delete;
    CPresent& operator=(const CPresent&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // Members that accept the call and leave the result empty (Application, Parent, Keisen,
    // Paragraph, Page).
    void AcceptCall(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A new character object (ICharacter) / line object (ILine) of the caret.
    void GetCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLine(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The item object of the frame that holds the caret: of any kind (frame), only a layout box,
    // a merge field or an embedded object; empty when there is none or its kind differs.
    void GetFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLayoutBox(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMergeField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOleObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The ruled cell object of the caret (keisen_cell_object.h), made once with this object as
    // its parent; empty when it cannot be made.
    void GetKeisenCell(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The correction mark's and the comment's objects (correction_comment_info.h), each made once
    // and kept; empty when the caret is not at a correction mark / a comment.
    void GetCorrection(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetComment(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A new document-button / memo-field object (present_link_objects.h) when the innermost
    // field at the caret is a button / memo field; empty otherwise.
    void GetDocumentButton(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMemoField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A new hyperlink object for the innermost field at the caret when it is a hyperlink, else
    // for the hyperlink of the frame the frame controller names (an embedded object active in
    // place, the single selected frame, the frame at the caret); empty when neither has one.
    void GetHyperlink(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsExecutable (Command): for 400 the ruled-line answer of the caret (0 on a table line, 1 a
    // text that holds no tables, 2 elsewhere); no value for other commands.
    void CallIsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // StageWidth: the width of the layout object that holds the caret's line, in millimetres;
    // empty without one.
    void GetStageWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the ruled lines at the caret (present_keisen.cpp); empty outside a table row ----
    // HasKeisenPiece (Position): the lines of the caret's character cell as an 8-bit mask (bit 0
    // upper and bit 1 lower vertical line at its left edge, bits 2-3 those at its right edge, bits
    // 4-5 the top line's two halves, bits 6-7 the bottom line's). Position 1-4 gives one pair of
    // bits (0-3), any other value 0; without a Position the eight bits as booleans.
    void CallHasKeisenPiece(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // KeisenLineStatus: four booleans: the row holds upper verticals, lower verticals, top lines,
    // bottom lines.
    void GetKeisenLineStatus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // V7GetPieceOfKeisen: the caret cell's four corner switches and its eight line pieces (kind,
    // colour, background) as a keyed array.
    void CallGetPieceOfKeisen(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlGetDiagonalsInText, xvlGetParenthesesInText: the diagonal lines (braces) of the caret's
    // text with their two ends, line kind, colour and arrows (brace kind), one keyed array each;
    // empty when the text has none.
    void CallGetDiagonalsInText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetParenthesesInText(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    void SetFrameItem(int32_t kind, kelto::CMacroValue& result);
    void SetTextObjects(uint16_t kind, kelto::CMacroValue& result);

    CVireonControl& control_;
    CLiveControlRef live_;
    CKeisenCell* keisenCell_ = nullptr;  // held through keisenCellRef_
    plat::ComPtr<kelto::CDispatchPart> keisenCellRef_;
    plat::ComPtr<kelto::CDispatchPart> correction_;
    plat::ComPtr<kelto::CDispatchPart> comment_;
    plat::ComPtr<kelto::CDispatchPart> character_;
    plat::ComPtr<kelto::CDispatchPart> line_;
    plat::ComPtr<kelto::CDispatchPart> documentButton_;
    plat::ComPtr<kelto::CDispatchPart> memoField_;
    plat::ComPtr<kelto::CDispatchPart> hyperlink_;
};

}  // namespace vlk
