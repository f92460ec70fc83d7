#pragma once
// Whether the control's sheets take files dropped from the shell (tile_sheet_drop_files.cpp):
// they do while the document lets itself be edited; switching the document's DisapproveEditing
// switches them all.

namespace vlk {

class CVireonControl;

// False while the control's document disapproves of editing (its state bit 29).
bool DocumentTakesDroppedFiles(const CVireonControl& control);
// Switches the taking of dropped files on every sheet of every tile of the control.
void SetSheetsAcceptFiles(CVireonControl& control, bool accept);

}  // namespace vlk
