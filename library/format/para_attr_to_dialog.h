#pragma once
// A reading of paragraph attributes (GetParaAttribute's values and reference flags) turned into
// the paragraph attribute dialog's values ("属性02"), so that the dialog opens showing them.
// Only the dialog's elements for these attributes are written; the others stay as they were.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// `dialogValues` is updated in place (a reference is followed). A missing reference flag makes
// its attribute undetermined; a missing attribute value, or a missing unit of the indents'
// group, raises the runtime's missing-element error after the elements written before it.
void CnvParaAttrApToDlg(kelto::CMacroValue& dialogValues, const kelto::CMacroValue& values,
                        const kelto::CMacroValue& references);

// CNVPARAATTRAPTODLG(dialog values, values, references).
void CnvParaAttrApToDlgProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
