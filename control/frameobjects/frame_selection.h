#pragma once
// The frame selection of a document: the frames selected, in the order they were selected, each
// once, figures never. Every change is reported to the host through the control's status flags
// (41 and 25 none selected, 19 several, 21 a layout box, 20 an embedded object, 22 a merge
// field, 29 a static picture object, 43 an embedded control). It is the frame controller's view
// site when no view is installed, so the figure commands that take a frame off the layout
// deselect it here.

#include <cstdint>
#include <span>
#include <vector>

#include "control/frameobjects/figure_view_site.h"

namespace vlk {

class CALayoutManager;
class CDocFrameTable;
class CVireonControl;

class CFrameSelection final : public IFigureViewSite {
public:
    // The status flags the selection keeps.
    static constexpr int32_t kNoneSelectedFlag = 41;
    static constexpr int32_t kNoneSelectedFlag2 = 25;
    static constexpr int32_t kSeveralFlag = 19;
    static constexpr int32_t kLayoutBoxFlag = 21;
    static constexpr int32_t kEmbeddedFlag = 20;
    static constexpr int32_t kMergeFieldFlag = 22;
    static constexpr int32_t kStaticObjectFlag = 29;
    static constexpr int32_t kControlFlag = 43;

    CFrameSelection(CVireonControl& control, CDocFrameTable& frames, CALayoutManager& layout)
        : control_(control), frames_(frames), layout_(layout) {}

    // Appends the frame and reports the flags: 1; 0 for an id the frame table does not hold, a
    // figure frame or a frame already selected (nothing reported then), or when the list cannot
    // grow (the flags are reported all the same).
    [[nodiscard]] int Add(int32_t frame);
    // Takes the frame out and reports the flags: 1; 0 when it was not selected.
    [[nodiscard]] int Remove(int32_t frame);
    bool IsSelected(int32_t frame) const { return IndexOf(frame) >= 0; }
    int32_t IndexOf(int32_t frame) const;
    int32_t GetCount() const { return static_cast<int32_t>(ids_.size()); }
    // The id at an index; -1 outside the list.
    int32_t GetFrameId(int32_t index) const;
    // The id at the cursor with the cursor moved on; -1 at the end.
    int32_t NextId(int32_t& cursor) const;
    const std::vector<int32_t>& Ids() const { return ids_; }
    // From the last to the first: every frame that is no longer laid out is deselected through
    // the view (which drops its mark) and leaves the selection.
    void Refresh(IFigureViewSite& view);
    // Brings the status flags in step with the selection.
    void NotifyStatus();

    // The frames' anchor types (CDocFrameTable::GetFrameType) that the rules tell apart.
    static constexpr int16_t kCharacterAnchored = 0;
    static constexpr int16_t kParagraphAnchored = 1;
    static constexpr int16_t kPageAnchored = 2;

    // The user-level code of frames that cannot be copied, cut or moved together.
    static constexpr int32_t kNotTogether = 0x010113BB;
    // The user-level code of an embedded object that cannot be copied as it stands.
    static constexpr int32_t kObjectNotCopyable = 0x010113D3;
    // The copy rule of the copy, cut and move of the selected frames (frame_copy_rule.cpp):
    // kObjectNotCopyable for a selected embedded object whose item cannot be copied now (open
    // in its server, or without an extent); else 0, also for one frame or none; for several,
    // kNotTogether when one is anchored to a character,
    // when paragraph- and page-anchored frames are mixed, when paragraph-anchored frames have
    // different parent boxes (or, without parent boxes, stand on different pages), or when
    // page-anchored frames stand on different pages or on none.
    int32_t CheckCopyRule() const;

    // The user-level codes of the command rules.
    static constexpr int32_t kNotApplicable = 0x010113BD;     // count, kind or command out of the rules
    static constexpr int32_t kNotChained = 0x010113C1;
    static constexpr int32_t kOrderOfCharacterFrame = 0x010113CC;
    static constexpr int32_t kBoxTextOverflows = 0x010113CD;
    static constexpr int32_t kNotForLayoutBoxes = 0x010113CF;
    static constexpr int32_t kNotForMergeFields = 0x010113D0;
    static constexpr int32_t kNotForEmbeddedObjects = 0x010113D1;
    static constexpr int32_t kNotForCharacterFrames = 0x010113D5;
    // The command codes of the rules that the frame commands name.
    static constexpr int32_t kCutCommand = 16;
    static constexpr int32_t kCopyCommand = 17;
    static constexpr int32_t kDeleteCommand = 18;
    // Whether the command (a frame command code) may run on the selection (frame_command_rules.cpp):
    // 0 or the code of the rule it breaks. The link commands (1, 4, 7) answer by IsLinkable.
    int32_t IsExecutable(int32_t command) const;
    // The code of a trial addition that failed.
    static constexpr int32_t kCheckFailed = 0x0101000A;
    // Whether the command may run on the one frame (frame_command_rules.cpp): 0 or the code of
    // the rule it breaks. A command for one frame is refused while any frame is selected; the
    // link and copy commands try the frame added to the selection (unless it is selected) and
    // take it out again.
    int32_t IsExecutableFor(int32_t command, int32_t frame);

    // The user-level codes of the link rules.
    static constexpr int32_t kLinkInside = 0x010113BC;         // a frame lies inside another of the chains
    static constexpr int32_t kLinkCharacterFrame = 0x010113BE;  // a character-anchored frame
    static constexpr int32_t kLinkTextRunsOn = 0x010113BF;      // a box's text runs on past it
    static constexpr int32_t kLinkChained = 0x010113C0;         // a link in the way, or a closed chain
    static constexpr int32_t kLinkKindsDiffer = 0x010113D2;
    static constexpr int32_t kLinkNeedsTwo = 0x010113D4;
    // The link rules for frames in link order (frame_link_rules.cpp): 0 or the code of the rule
    // they break. With `several` fewer than two frames answer the first one's own rule, or
    // kLinkNeedsTwo when it passes (and for none); without it, the rules of a chain in that order.
    int32_t CheckLinkRules(std::span<const int32_t> frames, bool several) const;
    // The link rules for the selection (several frames), then kLinkTextRunsOn when a selected
    // box's text runs on past it: 0 or a code.
    int32_t IsLinkable() const;

    // ---- IFigureViewSite: the selection's side of selecting and deselecting ----
    void SelectFrame(int32_t frame) override { static_cast<void>(Add(frame)); }
    void DeselectFrame(int32_t frame) override { static_cast<void>(Remove(frame)); }

private:
    CVireonControl& control_;
    CDocFrameTable& frames_;
    CALayoutManager& layout_;
    std::vector<int32_t> ids_;
};

}  // namespace vlk
