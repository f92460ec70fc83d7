/*
 * Keeps one process-wide set of figure settings between macro calls. The set procedures convert or
 * copy their arguments into it and the get procedures hand the values back. The line-style record
 * has no set procedure here and arrives through ReplaceExecuteFigStyle.
 */
#include "library/drawing/execute_settings.h"

#include <cstdint>

#include "library/drawing/figure_attribute_records.h"
#include "library/frame/macro_array_access.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

struct ExecuteSettings {
    CMacroValue arrow;
    CMacroValue figStyle;
    CMacroValue fill;
    CMacroValue figAtr;
    double lineSize = 0.0;
    int32_t colorSelect = 0;
};

// Never destroyed: the library object's end empties it.
ExecuteSettings& Settings() {
    static ExecuteSettings* settings = new ExecuteSettings;
    return *settings;
}

}  // namespace

// The frame must hold at least `count` arguments, because each item pointer is followed unchecked.
// `record` is emptied before they are read, so it must not be one of them.
void StoreArgumentList(CMacroValue& record, const CMacroArgs& args, int32_t count) {
    record.Clear();
    record.MakeArray();
    for (int32_t i = 0; i < count; ++i) {
        CMacroValue element;
        element.Copy(kelto::Dereferenced(*args.GetItem(static_cast<uint32_t>(i))));
        // Arguments count from 0 and array elements from 1, so argument 0 becomes element 1.
        SetArrayItemByIndex(*record.GetArray(), i + 1, element);
    }
}

void StoreArrowRecord(CMacroValue& record, const CMacroArgs& args) {
    // Built aside and copied at the end, so the old record stays whole until all five arguments
    // have been converted.
    CMacroValue made;
    made.MakeArray();
    PutKeyedLong(made, u"STYLE", kelto::Dereferenced(*args.GetItem(0)).ToLong());
    PutKeyedLong(made, u"SIDE", kelto::Dereferenced(*args.GetItem(1)).ToLong());
    PutKeyedDouble(made, u"HEADLENGTH", kelto::Dereferenced(*args.GetItem(2)).ToDouble());
    PutKeyedLong(made, u"ANGLE1", kelto::Dereferenced(*args.GetItem(3)).ToLong());
    PutKeyedLong(made, u"ANGLE2", kelto::Dereferenced(*args.GetItem(4)).ToLong());
    record.Clear();
    record.Copy(made);
}

// The caller's `record` is empty afterwards, so anything still needed from it must be read before
// the call.
void ReplaceExecuteFigStyle(CMacroValue& record) {
    Settings().figStyle.Clear();
    Settings().figStyle.Copy(record);
    record.Clear();
}

// Restores the values a new ExecuteSettings starts with; a field added to the struct needs its
// line here too.
void ResetExecuteSettings() {
    ExecuteSettings& settings = Settings();
    settings.arrow.Clear();
    settings.figStyle.Clear();
    settings.fill.Clear();
    settings.figAtr.Clear();
    settings.lineSize = 0.0;
    settings.colorSelect = 0;
}

void GetExecuteArrowProcedure(CMacroArgs&, CMacroValue& result) { result.Copy(Settings().arrow); }
void GetExecuteFigStyleProcedure(CMacroArgs&, CMacroValue& result) { result.Copy(Settings().figStyle); }
void GetExecuteFillProcedure(CMacroArgs&, CMacroValue& result) { result.Copy(Settings().fill); }
void GetExecuteFigAtrProcedure(CMacroArgs&, CMacroValue& result) { result.Copy(Settings().figAtr); }

void SetExecuteArrowProcedure(CMacroArgs& args, CMacroValue&) { StoreArrowRecord(Settings().arrow, args); }

// Four arguments here against five for SETEXECUTEFIGATR, which has the user style before the
// pattern flag.
void SetExecuteFillProcedure(CMacroArgs& args, CMacroValue&) { StoreArgumentList(Settings().fill, args, 4); }
void SetExecuteFigAtrProcedure(CMacroArgs& args, CMacroValue&) { StoreArgumentList(Settings().figAtr, args, 5); }

void GetExecuteLineSizeProcedure(CMacroArgs&, CMacroValue& result) { result.SetDouble(Settings().lineSize); }
void SetExecuteLineSizeProcedure(CMacroArgs& args, CMacroValue&) {
    Settings().lineSize = kelto::Dereferenced(*args.GetItem(0)).ToDouble();
}

void GetExecuteColorSelectProcedure(CMacroArgs&, CMacroValue& result) { result.SetLong(Settings().colorSelect); }
void SetExecuteColorSelectProcedure(CMacroArgs& args, CMacroValue&) {
    Settings().colorSelect = kelto::Dereferenced(*args.GetItem(0)).ToLong();
}

}  // namespace klib
