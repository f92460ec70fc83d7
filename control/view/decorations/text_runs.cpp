#include "control/view/decorations/text_runs.h"

#include <algorithm>
#include <span>

#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/decorations/char_look.h"
#include "control/view/decorations/deco_geometry.h"
#include "control/view/decorations/line_draw_context.h"
#include "control/view/panes/view_settings.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr int32_t kBaselineAlignment = 24;
constexpr int32_t kCentredAcross = 96;

bool SameRun(const CTextRun& run, const CCharLook& look, plat::gfx::Point start) {
    return run.start.y == start.y && run.look.DrawsLike(look);
}

}  // namespace

plat::gfx::Point TextPoint(const CCharLook& look, const CDecoItem& item) {
    if ((look.font.alignment & ~kCentredAcross) != kBaselineAlignment) return {item.x, item.y};
    // Vertical text stands on the middle of its column.
    return {item.x, look.font.vertical != 0 ? item.y + item.height / 2 : item.baseline};
}

void CTextRunCollector::Add(const CCharLook& look, const CDecoItem& item) {
    if (look.IsEditMark()) return;
    const plat::gfx::Point at = TextPoint(look, item);
    if (current_.empty() || !SameRun(current_.front(), look, at)) {
        Keep();
        const auto kept = std::find_if(kept_.begin(), kept_.end(),
                                       [&](const CTextRun& run) { return SameRun(run, look, at); });
        if (kept != kept_.end()) {
            current_.push_back(std::move(*kept));
            kept_.erase(kept);
        } else {
            // Room for a line's characters, so that a run does not grow by steps.
            constexpr size_t kRunRoom = 64;
            CTextRun& run = current_.emplace_back(CTextRun{look, at, {}, {}});
            run.codes.reserve(kRunRoom);
            run.offsets.reserve(kRunRoom + 1);
        }
    }
    CTextRun& run = current_.front();
    const int32_t offset = item.x - run.start.x;
    if (!run.offsets.empty()) run.offsets.pop_back();  // the end offset moves behind the new character
    run.codes.push_back(look.code);
    run.offsets.push_back(offset);
    run.offsets.push_back(offset + item.width);
}

// A run is kept under its look and its vertical position: a kept run of the same look at
// another position stays as it is, so that no text is lost.
void CTextRunCollector::Keep() {
    if (current_.empty()) return;
    kept_.push_back(std::move(current_.front()));
    current_.clear();
}

std::vector<CTextRun> CTextRunCollector::Runs() const {
    std::vector<CTextRun> runs = kept_;
    runs.insert(runs.end(), current_.begin(), current_.end());
    return runs;
}

void CTextRunCollector::Draw() {
    Keep();
    if (context_.canvas != nullptr) {
        for (const CTextRun& run : kept_) DrawRun(run);
    }
    kept_.clear();
}

void CTextRunCollector::DrawRun(const CTextRun& run) {
    CRirCanvas& canvas = *context_.canvas;
    const CanvasModeScope mode(canvas, kCopyTransparent, false);
    const plat::gfx::Point at = ToDevice(context_, run.start);
    const std::span<const int32_t> along(run.offsets.data(), run.codes.size());
    const int32_t key = plat::LowHalf(run.look.fontKind);
    // Drawing reports nothing a caller could act on: a font or a text output that fails
    // leaves the run undrawn.
    const auto output = [&](const CRirText& text, plat::gfx::Point point, bool cached) {
        if (cached && canvas.SelectFontByKey(key, text) != 0 && canvas.SelectCachedFont(key) != 0) {
            static_cast<void>(canvas.TextOut(point.x, point.y, 0, nullptr, run.codes, along, {}, 0, true));
            static_cast<void>(canvas.PopCachedFont());
        } else if (canvas.SelectFont(text, false) != 0) {
            static_cast<void>(canvas.TextOut(point.x, point.y, 0, nullptr, run.codes, along, {}, 0, true));
            static_cast<void>(canvas.PopFont(false));
        }
    };
    if (run.look.shadow != 0) {
        const plat::gfx::Point offset = ShadowOffset(run.look);
        output(ShadowText(run.look), {at.x + offset.x, at.y + offset.y}, false);
    }
    CRirTextAttributes colours;
    if (context_.settings != nullptr) {
        colours.textColour = context_.settings->GetCharColor(kTargetCurrent);
        colours.backColour = context_.settings->GetBackgroundColorForType(kTargetCurrent);
    }
    colours.vertical = context_.vertical ? 1 : 0;
    if (!(canvas.GetTextAttributes() == colours)) {
        canvas.ReleaseFonts();
        canvas.SetTextAttributes(colours);
    }
    output(LookText(run.look), at, true);
}

}  // namespace vlk
