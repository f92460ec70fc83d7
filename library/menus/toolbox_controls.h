#pragma once
// The toolbox's control table: 140 slots, each a command id with the controls of every toolbar
// that carry that command (the first found at the head, each later one right behind it), so
// that the procedures that keep controls in step with the document find them by command id.

#include <cstdint>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

inline constexpr int32_t kFontNameControlId = 221;

// The font-career object ("VL.FontCareer" of the host's macro engine) the font-name boxes share:
// made on first use and held until ReleaseFontCareerObject (the library object's end).
kelto::CDispatchPart& GetFontCareerObject();
void ReleaseFontCareerObject();
// A font career holds at most this many faces, whatever count its host reports.
inline constexpr int32_t kFontCareerCapacity = 16;
// The object as far as it has been made (null before); makes nothing.
kelto::CDispatchPart* PeekFontCareerObject();

// The controls of the slot with that id, in list order; null when no slot has it.
const std::vector<plat::ComPtr<kelto::CDispatchPart>>* FindControlSlot(int32_t commandId);
// Some control carries the command (start-up complete or not).
bool HasToolboxControls(int32_t commandId);

// Rebuilds the table from the host's ToolBars and their Controls (a toolbar without controls
// adds none); the command id of a control is KeltoStatus.GetCommandID(control name, 2). The
// font-name boxes get the font-career object as their CareerTable.
void InitTBXCtrlTable();

// Named procedures: INITTBXCTRLTABLE(), EXISTTBXCTRLTABLE(command id) -> Boolean (the slot of
// that id holds a control).
void InitTbxCtrlTableProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExistTbxCtrlTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
