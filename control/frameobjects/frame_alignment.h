#pragma once
// The alignment setter behind __SetAlignment of the frame selection and the frame items: a
// frame's anchor type, alignments, offset, base positions, text alignment and margin changed in
// one undo step.

#include <cstdint>

#include "common/macro_args.h"

namespace vlk {

class CFrameController;

// The ten arguments of __SetAlignment. The 16-bit settings but CharFrameBasePosition are
// 1-based (1 stores 0), and 0 leaves them unchanged; lengths are millimetres.
struct FrameAlignment {
    int16_t Type = 0;
    int16_t HAlign = 0;
    int16_t VAlign = 0;
    double HOffset = 0;
    double VOffset = 0;
    int16_t CharFrameBasePosition = 0;
    int16_t PageFrameBasePosition = 0;
    int16_t TextAlign = 0;
    bool TextAlignAsDecoration = false;
    double TextMargin = 0;
};

// The arguments in their order; an omitted one reads as 0 (False).
FrameAlignment ReadFrameAlignment(const kelto::CMacroArgs& args);

// What CFrameController::SetFrameAlignment did.
enum class FrameAlignmentResult {
    kRefused,  // nothing to align, a value the frame cannot take, or a type change that failed
    kAligned,
};

// The setter inside an undo step of the document, the step rolled back when the setter did not
// align; without an undo journal nothing is done.
void SetAlignmentWithUndo(CFrameController& controller, int32_t frame, const FrameAlignment& alignment);

}  // namespace vlk
