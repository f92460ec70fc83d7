#pragma once
// The save-as road: FILERSAVEAS, the common engine that drives the document's SaveAs (SaveCopyAs
// for an embedded or companion document) with a save-as parameter array and afterwards updates
// the recent-file list, the caption and the older-version file; and EXECUTEDOCUMENTSAVEAS, the
// save with the values of the save-as dialog.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The version suffix of a document's previous type code: "Ver.3" ... "Ver.7", empty for others.
std::u16string_view VersionSuffix(int32_t previousType);
// Both names cut after their last period, compared ignoring the letter case.
bool IsSamePathIgnoringExtension(std::u16string_view first, std::u16string_view second);

// The save with a save-as parameter array ({1: target, 2: title, 3: password, 4: keyword, 5: save
// type, 6: fast, 7: read-only, 8: link item, 9: visual, 10: visual page, 11: extract, 12: make a
// backup, 13: text code set}): 0 saved, -1 the read-only question was declined, 1 no window,
// else the code of the save.
int32_t FilerSaveAs(const kelto::CMacroValue& parameters);
// The save with the save-as dialog's values (element 3 the parameter array; its element 1 may
// be a file object the dialog opened, closed around the save).
int32_t ExecuteDocumentSaveAs(const kelto::CMacroValue& dialogData, bool record);

// FILERSAVEAS(parameter array) and EXECUTEDOCUMENTSAVEAS(dialog data, record flag).
void FilerSaveAsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void ExecuteDocumentSaveAsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
