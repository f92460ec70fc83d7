#include "library/menus/startup_complete.h"

#include "library/file/url_box.h"
#include "library/menus/hyperlink_buttons.h"
#include "library/startup/start_flags.h"
#include "library/startup/startup_steps.h"

namespace klib {

// The document data-access library's start-up entry is not called: this system has no such
// library, and its effect is the library's own.
void KeltoInitComplete(kelto::CMacroArgs&, kelto::CMacroValue&) {
    TheStartFlags().toolboxReady = true;
    StartupSteps steps;
    steps.Run([] { UpdateUrlBox(); });
    steps.Run([] { DIZEZ_HLinkCheckGrayout(); });
    steps.Finish();
}

}  // namespace klib
