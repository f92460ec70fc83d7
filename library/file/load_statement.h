#pragma once
// What the load commands record of a load: the file's name and type as a dialog's file object
// or a path gives them, and the recorded statement of a load (the open, the load into the
// current window, the start-up load, the insertion).

#include <cstdint>
#include <string>

#include "common/macro_value.h"

namespace klib {

// The file of a load: a file object's FullName and its object type (10 for the TYPE "TEXT", 16
// for "HTML", letter case aside; else 0), or a path's text with the type 0.
struct LoadFile {
    std::u16string name;
    int32_t objectType = 0;
};
LoadFile LoadFileOf(const kelto::CMacroValue& file);

// The load type of a record's element `index`: a load-type name's number, else the number.
int32_t LoadTypeOfElement(const kelto::CMacroValue& record, int32_t index);

// The load type a statement records: the given one, or a text or HTML file object's own type
// when the given one is 0 (automatic).
int32_t RecordedLoadType(int32_t given, int32_t objectType);
// Whether a statement records the text code set: for text and HTML loads, when it is neither
// empty nor "Through".
bool RecordsTextCodeSet(int32_t loadType, const std::u16string& textCodeSet);

// The arguments a load's statement records for a load record (1 the file, 3 the load type,
// 4 Form, 5 Fast, 6 Forced, 9 the text code set): 1 the name, 3 the load type, 4 Form, 5 Fast as
// 2 (true) or 1, 6 Forced and 7 the text code set where it is recorded. Read before the load: a
// load closes the file object. Without `typedByFile` (the open of a dropped or listed file) the
// file object's own type and the text code set are not recorded.
void LoadStatementArguments(const kelto::CMacroValue& record, kelto::CMacroValue& arguments, bool typedByFile = true);
// Records `statement` with the arguments of the load record.
void RecordLoadStatement(int32_t statement, const kelto::CMacroValue& record);

}  // namespace klib
