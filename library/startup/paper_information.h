#pragma once
// Ready-made paper from the edition's paper information table (paper_table.h): a paper
// completed from the table by its measures, all papers of one type, and whether a named paper of
// the host's paper-information object is manuscript paper.
//
// The host gives and gets papers as a two-level array: element (n, key) is field key of paper n
// (n from 1); "TYPE" a long, the texts strings, the measures doubles. A table that is missing or
// cannot be read changes nothing; a table whose header fails its check gives an empty paper.

#include <cstddef>
#include <string>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The table files read are bounded (a table of about 14,000 papers).
inline constexpr size_t kMaxPaperTableBytes = 4u << 20;

// The edition's table file: "KHOMPINF.TBL" in the folder of "KELTOHWIN1" (home edition) or
// "KSCLPINF.TBL" in that of "KELTOSCLWIN1" (school editions).
std::u16string PaperTablePath();

// LOADPAPERINFO(paper) -> the paper array with paper 1 replaced by the table's record of the
// same measures (all nineteen keys written; unchanged texts when no record matches).
void LoadPaperInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// LOADIDPAPERINFO(type) -> papers 1, 2, ... of that type in file order, or only (1, "TYPE").
void LoadIdPaperInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// ISMANUSCRIPT(name) -> 1 when the paper-information object's paper of that name has type 3.
void IsManuscriptProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
