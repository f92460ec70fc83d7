#pragma once
// The document-information items the document-information field dialog lists: 17 entries of
// {1: label, 2: value} read from the document's `Information` object, kept by the library as
// last built, and found by label.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// Builds the list anew. A document without `Information` gives empty values. A date or time
// entry whose value is neither empty nor already a date or time value raises not-implemented:
// the conversion of other values is not built.
void RebuildDocInfoList();
int32_t DocInfoCount();
// Element `element` (1 label, 2 value) of entry `entry`, objects resolved; empty when absent.
void DocInfoElement(int32_t entry, int32_t element, kelto::CMacroValue& out);
// The first entry with that label; the count + 1 when none has it.
int32_t SearchDocInfoList(std::u16string_view label);
// Empties the list (the library object's end).
void ClearDocInfoList();

// GETDOCINFOLIST, GETDOCINFOITEMCOUNT, GETDOCINFOITEM(entry, element), SEARCHDOCINFOLIST(label).
void GetDocInfoListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDocInfoItemCountProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void GetDocInfoItemProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SearchDocInfoListProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
