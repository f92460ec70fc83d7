#pragma once
// The toolbox's set-up after the first document window: the definitions that an image start
// left to read, then the boxes and buttons brought in line with the document; and the key-table
// load that follows it. The start-up timer does this a step per tick; ENFORCERUN_TBXINITTIMER
// does it at once. Both share the two marks, so that neither part runs twice.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// One step: 0 while toolbar definitions are still waiting to be read (one was read), else the
// character-size boxes are filled, the toolbox shows the input style, the drawing and cascade
// buttons and the screen buttons are set, and the answer is 1.
int32_t InitToolboxDisplay();

bool ToolboxDisplayInitialised();
bool KeyTableFileLoadedByTimer();
// The start-up timer marks each part when it has done it.
void MarkToolboxDisplayInitialised();
void MarkKeyTableFileLoadedByTimer();
// Back to the values of a library just loaded.
void ResetToolboxInitMarks();

// ENFORCERUN_TBXINITTIMER(): the toolbox set-up and the key-table load, each unless done. The
// set-up steps until done, at most as many steps as a toolbox file may hold toolbars; one that
// is still not done then is left to the timer, unmarked.
void EnforceRunTbxInitTimer(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
