#pragma once
// The objects of the correction mark (ICorrection, CCorrectionInfo) and of the comment
// (IComment, CCommentInfo) at the caret. Neither keeps a position: each member looks at the
// caret at the moment of the call, and when the caret is not at an item of its kind a read
// answers nothing and a write changes nothing. Made with the control by the object of the items
// at the caret, which keeps one of each; they answer nothing once their control has gone.
//
// The mark at the caret is the one the caret stands before, else the one it stands right after
// (the mark that IEdit's AcceptCorrection resolves); the comment at the caret is the note whose
// field the caret stands at (the one IEdit's DeleteComment removes).

#include <cstdint>
#include <string_view>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CVireonControl;

class CCorrectionInfo final
    : public kelto::CAutomationObject<CCorrectionInfo, CLiveControlDispatchPart<CCorrectionInfo>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from correction_info.members

    // The longest text a mark's Text reads and writes.
    static constexpr size_t kMaxText = 255;

    explicit CCorrectionInfo(CVireonControl& control) : live_(control) {}

    bool IsControlLive() const { return live_.IsLive(); }
    // Whether the caret stands at a correction mark.
    static bool IsAtCaret(CVireonControl& control);

    // The marked text; a put of a longer text than kMaxText is ignored, a shorter one replaces
    // the marked text (one undo step).
    void GetText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutText(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The mark's correctors, as its record lists them.
    void GetCorrector(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The date and time of the mark's last stamp; a stored value outside the calendar or the
    // clock answers 0 with the runtime's conversion status 8 or 9.
    void GetDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CLiveControlRef live_;
};

class CCommentInfo final : public kelto::CAutomationObject<CCommentInfo, CLiveControlDispatchPart<CCommentInfo>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from comment_info.members

    // What a put keeps of the comment's text and of its annotator.
    static constexpr size_t kMaxText = 512;
    static constexpr size_t kMaxAnnotator = 64;

    explicit CCommentInfo(CVireonControl& control) : live_(control) {}

    bool IsControlLive() const { return live_.IsLive(); }
    // Whether the caret stands at a comment.
    static bool IsAtCaret(CVireonControl& control);

    // The comment's text and annotator; puts keep at most kMaxText and kMaxAnnotator characters
    // (the note table keeps the first 500 of a text) in one undo step.
    void GetContext(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutContext(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAnnotator(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAnnotator(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The date and time of the comment's last change, as ICorrection's.
    void GetDate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The comment window's size in pixels: kept in dialog units, so a put reads back rounded
    // down to whole dialog units.
    void GetWindowWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWindowWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWindowHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWindowHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CLiveControlRef live_;
};

}  // namespace vlk
