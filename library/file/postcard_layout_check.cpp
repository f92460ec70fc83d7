#include "library/file/postcard_layout_check.h"

#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/messages/coded_message_box.h"
#include "library/startup/command_library_cache.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr int32_t kPostcardLibrary = 15;
constexpr int32_t kFirstPostcardStatus = 1;
constexpr int32_t kPastPostcardStatus = 48;
// Status ranges of the two tool boxes: above 16 and below 32 the first, above 32 the second.
constexpr int32_t kFirstBoxAbove = 16;
constexpr int32_t kSecondBoxAbove = 32;
constexpr int32_t kMessageButtons = 1;

DispatchPtr DocumentLayoutAreas() {
    const DispatchPtr document = GetGlobalObject(u"Document");
    CMacroValue areas;
    return document && GetPropertyByName(*document, u"AutoLayoutAreas", areas) ? ObjectOf(areas) : nullptr;
}

// Opens the postcard project and shows the tool box that suits the status; false when the
// component is not installed or its project does not open.
bool OfferPostcardToolBox(int32_t status) {
    CMacroValue installed;
    CallProcedure(u"GetPcardInstallerInfo", &installed);
    if (!kelto::Dereferenced(installed).ToBool()) return false;
    CMacroValue project;
    CallProcedure(u"OpenPCProjFile", &project);
    if (!ObjectOf(project)) return false;
    if (status > kFirstBoxAbove && status < kSecondBoxAbove) {
        CallProcedure(u"PC_DisplayToolBox", nullptr, CMacroArgSpec().SetLong(1));
    } else if (status > kSecondBoxAbove) {
        CallProcedure(u"PC_DisplayToolBox", nullptr, CMacroArgSpec().SetLong(2));
    }
    return true;
}

}  // namespace

void CheckPostcardLayoutAreas(int32_t) {
    const DispatchPtr areas = DocumentLayoutAreas();
    if (!areas) return;
    CMacroValue value;
    if (!GetPropertyByName(*areas, u"Status", value)) return;
    const int32_t status = kelto::Dereferenced(value).ToLong();
    if (status < kFirstPostcardStatus || status >= kPastPostcardStatus) return;
    const CommandLibraryUse library(kPostcardLibrary);
    if (OfferPostcardToolBox(status)) return;
    static_cast<void>(ShowErrorByCode(kPostcardComponentMissing, nullptr, kMessageButtons, 0));
    static_cast<void>(PutPropertyByName(*areas, u"StatusEnable", CMacroArgSpec().SetBool(0)));
}

}  // namespace klib
