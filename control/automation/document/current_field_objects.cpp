// The objects of the field at the caret: each kind's handler made at the caret for one read or
// one apply.

#include "control/automation/document/current_field_objects.h"

#include <new>
#include <type_traits>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/char_field_handler.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/fieldhandlers/page_number_field_handler.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

// Runs `operation` on a handler of the kind made at the caret: 0 without an edit root object or
// when memory runs out.
template <class Handler, class Operation>
int32_t HandlerAtCaret(CVireonControl& control, Operation operation) {
    return AtCaret(control, [&](CEditPublic& edit, const CTextPos& caret) {
        // The branch is chosen at compile time for each handler type: one whose constructor
        // accepts a value source gets the document's, and the others are built from the edit root
        // object and the caret alone. The handler is a local that lives for this one operation, so
        // it cannot carry a stale caret into a later call; what the operation returns is passed
        // back through AtCaret.
        if constexpr (std::is_constructible_v<Handler, CEditPublic&, const CTextPos&, IFieldValueSource*>) {
            Handler handler(edit, caret, DocumentValueSource(control));
            return operation(handler);
        } else {
            Handler handler(edit, caret);
            return operation(handler);
        }
    });
}

}  // namespace

// A 0 from here makes CCurrentFieldObject::Read false, and the getter then leaves its result
// untouched. The settings are the object's own record, filled in place.
int32_t CharacterFieldKind::Read(CVireonControl& control, Settings& settings) {
    return HandlerAtCaret<CCharFieldHandler>(control, [&](CCharFieldHandler& handler) { return handler.GetInfo(settings); });
}
// A put does not read the field first, so the other members of the settings may still be zero or
// come from an earlier read. The mask names the member just stored and must be passed on
// unchanged, or those leftovers would be written to the field.
int32_t CharacterFieldKind::Apply(CVireonControl& control, const Settings& settings, uint32_t mask) {
    return HandlerAtCaret<CCharFieldHandler>(control,
                                      [&](CCharFieldHandler& handler) { return handler.SetInfo(settings, mask); });
}

int32_t NumeralFieldKind::Read(CVireonControl& control, Settings& settings) {
    // The numeral, date and time kinds go through the handler's at-caret pair, GetInfoAtCaret and
    // SetInfoAtCaret, while the character, page-number and document-information kinds use GetInfo
    // and SetInfo. Read and Apply of one kind must stay on the same pair, so that members counted
    // from 1 read back as they were written.
    return HandlerAtCaret<CNumeralFieldHandler>(control,
                                         [&](CNumeralFieldHandler& handler) { return handler.GetInfoAtCaret(settings); });
}
int32_t NumeralFieldKind::Apply(CVireonControl& control, const Settings& settings, uint32_t mask) {
    // For PutCommaInsertion(true), the record's CommaInsertion is already 1, the undo step is open
    // and the mask is kCommaInsertionBit when control arrives here.
    return HandlerAtCaret<CNumeralFieldHandler>(
        control, [&](CNumeralFieldHandler& handler) { return handler.SetInfoAtCaret(settings, mask); });
}

int32_t DateFieldKind::Read(CVireonControl& control, Settings& settings) {
    return HandlerAtCaret<CDateFieldHandler>(control,
                                      [&](CDateFieldHandler& handler) { return handler.GetInfoAtCaret(settings); });
}
int32_t DateFieldKind::Apply(CVireonControl& control, const Settings& settings, uint32_t mask) {
    // Format, YearType and the other date members share this one path; the mask bit alone tells
    // the handler which of them to take from the settings.
    return HandlerAtCaret<CDateFieldHandler>(control,
                                      [&](CDateFieldHandler& handler) { return handler.SetInfoAtCaret(settings, mask); });
}

int32_t TimeFieldKind::Read(CVireonControl& control, Settings& settings) {
    return HandlerAtCaret<CTimeFieldHandler>(control,
                                      [&](CTimeFieldHandler& handler) { return handler.GetInfoAtCaret(settings); });
}
int32_t TimeFieldKind::Apply(CVireonControl& control, const Settings& settings, uint32_t mask) {
    return HandlerAtCaret<CTimeFieldHandler>(control,
                                      [&](CTimeFieldHandler& handler) { return handler.SetInfoAtCaret(settings, mask); });
}

int32_t PageNumberFieldKind::Read(CVireonControl& control, Settings& settings) {
    return HandlerAtCaret<CPageNumberFieldHandler>(control,
                                            [&](CPageNumberFieldHandler& handler) { return handler.GetInfo(settings); });
}
int32_t PageNumberFieldKind::Apply(CVireonControl& control, const Settings& settings, uint32_t mask) {
    return HandlerAtCaret<CPageNumberFieldHandler>(
        control, [&](CPageNumberFieldHandler& handler) { return handler.SetInfo(settings, mask); });
}

int32_t DocInfoFieldKind::Read(CVireonControl& control, Settings& settings) {
    // The settings carry IDName as well as the common members; PutIDName has cut it to 254 units
    // before Apply brings it here.
    return HandlerAtCaret<CDocInfoFieldHandler>(control,
                                         [&](CDocInfoFieldHandler& handler) { return handler.GetInfo(settings); });
}
int32_t DocInfoFieldKind::Apply(CVireonControl& control, const Settings& settings, uint32_t mask) {
    return HandlerAtCaret<CDocInfoFieldHandler>(control,
                                         [&](CDocInfoFieldHandler& handler) { return handler.SetInfo(settings, mask); });
}

}  // namespace vlk
