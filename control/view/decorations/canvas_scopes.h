#pragma once
// The canvas scope guards live with the canvas (control/view/canvas/canvas_scopes.h).

#include "control/view/canvas/canvas_scopes.h"
