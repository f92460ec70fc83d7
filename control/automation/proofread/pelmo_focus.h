#pragma once
// The focus string of the proofreading paragraph (interface IPelmoFocusString): the span of the
// paragraph text the engine is dealing with, set by Offset and Length in units of that text and
// mapped to document positions through the paragraph's map. The paragraph makes one on first use
// and resets it with itself. Showing, replacing, giving a ruby and hyphenating act on the
// document through the document actions, which are not built yet: those members raise the
// not-implemented error.

#include <cstdint>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/proofread/pelmo_tracked_ranges.h"
#include "control/core/shell/live_control.h"

namespace vlk {

class CIPelmoIf;
class CPelmoParagraph;
class CVireonControl;

class CPelmoFocusString final
    : public kelto::CAutomationObject<CPelmoFocusString, CLiveControlDispatchPart<CPelmoFocusString>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from pelmo_focus.members

    CPelmoFocusString(CVireonControl& control, CPelmoParagraph& paragraph);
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
    void GetHighlight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A highlight of an empty span stays off; showing a span needs the document actions.
    void PutHighlight(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    int32_t GetOffsetValue() const { return offset_; }
    int32_t GetLengthValue() const { return length_; }
    bool IsHighlighted() const { return highlight_; }
    // Offset and length checked against the paragraph: false (nothing changes) outside it.
    [[nodiscard]] bool SetOffset(int32_t offset);
    [[nodiscard]] bool SetLength(int32_t length);
    // An empty span at offset (clamped to the paragraph).
    void SetEmpty(int32_t offset);
    // The highlight off, offset and length 0 (the paragraph's reset).
    void Reset();
    // Exactly n units: the up to n units that end at Offset, after as many spaces as are missing.
    std::u16string GetPreceding(int32_t n) const;
    // Exactly n units: the up to n units that follow the span within the paragraph, then spaces.
    std::u16string GetFollowing(int32_t n) const;
    // The document positions of the span: the start of its first unit and the end of its last.
    int32_t DocStart() const;
    int32_t DocEnd() const;

private:
    void RaiseIllegalCall();

    CVireonControl& control_;
    CLiveControlRef live_;
    CPelmoParagraph& paragraph_;
    int32_t offset_ = 0;
    int32_t length_ = 0;
    bool highlight_ = false;
    bool shown_ = false;
    // The span in the document, moved by the edits of its text for the object's lifetime.
    CPelmoTextRange range_;
    CPelmoRangeRegistration tracking_;
};

}  // namespace vlk
