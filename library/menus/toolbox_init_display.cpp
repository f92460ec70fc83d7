/*
 * Brings the toolbox in line with the document once its waiting toolbar definitions have been
 * read, and loads the key table after that. Two marks in one static record keep either part from
 * running twice, whether a timer or the macro procedure drives them. InitToolboxDisplay sets no
 * mark itself, so its caller must do so on an answer of 1.
 */
#include "library/menus/toolbox_init_display.h"

#include "library/file/url_box.h"
#include "library/menus/hyperlink_buttons.h"
#include "library/menus/toolbox_buttons.h"
#include "library/menus/toolbox_combos.h"
#include "library/menus/toolbox_deferred.h"
#include "library/menus/toolbox_fill.h"
#include "library/menus/toolbox_input_style.h"
#include "library/menus/toolbox_screen.h"
#include "library/startup/key_table_load.h"

namespace klib {
namespace {

// A toolbox file holds at most 1,024 toolbars; the standard toolbar is read in a step of its own.
constexpr int32_t kMostDefinitionSteps = 1026;

struct ToolboxInitMarks {
    bool displayInitialised = false;
    bool keyTableLoaded = false;
};

ToolboxInitMarks& Marks() {
    static ToolboxInitMarks marks;
    return marks;
}

}  // namespace

int32_t InitToolboxDisplay() {
    // A non-zero answer ends the step early, so the controls below are set once, after the last
    // definition.
    if (ReadNextToolBarDefinition() != 0) return 0;
    FillControlsById(kCharSizeBoxControlId);
    InputStyleFlags all;
    all.fill(true);
    DisplayInformationCombo(all);
    SyncSimpleDrawingControls();
    GetCascadeData();
    ChangeTBX_ScreenMode();
    ChangeTBX_ScreenType();
    return 1;
}

bool ToolboxDisplayInitialised() { return Marks().displayInitialised; }
bool KeyTableFileLoadedByTimer() { return Marks().keyTableLoaded; }
void MarkToolboxDisplayInitialised() { Marks().displayInitialised = true; }
void MarkKeyTableFileLoadedByTimer() { Marks().keyTableLoaded = true; }
void ResetToolboxInitMarks() { Marks() = ToolboxInitMarks{}; }

void EnforceRunTbxInitTimer(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (!Marks().displayInitialised) {
        bool done = false;
        // 1,024 toolbars, the standard one and the closing step that finds nothing waiting make
        // the limit of 1,026.
        for (int32_t step = 0; step < kMostDefinitionSteps && !done; ++step) done = InitToolboxDisplay() == 1;
        if (done) {
            UpdateUrlBox();
            DIZEZ_HLinkCheckGrayout();
            Marks().displayInitialised = true;
        }
    }
    if (!Marks().keyTableLoaded) {
        LoadKeyTableFile();
        Marks().keyTableLoaded = true;
    }
}

}  // namespace klib
