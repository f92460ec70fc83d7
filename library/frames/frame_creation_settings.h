#pragma once
// The frame dialogs' settings handed to the document's frame setup (Document.FrameSetup) before a
// new frame is drawn with the mouse, and the changes of the selected frame those dialogs make.
// Common settings ("枠作成共通": 1 type, 2 text margin, 4 horizontal alignment choice, put as
// choice + 1; the vertical alignment is always 1, the decoration the default frame decoration).
// The layout-box settings ("挿入01", also a merge box's second array): (2,1) text direction,
// (2,2) the merge field; (3,1) to (3,4) recorded only, (3,3) a length in the unit of (3,4).
// A missing object or member makes its step do nothing; nothing is reported.
//
// LAYOUTBOXDATASET(): the common and layout-box settings, recorded as 1682, then the layout box
//   drawing started (EnterLayoutboxMake).
// OBJFRAMEMAKEDATASETUP(): the common settings and the decoration only; nothing is drawn or
//   recorded (the embedded object itself is inserted by MAKEOBJECTFRAME).
// EXECUTEMAKEMERGEBOX(common, merge box): as the layout box, recorded as 1683, then the merge box
//   drawing for the field (2,2) started (EnterMergeFieldMake).
// EXECUTECHANGEMERGEBOX(data): the first selected merge box's FieldIndex = (2,1), recorded as 581.
// EXECUTECHANGELAYOUTBOX(values): values 1 to 10 are the arguments of the selection's
//   __SetAlignment (type, alignments, offsets, base positions, text alignment, text alignment as
//   decoration, text margin), 9 also put on the first selected frame; 11 is the unit and 12 to 14
//   the lengths recorded in place of 4, 5 and 10 (statement 698, the type's 1 and 3 exchanged).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void LayoutBoxDataSetProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ObjFrameMakeDataSetupProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteMakeMergeBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteChangeMergeBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteChangeLayoutBoxProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
