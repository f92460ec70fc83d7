#include "control/frames/figure_undo.h"

namespace vlk {

CFigureUndo::~CFigureUndo() = default;

bool CFigureUndo::Replay(CUndoJournal&, uint32_t) { return false; }

}  // namespace vlk
