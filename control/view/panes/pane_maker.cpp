/*
 * Maps a pane's control id to the window class that makes it and the sheet it serves, in one
 * switch without state; the screen type matters just for panes tied to the main sheet.
 */
#include "control/view/panes/pane_maker.h"

#include "control/view/panes/pane_ids.h"
#include "control/view/panes/view_settings.h"

namespace vlk {

std::optional<PaneMaking> PaneMakingOf(int32_t id, int32_t screenType) {
    // Screen types other than draft, print included, pair the main rulers with the image sheet.
    const int32_t mainSheet = screenType == kScreenDraft ? kPaneDraftMain : kPaneImageSheet;
    switch (id) {
        case kPaneHRuler: return PaneMaking{PaneClass::kHorizontalRulerGauge, mainSheet};
        case kPaneBottomRuler: return PaneMaking{PaneClass::kBottomRuler, mainSheet};
        case kPaneVRuler: return PaneMaking{PaneClass::kVerticalRulerGauge, mainSheet};
        case kPaneRightRuler: return PaneMaking{PaneClass::kRightRuler, mainSheet};
        case kPaneImageSheet: return PaneMaking{PaneClass::kImageSheet, kPaneImageSheet};
        case kPaneDraftMain: return PaneMaking{PaneClass::kDraftMainSheet, mainSheet};
        case kPaneDraftFootnote: return PaneMaking{PaneClass::kDraftFootnoteSheet, kPaneDraftFootnote};
        case kPaneLinePitch: return PaneMaking{PaneClass::kLinePitchColumn, kPaneDraftMain};
        case kPaneFootnoteLinePitch: return PaneMaking{PaneClass::kLinePitchColumn, kPaneDraftFootnote};
        case kPaneLineNumber: return PaneMaking{PaneClass::kLineNumberColumn, kPaneDraftMain};
        case kPaneFootnoteLineNumber: return PaneMaking{PaneClass::kLineNumberColumn, kPaneDraftFootnote};
        // An empty partner is distinct from a sheet id, so callers must test it before reading the
        // value.
        case kPaneFootnoteSeparator: return PaneMaking{PaneClass::kFootnoteSeparator, std::nullopt};
        case kPaneVSeparator: return PaneMaking{PaneClass::kVerticalSeparator, std::nullopt};
        case kPaneFootnoteRightRuler: return PaneMaking{PaneClass::kRightRuler, kPaneDraftFootnote};
        // Both space windows, beside the main text and beside the footnotes, share the draft main
        // sheet as partner.
        case kPaneSpace:
        case kPaneFootnoteSpace: return PaneMaking{PaneClass::kSpaceWindow, kPaneDraftMain};
        case kPaneLinkBox: return PaneMaking{PaneClass::kLinkBox, std::nullopt};
        case kPaneLineNumberTitle: return PaneMaking{PaneClass::kLineNumberTitle, kPaneDraftMain};
        case kPaneLineFeedTitle: return PaneMaking{PaneClass::kLineFeedTitle, kPaneDraftMain};
        case kPaneSpaceTitle: return PaneMaking{PaneClass::kSpaceTitle, kPaneDraftMain};
        case kPaneFootnoteVRuler: return PaneMaking{PaneClass::kVerticalRulerGauge, kPaneDraftFootnote};
        // kPaneAuxColumn and kPaneAuxBand end here as well as unknown ids: they have a place in
        // the layout but no window class, so callers must expect nothing even for a listed id.
        default: return std::nullopt;
    }
}

}  // namespace vlk
