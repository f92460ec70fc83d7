/*
 * Answers host events through thin procedures that unpack the macro arguments and call plain
 * functions working on the host's global objects. One shared state holds the container's names and
 * the window-loaded flag. OnSetHostNames stores the names as soon as a Window object exists, but
 * tells the status object only once the flag is set; until then the names wait in the state for
 * whoever reads StoredContainerNames.
 */
#include "library/commands/application_events.h"

#include "library/commands/host_calls.h"
#include "library/file/quit_state.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/help_command_requests.h"
#include "library/startup/required_calls.h"
#include "library/startup/start_flags.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;

constexpr int32_t kEnterKey = 13;

struct ApplicationEventState {
    ContainerNames containerNames;
    bool windowLoaded = false;
};
ApplicationEventState g_events;

}  // namespace

ContainerNames& StoredContainerNames() { return g_events.containerNames; }
bool WindowLoaded() { return g_events.windowLoaded; }
void SetWindowLoaded(bool loaded) { g_events.windowLoaded = loaded; }
int32_t GetMflAutoMacroMode() { return TheStartFlags().autoMacroOffCurrent ? 1 : 0; }
int32_t GetMdlAutoMacroMode() { return TheStartFlags().autoLoadMessageOffCurrent ? 1 : 0; }
// Assigns over the same object, so a reference taken earlier from StoredContainerNames stays valid
// and then reads empty names.
void ClearApplicationEventState() { g_events = ApplicationEventState{}; }

void EventKeyEventApl(int32_t key, int32_t) {
    if (LongOnGlobal(u"Windows", u"Count") == 0 || BoolOnGlobal(u"APPLICATION", u"RunEmbedded")) {
        // The key assignment's handling without a window lies with the key commands, not built.
        RaiseNotBuilt();
    }
    if (key == kEnterKey) PutOnGlobal(u"Window", u"WindowState", CMacroArgSpec().SetLong(0));
}

void OnSetHostNames(const std::u16string& application, const std::u16string& document) {
    if (!GetGlobalObject(u"Window")) return;
    // Stores the document name as given; the extended caption below is only shown and passed on,
    // never kept.
    g_events.containerNames = {application, document};
    std::u16string caption = document;
    if (const plat::ComPtr<kelto::CDispatchPart> shown = GetGlobalObject(u"Document")) {
        if (!BoolOnGlobal(u"Document", u"xvlQAM")) {
            kelto::CMacroValue name;
            static_cast<void>(GetPropertyByName(*shown, u"Name", name));
            // With the container document "A" and a document named "B" the caption becomes "AのB".
            caption += u"の" + TextOf(name);
            PutOnGlobal(u"Window", u"Caption", CMacroArgSpec().SetWide(caption.c_str()));
        }
    }
    if (g_events.windowLoaded) {
        CallOnGlobal(u"KeltoStatus", u"SetHostNames", nullptr, CMacroArgSpec().SetWide(application.c_str()),
                     CMacroArgSpec().SetWide(caption.c_str()));
    }
}

void EventKeyEventAplProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    EventKeyEventApl(LongArgumentAt(args, 0), LongArgumentAt(args, 1));
}

void EventReceiveMessageProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    // Other message names are ignored, and the argument at index 1 is not read.
    if (TextOf(*args.GetItem(0)) == u"VLHelpCommand") OnHelpCommand(LongArgumentAt(args, 2), LongArgumentAt(args, 3));
}

void OnSetHostNamesProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    OnSetHostNames(TextOf(*args.GetItem(0)), TextOf(*args.GetItem(1)));
}

void GetAplActivateProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(CurrentQuitState().applicationActive != 0 ? 1 : 0);
}

}  // namespace klib
