#pragma once
// The focus string of the proofreading paragraph (interface IPelmoFocusString): the span of the
// paragraph text the engine is dealing with, set by Offset and Length in units of that text and
// mapped to document positions through the paragraph's map. The paragraph makes one on first use
// and resets it with itself. Showing, replacing, giving a ruby and hyphenating act on the
// document through the interface's document actions; the hyphen marks of the span are edited
// through the hyphenations object (pelmo_hyphenations.h).
//
// Hyphen marks changed while the span is shown highlighted go into the text without relayout;
// they are applied (the span's lines laid out and redrawn once) by EndAdd, by the next Offset or
// Length, or when the paragraph is reset.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/proofread/pelmo_paragraph.h"
#include "control/automation/proofread/pelmo_tracked_ranges.h"
#include "control/core/shell/live_control.h"
#include "control/layout/pages/layout_keys.h"
#include "platform/com/unknown.h"

namespace vlk {

class CIPelmoIf;
class CPelmoHyphenations;
class CVireonControl;

class CPelmoFocusString final
    : public kelto::CAutomationObject<CPelmoFocusString, CLiveControlDispatchPart<CPelmoFocusString>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from pelmo_focus.members

    CPelmoFocusString(CVireonControl& control, CPelmoParagraph& paragraph);
    ~CPelmoFocusString() override;
    // The paragraph is going: a host that still holds the focus string gets the illegal-call
    // error from the members that need it.
    void Detach();
    CPelmoFocusString(const CPelmoFocusString&) = delete;
    CPelmoFocusString& operator=(const CPelmoFocusString&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }

    // ---- IPelmoFocusString ----
    void GetOffset(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Offset 0..the paragraph's length, else the illegal-call error and nothing changes.
    void PutOffset(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Length >= 0 with Offset + Length within the paragraph, else the illegal-call error.
    void PutLength(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReplacability(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHighlight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A highlight of an empty span, or of one whose end is hidden, stays off.
    void PutHighlight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The hyphenations object with a new reference; empty when it cannot be made.
    void GetHyphenations(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Jump (Left, Top, Width, Height): the span shown highlighted clear of the host's rectangle.
    void CallJump(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Replace (String, FollowingSpace): the span replaced by the string, with FollowingSpace the
    // space after it too; Length becomes the string's length.
    void CallReplace(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetRuby (String): the span given a ruby.
    void CallSetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // IsExecutable (Type): -1, 0 or non-zero, as the document actions test the operation.
    void CallIsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t GetOffsetValue() const { return offset_; }
    int32_t GetLengthValue() const { return length_; }
    bool IsHighlighted() const { return highlight_; }
    // Offset and length checked against the paragraph: false (nothing changes) outside it.
    // Marks changed while shown are applied first.
    [[nodiscard]] bool SetOffset(int32_t offset);
    [[nodiscard]] bool SetLength(int32_t length);
    // An empty span at offset (clamped to the paragraph).
    void SetEmpty(int32_t offset);
    // The span cut to a paragraph of that length.
    void KeepWithin(int32_t length);
    // The paragraph's reset: marks changed while shown are applied and the caret put after the
    // span; then the highlight off, offset and length 0.
    void Reset();
    // Exactly n units: the up to n units that end at Offset, after as many spaces as are missing.
    std::u16string GetPreceding(int32_t n) const;
    // Exactly n units: the up to n units that follow the span within the paragraph, then spaces.
    std::u16string GetFollowing(int32_t n) const;
    // The document positions of the span: the start of its first unit and the end of its last.
    int32_t DocStart() const;
    int32_t DocEnd() const;
    uint16_t TextId() const { return paragraph_ != nullptr ? paragraph_->GetRange().textId : 0; }
    int32_t AreaKind() const { return paragraph_ != nullptr ? paragraph_->GetRange().areaKind : 0; }
    // The span in the document as last shown; the tracked ranges move it with the edits.
    const CPelmoTextRange& GetTrackedRange() const { return range_; }

    // Highlights the span clear of the rectangle (empty: anywhere) and puts the caret on it; an
    // empty span, or one whose end is hidden, is not highlighted and the call succeeds.
    [[nodiscard]] bool ShowHighlight(const CALayoutRect& avoid);
    void HideHighlight();
    // Whether the span's document end lies where it is not shown: past the laid-out lines, or
    // in the clipped part of a ruled-line cell.
    bool IsEndHidden();
    // Whether the span may be replaced; false when that cannot be told.
    [[nodiscard]] bool IsReplaceable(bool& replaceable);
    // The hyphen marks of the span: one after its unit n (0-based; outside the span the
    // illegal-call error), all of them taken out, and the marks changed while shown applied.
    // A span that may not be replaced keeps its marks.
    void AddHyphenMark(int32_t n);
    void ClearHyphenMarks();
    [[nodiscard]] bool ApplyHyphenMarks();
    int32_t CountHyphenMarks() const;
    // The 1-based place in the span of the unit with the index-th mark (from 1); 0 for none.
    int32_t HyphenMarkPlace(int32_t index) const;

    bool IsApplyPending() const { return applyPending_; }
    bool IsApplyOnReset() const { return applyOnReset_; }
    // The hyphenations object, made on first use; null when it cannot be made.
    CPelmoHyphenations* GetHyphenationsObject();
    void RaiseIllegalCall();

private:
    CIPelmoIf& Owner() const { return paragraph_->GetOwner(); }
    // The paragraph; the illegal-call error once it is gone.
    CPelmoParagraph& Paragraph();
    // The marks changed while shown are applied before the span moves.
    void ApplyPendingMarks();
    // The replaceability test of a hyphen-mark change, which then takes over the shown flag.
    bool BeginMarkChange();

    CVireonControl& control_;
    CLiveControlRef live_;
    CPelmoParagraph* paragraph_;  // null once the paragraph is gone
    CPelmoHyphenations* hyphenations_ = nullptr;  // held through hyphenationsRef_
    plat::ComPtr<kelto::CDispatchPart> hyphenationsRef_;
    int32_t offset_ = 0;
    int32_t length_ = 0;
    bool highlight_ = false;
    bool shown_ = false;
    bool applyOnReset_ = false;
    bool applyPending_ = false;
    bool redrawPending_ = false;
    // The span in the document as last shown, moved by the edits of its text for the object's
    // lifetime.
    CPelmoTextRange range_;
    CPelmoRangeRegistration tracking_;
};

}  // namespace vlk
