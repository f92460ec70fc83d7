/*
 * Copies the three recorder strings out before clearing them, because the state is held by
 * reference and would otherwise read back empty.
 */
#include "library/insert/footnote_record_strings.h"

#include "library/insert/field_saved_formats.h"

namespace klib {

FootnoteRecordStrings TakeFootnoteRecordStrings() {
    const FieldFormatState& state = FormatState();
    FootnoteRecordStrings taken{state.footnoteRecFormat, state.footnoteRecStyleSheetName,
                                state.footnoteRecStyleSheetNameInFootnote};
    SetFootnoteRecStrings(u"", u"", u"");
    return taken;
}

}  // namespace klib
