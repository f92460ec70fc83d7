#pragma once
// A document window set up once the host has loaded a document into it (ONLOADDOC): the main
// menu bar activated, the window's macros read, its control's session opened with the host's
// status object (ATTACHKELTOSTATUS), its caption set (for a document embedded in another
// application, the container document's name, "の" and its own), the user's edit and operation
// settings applied (INITIALIZENEWWINDOW), and the input mode, character information and toolbox
// refreshed. Also the getters GETDISPLAYFULLSCREEN and GETEDITSETUP.

#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The names of the container application and document of an embedded run, as the host told them.
struct ContainerNames {
    std::u16string application;
    std::u16string document;
};
ContainerNames& StoredContainerNames();
// True once a window's status object has been attached: from then on the container names are
// passed on to "KeltoStatus" as they come.
bool WindowLoaded();
// Back to the values as loaded; the library object does it when it goes.
void ClearDocumentWindowSetupState();

void OnLoadDocument(kelto::CDispatchPart& window);
bool AttachKeltoStatus(kelto::CDispatchPart& window);
void InitializeNewWindow(kelto::CDispatchPart& window);

void OnLoadDocProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void AttachKeltoStatusProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InitializeNewWindowProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETDISPLAYFULLSCREEN(): the application's DisplayFullScreen.
void GetDisplayFullScreenProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// GETEDITSETUP(name?): the edit-setup setting of that name, or the whole edit-setup array when
// the name is missing or empty.
void GetEditSetupProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
