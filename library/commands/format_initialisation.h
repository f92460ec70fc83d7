#pragma once
// The user's saved formats put into the current document the first time a command needs them:
// the numbering levels and the numbering reference's style ("\Document\Numbering",
// "\Document\NumberingRefer"), the page reference ("\Document\PageRefer"), the footnote
// ("\Document\Footnote") and the index table's options (the index dialog's kept values, dialog
// data "索引02"). Each routine sets its bit in the window's `FormatInitialized` (1 numbering,
// 2 page reference, 4 footnote, 8 index). `all` sets the format object's value for the whole
// document (index 7) rather than the current place (0).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void InitNumberingFormats(bool all);
void InitPageReferFormat(bool all);
void LoadFootnoteFormat(bool all);
// Elements the dialog data lacks read as 0, false or the empty text.
void LoadIndexOption();

// LOADFOOTNOTEFORMAT(all), LOADINDEXOPTION().
void LoadFootnoteFormatProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void LoadIndexOptionProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
