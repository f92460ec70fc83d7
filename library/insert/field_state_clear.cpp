/*
 * Overwrites the shared field states with default-constructed values and empties the
 * document-information list; the state objects themselves stay in place.
 */
#include "library/insert/field_state_clear.h"

#include "library/insert/field_docinfo_list.h"
#include "library/insert/field_kinds.h"
#include "library/insert/field_saved_formats.h"

namespace klib {

void ClearFieldLibraryState() {
    FieldState() = FieldDialogState{};
    FormatState() = FieldFormatState{};
    ClearDocInfoList();
}

}  // namespace klib
