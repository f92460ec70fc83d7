#pragma once
// The sheets the feedback marks draw on, over the pane manager's tiles: each tile's child window
// with a mark's identifier, its canvas bound to a device context while a mark draws (the paint's
// context when the sheet is painting, else the window's own).

#include <memory>

#include "control/view/feedback/mark_sheets.h"

namespace vlk {

class CPaneManager;

// The marks' sheets of the pane manager's tiles; the manager outlives the list that holds them.
std::unique_ptr<IMarkSheets> MakeTileMarkSheets(CPaneManager& manager);

}  // namespace vlk
