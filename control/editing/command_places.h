#pragma once
// Where IEdit's commands at a place run: the points that ICursor PointFix fixed, else the
// caret's position.

#include <vector>

#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;
class CVireonControl;

// The commands run in function modes 0 and 1 only.
bool InCommandMode(const CVireonControl& control);

// The caret's position once the caret stands where it says; false when it cannot be had.
bool CaretPosition(CEditPublic& edit, CTextPos& position);

// The points that ICursor PointFix fixed (taken, so they serve one command alone), else the
// caret's position. Later places of a text come first, so that what goes in at one place moves
// none of the places still to come.
std::vector<CTextPos> CommandPlaces(CEditPublic& edit);

}  // namespace vlk
