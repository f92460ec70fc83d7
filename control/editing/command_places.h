#pragma once
// Where IEdit's commands at a place run: the points that ICursor PointFix fixed, else the
// caret's position.

#include <cstdint>
#include <vector>

#include "control/editing/text_pos.h"

namespace vlk {

class CEditPublic;
class CVireonControl;

// The commands run in function modes 0 and 1 only; outside them a command that answers a result
// code answers the general failure.
bool InCommandMode(const CVireonControl& control);
inline constexpr int32_t kRefusedOutsideCommandMode = 0x01010001;

// The caret's position once the caret stands where it says; false when it cannot be had.
bool CaretPosition(CEditPublic& edit, CTextPos& position);

// The points that ICursor PointFix fixed (taken, so they serve one command alone), else the
// caret's position. Later places of a text come first, so that what goes in at one place moves
// none of the places still to come.
std::vector<CTextPos> CommandPlaces(CEditPublic& edit);

// CommandPlaces, or none when the control is not in a command mode.
std::vector<CTextPos> CommandModePlaces(CEditPublic& edit);

// Runs a command at each of the CommandModePlaces in turn, stopping after the first place where
// run answers false. False when there was no place to run it at.
template <class Run>
bool RunAtCommandPlaces(CEditPublic& edit, Run run) {
    const std::vector<CTextPos> places = CommandModePlaces(edit);
    for (const CTextPos& place : places) {
        if (!run(place)) break;
    }
    return !places.empty();
}

}  // namespace vlk
