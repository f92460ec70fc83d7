/*
 * Keeps the drawing object held by the library in step with the active document's figure mode. The
 * start procedure stores the document's object through SETVLDRAW, the mode-change and selection
 * procedures read it back through GETVLDRAW, and the end procedure clears it and then ends the
 * mode. Objects are reached by name, so a missing window or object shows up as a null pointer that
 * each procedure has to test.
 */
#include "host/objects/drawing_library_procedures.h"

#include "common/runtime/macro_error.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kFigureFunctionMode = 10;
constexpr int32_t kFigureSelectButton = 433;
constexpr int32_t kFigureSelectEditMode = 10;

// Lets go by storing an empty value through the same library procedure that FigureStartCheck2 uses
// to store the object.
void ReleaseDrawingObject() {
    CMacroValue nothing;
    klib::CallProcedure(u"SETVLDRAW", nullptr, CMacroArgSpec().SetValueRef(&nothing));
}

// The document's figure mode ends by FIGUREEND, whose mode change runs the library's
// function-out handler, which ends the mode again by name: that inner call does nothing.
bool g_endingFigureMode = false;

// Holds the flag for one scope, so it is cleared even when a call inside raises an error. Copying
// is barred because a copy's destructor would clear the flag while the mode is still ending.
class EndingFigureMode {
public:
    EndingFigureMode() { g_endingFigureMode = true; }
    ~EndingFigureMode() { g_endingFigureMode = false; }
    EndingFigureMode(const EndingFigureMode&) = delete;
    EndingFigureMode& operator=(const EndingFigureMode&) = delete;
};

}  // namespace

DispatchPtr ActiveDocument() {
    const DispatchPtr window = klib::GetGlobalObject(u"Window");
    return window ? klib::ObjectMemberOf(*window, u"Document") : nullptr;
}

DispatchPtr HeldDrawingObject() {
    CMacroValue held;
    klib::CallProcedure(u"GETVLDRAW", &held);
    return klib::ObjectOf(kelto::Dereferenced(held));
}

void FigureStartCheck2(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetBool(0);
    const DispatchPtr document = ActiveDocument();
    if (!document) return;
    // The call's outcome is ignored: whether the document has a FIGURE object afterwards decides
    // the answer.
    if (klib::WindowFunctionMode() != kFigureFunctionMode) {
        static_cast<void>(klib::CallMethodByName(*document, u"FIGURESTART", nullptr));
    }
    CMacroValue figure;
    if (!klib::GetPropertyByName(*document, u"FIGURE", figure) || !klib::ObjectOf(kelto::Dereferenced(figure))) return;
    klib::CallProcedure(u"SETVLDRAW", nullptr, CMacroArgSpec().SetValueRef(&figure));
    result.SetBool(1);
}

void FigureModeEnd(kelto::CMacroArgs&, CMacroValue&) {
    // The inner call that FIGUREEND sets off returns here; without this test it would call
    // FIGUREEND again from within itself.
    if (g_endingFigureMode) return;
    const EndingFigureMode ending;
    ReleaseDrawingObject();
    if (const DispatchPtr document = ActiveDocument()) {
        static_cast<void>(klib::CallMethodByName(*document, u"FIGUREEND", nullptr));
    }
}

void ChangeFigMode(kelto::CMacroArgs& args, CMacroValue&) {
    // The count is tested first, so a call without arguments is refused as not implemented and
    // argument 0 is not read.
    if (args.GetCount() < 1 || klib::LongArgumentAt(args, 0) != kFigureSelectButton) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    }
    const DispatchPtr drawing = HeldDrawingObject();
    if (!drawing) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    static_cast<void>(
        klib::CallMethodByName(*drawing, u"EnterEditMode", nullptr, CMacroArgSpec().SetLong(kFigureSelectEditMode)));
}

void RangeCountCheck(kelto::CMacroArgs&, CMacroValue& result) {
    const DispatchPtr drawing = HeldDrawingObject();
    const DispatchPtr range = drawing ? klib::ObjectMemberOf(*drawing, u"range") : nullptr;
    result.SetBool(range && klib::LongMemberOf(*range, u"Count") > 0 ? 1 : 0);
}

}  // namespace khost
