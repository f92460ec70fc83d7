#pragma once
// The waits of the frame commands: the user choosing frames with the mouse (the control answers
// through ONSELECTFRAMEPOINT), a tracker placing, copying or sizing the chosen frames, and the
// refusals they show. Every wait reads WorkPlace.Revolve inside the selection's wait budget, so
// a host that never answers ends the selection as cancelled.

#include <cstdint>
#include <string>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

using FrameObject = plat::ComPtr<kelto::CDispatchPart>;

// The refusals of the frame commands (codes of the error-message library).
namespace frame_message {
inline constexpr int32_t kNoFrameAtPoint = 0x10313C3;
inline constexpr int32_t kNotUsableHere = 0x10313C4;
inline constexpr int32_t kMixedKinds = 0x10313C5;
inline constexpr int32_t kNoLayoutBoxAtCursor = 0x10313C6;
inline constexpr int32_t kNoSelectionOrWrongObject = 0x10313C7;
inline constexpr int32_t kNotLayoutBox = 0x10313C8;
inline constexpr int32_t kNotEmbeddedObject = 0x10313C9;
inline constexpr int32_t kOnlyOneFrame = 0x10313CA;
}  // namespace frame_message

// Wait answers: cancelled or refused, fixed, fixed and another frame follows.
inline constexpr int32_t kFrameWaitCancelled = 0;
inline constexpr int32_t kFrameWaitFixed = 1;
inline constexpr int32_t kFrameWaitMore = 2;

// Frame kinds the commands ask for: any, layout box, merge box, embedded object.
namespace frame_kind {
inline constexpr int32_t kAny = 0;
inline constexpr int32_t kLayoutBox = 1;
inline constexpr int32_t kMergeBox = 2;
inline constexpr int32_t kEmbedded = 3;
}  // namespace frame_kind

inline constexpr int32_t kLayoutBoxObjectType = 101;
inline constexpr int32_t kEmbeddedControlObjectType = 103;

// The grayout queue held while a frame wait runs, and the key mode with frames selected.
inline constexpr int32_t kFrameGrayout = 133;
inline constexpr int32_t kFrameKeyMode = 614;

// A command number in a range of commands.
inline bool CommandBetween(int32_t command, int32_t low, int32_t high) { return command >= low && command <= high; }

// The duplicating count and whether a layout box's text is duplicated with it.
int32_t& FrameCopyCount();
bool& LayoutDocumentCopy();

// Shows the refusal (button kind 1); 2 when the user chooses again, else 0.
int32_t ShowFrameError(int32_t code);
// Whether `frame` is the embedded control command `command` works on (ObjectType 103 and the
// command's ProgID); when not, its refusal is shown and false returned.
bool CheckEmbeddedControl(kelto::CDispatchPart& frame, int32_t command);
// The command's refusal for the whole selection of one frame to duplicate: `IsExecutable(29)`
// when duplicating more than one copy, else 0.
int32_t CheckDuplicateCount(kelto::CDispatchPart& selections, int32_t command);

// The user chooses frames of `kind` for `command` (0 cancelled, 1 chosen, 2 more follow).
int32_t WaitFrameSelection(kelto::CDispatchPart& selections, int32_t command, int32_t kind,
                           kelto::CDispatchPart* imageSetup);
// The tracker placed by the user; 1 when applied, else 0. The tracker is ended on every way out.
int32_t WaitFrameTracker(kelto::CDispatchPart& tracker, const std::u16string& guidance);
// The tracker guidance of commands 25 to 28 for the host's edition.
std::u16string TrackerGuidance(int32_t command);

}  // namespace klib
