// Whether a frame command may run on the selected frames: the count of frames it takes, the kinds
// and anchor types it takes, the copy rule for the commands that copy and the link rules for the
// commands that link.

#include <algorithm>

#include "control/frameobjects/box_text_overflow.h"
#include "control/frameobjects/frame_selection.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

namespace {

// How many selected frames a command needs. The link commands are judged by their own rules before
// this is asked.
enum class CountRule { kExactlyOne, kAtLeastOne };

// The selection count a command takes (codes 1, 4 and 7 take any).
CountRule CountRuleOf(int32_t command) {
    // The range also covers 4 and 7, but both callers sort out the link commands first, so the
    // answer for those two is not used.
    if ((command >= 2 && command <= 18) || command == 25 || command == 26 || command == 29) {
        return CountRule::kAtLeastOne;
    }
    return CountRule::kExactlyOne;
}

// Codes 1 to 9 form three groups of three: the first of each group (1, 4, 7) links, and the other
// two (2 and 3, 5 and 6, 8 and 9) work on frames already chained.
bool IsLinkCommand(int32_t command) { return command == 1 || command == 4 || command == 7; }
bool IsChainCommand(int32_t command) { return command >= 2 && command <= 9 && !IsLinkCommand(command); }

// The code of a frame of the wrong kind for a command.
int32_t CodeOfKind(uint16_t kind) {
    switch (kind) {
        case CDocFrame::kEmbeddedObject: return CFrameSelection::kNotForEmbeddedObjects;
        case CDocFrame::kLayoutBox: return CFrameSelection::kNotForLayoutBoxes;
        case CDocFrame::kMergeField: return CFrameSelection::kNotForMergeFields;
        default: return CFrameSelection::kNotApplicable;
    }
}

// Whether a frame of the kind may take the command on its own.
bool KindTakes(int32_t command, uint16_t kind) {
    // Within 1 to 9 the group decides the kind: 1 to 3 take boxes and fields, 4 to 6 boxes only, 7
    // to 9 fields only. Codes 20, 21 and 22 repeat that pattern. The default only says that the
    // kind is no bar; a code without a rule is refused later by the switch in IsExecutableFor.
    const bool boxOrField = kind == CDocFrame::kLayoutBox || kind == CDocFrame::kMergeField;
    switch (command) {
        case 1: case 2: case 3: case 20: return boxOrField;
        case 4: case 5: case 6: case 21: return kind == CDocFrame::kLayoutBox;
        case 7: case 8: case 9: case 22: case 24: return kind == CDocFrame::kMergeField;
        case 28: return kind == CDocFrame::kEmbeddedObject;
        default: return true;
    }
}

}  // namespace

// Answers for one given frame, where IsExecutable answers for the selection as it stands. 0 means
// the command may run; another value is the code that refuses it.
int32_t CFrameSelection::IsExecutableFor(int32_t command, int32_t frame) {
    const uint16_t kind = frames_.GetFrameKind(frame);
    if (frames_.GetFrame(frame) == nullptr || !KindTakes(command, kind)) return CodeOfKind(kind);
    // A command for exactly one frame is refused as soon as anything is selected. Commands that
    // take several pass on to their own rules below.
    if (!IsLinkCommand(command) && CountRuleOf(command) == CountRule::kExactlyOne && GetCount() > 0) {
        return kNotApplicable;
    }
    // The rules that look at the selection see the frame in it for the time of the check.
    const auto withFrameSelected = [this, frame](auto check) -> int32_t {
        if (IsSelected(frame)) return 0;
        // Add and Remove must stay paired around the check, or asking about a frame would change
        // the user's selection. When Add fails there is nothing to take out again.
        if (Add(frame) == 0) return kCheckFailed;
        const int32_t code = check();
        static_cast<void>(Remove(frame));
        return code;
    };
    const bool characterAnchored = frames_.GetFrameType(frame) == kCharacterAnchored;
    if (IsLinkCommand(command)) return withFrameSelected([this] { return CheckLinkRules(ids_, false); });
    if (IsChainCommand(command)) return frames_.IsFrameChained(frame) == 0 ? kNotChained : 0;
    switch (command) {
        case 10: case 11: case 12: case 13: case 14: case 15:
            return characterAnchored ? kOrderOfCharacterFrame : 0;
        case kCutCommand: case kCopyCommand: case 25: case 26:
            return withFrameSelected([this] { return CheckCopyRule(); });
        case 29:
            return characterAnchored ? kNotForCharacterFrames : withFrameSelected([this] { return CheckCopyRule(); });
        // KindTakes has already turned away the wrong kinds for 20 to 22, so only the overflow of
        // the box's text is left to test.
        case 20: case 21: case 22: return BoxTextOverflows(frames_, layout_, frame) ? kBoxTextOverflows : 0;
        case kDeleteCommand: case 19: case 23: case 24: case 27: case 28: return 0;
        default: return kNotApplicable;
    }
}

int32_t CFrameSelection::IsExecutable(int32_t command) const {
    if (IsLinkCommand(command)) return IsLinkable();
    const int32_t count = GetCount();
    const bool countHolds = CountRuleOf(command) == CountRule::kAtLeastOne ? count >= 1 : count == 1;
    // This return also guards the code below: ids_.front() needs at least one selected frame.
    if (!countHolds) return kNotApplicable;
    const auto any = [this](auto test) { return std::any_of(ids_.begin(), ids_.end(), test); };
    const auto characterAnchored = [this](int32_t frame) {
        return frames_.GetFrameType(frame) == kCharacterAnchored;
    };
    const int32_t first = ids_.front();
    const uint16_t firstKind = frames_.GetFrameKind(first);
    if (IsChainCommand(command)) {
        // One unchained frame in the selection is enough to refuse the command for all of them.
        return any([this](int32_t frame) { return frames_.IsFrameChained(frame) == 0; }) ? kNotChained : 0;
    }
    switch (command) {
        case 10: case 11: case 12: case 13: case 14: case 15:
            return any(characterAnchored) ? kOrderOfCharacterFrame : 0;
        case kCutCommand: case kCopyCommand: case 25: case 26: return CheckCopyRule();
        case kDeleteCommand: case 19: case 23: case 27: return 0;
        case 20: case 21: case 22:
            // These three take exactly one frame, so the first is the whole selection. A layout
            // box is refused for 22 and a merge field for 21; 20 takes both. Only the layout box
            // has its text tested for overflow here.
            if (firstKind == CDocFrame::kLayoutBox) {
                if (command == 22) return kNotForLayoutBoxes;
                return BoxTextOverflows(frames_, layout_, first) ? kBoxTextOverflows : 0;
            }
            if (firstKind == CDocFrame::kMergeField) return command == 21 ? kNotForMergeFields : 0;
            return kNotApplicable;
        case 24: return firstKind == CDocFrame::kMergeField ? 0 : CodeOfKind(firstKind);
        case 28: return firstKind == CDocFrame::kEmbeddedObject ? 0 : kNotApplicable;
        // The anchor type is tested before the copy rule, so a selection that breaks both gets the
        // code for character-anchored frames.
        case 29: return any(characterAnchored) ? kNotForCharacterFrames : CheckCopyRule();
        default: return kNotApplicable;
    }
}

}  // namespace vlk
