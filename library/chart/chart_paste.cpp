/*
 * Decides what a paste into the active chart means and carries it out. GetChartPasteKind asks the
 * chart itself first and walks the clipboard's format list only when the chart claims nothing
 * there. The paste command acts on the answer: graph data and drawings are pasted in an undo step
 * under the wait cursor, while text opens a dialog after the cursor is taken down.
 */
#include "library/chart/chart_paste.h"

#include "common/runtime/macro_error.h"
#include "library/chart/chart_command_steps.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_figure_mode.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/chart_state_procedures.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// The chart server's own format for the figures it copies.
constexpr char16_t kChartFiguresFormat[] = u"VL.Chart.1 Figures";
// A clipboard reports at most this many formats; a larger count is not walked past it.
constexpr int32_t kMaxClipboardFormats = 4096;

int32_t PasteKindOfFormats(kelto::CDispatchPart& clipboard) {
    // Class of the latest format read; it serves as the answer only when a macro exception breaks
    // off the walk.
    int32_t last = kNothingToPaste;
    bool text = false;
    try {
        const plat::ComPtr<kelto::CDispatchPart> formats = ObjectMemberOf(clipboard, u"Formats");
        if (!formats) return kNothingToPaste;
        const int32_t count = LongMemberOf(*formats, u"Count");
        // Counts from 1; a count of zero or less skips the loop and ends as nothing to paste.
        for (int32_t i = 1; i <= count && i <= kMaxClipboardFormats; ++i) {
            CMacroValue item;
            CallDefaultMember(*formats, item, CMacroArgSpec().SetLong(i));
            const plat::ComPtr<kelto::CDispatchPart> format = ObjectOf(item);
            last = format ? ClassifyClipboardFormat(TextMemberOf(*format, u"Name")) : kNothingToPaste;
            // A drawing wins at once, but text only after the whole list: text followed by
            // `VLDrawing` gives a drawing, text followed by an unknown name gives text.
            if (last == kDrawingToPaste) return kDrawingToPaste;
            if (last == kTextToPaste) text = true;
        }
    } catch (const kelto::CMacroException&) {
        // The failure is absorbed here, so the macro error is reset too; exceptions of other types
        // pass through.
        kelto::ResetMacroError();
        return last;
    }
    return text ? kTextToPaste : kNothingToPaste;
}

}  // namespace

int32_t ClassifyClipboardFormat(std::u16string_view name) {
    // Names must match whole and in case: `vldrawing` would be classed as nothing to paste.
    if (name == u"テキスト") return kTextToPaste;
    if (name == u"VLDrawing" || name == u"Lumoドキュメント" || name == kChartFiguresFormat) return kDrawingToPaste;
    return kNothingToPaste;
}

int32_t GetChartPasteKind() {
    const plat::ComPtr<kelto::CDispatchPart> engine = GetGlobalObject(u"MacroEngine");
    if (!engine) return kNothingToPaste;
    CMacroValue made;
    // The outcome is ignored because the chart's own check below needs no clipboard object; a null
    // one matters only at the last line.
    static_cast<void>(CallMethodByName(*engine, u"CreateObject", &made, CMacroArgSpec().SetWide(u"VL.Clipboard.1")));
    const plat::ComPtr<kelto::CDispatchPart> clipboard = ObjectOf(made);
    kelto::CDispatchPart* chart = GetActiveChartObject();
    if (chart == nullptr) return kNothingToPaste;
    if (BoolMemberOf(*chart, u"xvlIsQUGraphOnClipBoard")) {
        return ReadLongMember(*chart, u"FigureExist") != 0 ? kDrawingToPaste : kGraphDataToPaste;
    }
    return clipboard ? PasteKindOfFormats(*clipboard) : kNothingToPaste;
}

void ChartPasteProcedure(kelto::CMacroArgs&, CMacroValue&) {
    DisplayChartWaitCursor(true);
    int32_t kind = kNothingToPaste;
    try {
        kind = GetChartPasteKind();
        kelto::CDispatchPart* chart = GetActiveChartObject();
        if (chart != nullptr && kind == kGraphDataToPaste) {
            OpenChartUndoStep(*chart);
            CallPlainMethod(*chart, u"Paste");
        } else if (chart != nullptr && kind == kDrawingToPaste) {
            EnterChartFigureSelectMode();
            OpenChartUndoStep(*chart);
            CallPlainMethod(*chart, u"FigurePaste");
        }
    } catch (...) {
        // Ends the wait cursor on failure too, before the exception travels on to the caller.
        DisplayChartWaitCursor(false);
        throw;
    }
    DisplayChartWaitCursor(false);
    // The chart is asked for again because the earlier pointer lives only inside the try block.
    if (kind == kTextToPaste && GetActiveChartObject() != nullptr) OpenPlainChartDialog(u"貼付");
}

}  // namespace klib
