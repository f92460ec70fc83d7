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

// `record` becomes a new array of the frame's arguments 1 to n, each copied as passed.
void StoreArguments(CMacroValue& record, const CMacroArgs& args, int32_t count) {
    record.Clear();
    record.MakeArray();
    for (int32_t i = 0; i < count; ++i) {
        CMacroValue element;
        element.Copy(kelto::Dereferenced(*args.GetItem(static_cast<uint32_t>(i))));
        SetArrayItemByIndex(*record.GetArray(), i + 1, element);
    }
}

}  // namespace

void ReplaceExecuteFigStyle(CMacroValue& record) {
    Settings().figStyle.Clear();
    Settings().figStyle.Copy(record);
    record.Clear();
}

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

void SetExecuteArrowProcedure(CMacroArgs& args, CMacroValue&) {
    CMacroValue record;
    record.MakeArray();
    PutKeyedLong(record, u"STYLE", kelto::Dereferenced(*args.GetItem(0)).ToLong());
    PutKeyedLong(record, u"SIDE", kelto::Dereferenced(*args.GetItem(1)).ToLong());
    PutKeyedDouble(record, u"HEADLENGTH", kelto::Dereferenced(*args.GetItem(2)).ToDouble());
    PutKeyedLong(record, u"ANGLE1", kelto::Dereferenced(*args.GetItem(3)).ToLong());
    PutKeyedLong(record, u"ANGLE2", kelto::Dereferenced(*args.GetItem(4)).ToLong());
    Settings().arrow.Clear();
    Settings().arrow.Copy(record);
}

void SetExecuteFillProcedure(CMacroArgs& args, CMacroValue&) { StoreArguments(Settings().fill, args, 4); }
void SetExecuteFigAtrProcedure(CMacroArgs& args, CMacroValue&) { StoreArguments(Settings().figAtr, args, 5); }

void GetExecuteLineSizeProcedure(CMacroArgs&, CMacroValue& result) { result.SetDouble(Settings().lineSize); }
void SetExecuteLineSizeProcedure(CMacroArgs& args, CMacroValue&) {
    Settings().lineSize = kelto::Dereferenced(*args.GetItem(0)).ToDouble();
}

void GetExecuteColorSelectProcedure(CMacroArgs&, CMacroValue& result) { result.SetLong(Settings().colorSelect); }
void SetExecuteColorSelectProcedure(CMacroArgs& args, CMacroValue&) {
    Settings().colorSelect = kelto::Dereferenced(*args.GetItem(0)).ToLong();
}

}  // namespace klib
