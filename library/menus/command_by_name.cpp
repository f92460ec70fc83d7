#include "library/menus/command_by_name.h"

#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"
#include "platform/util/message_beep.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

}  // namespace

int32_t GrayoutStatusOfName(kelto::CDispatchPart& status, const kelto::CMacroString& command) {
    CMacroValue answer;
    if (!CallMethodByName(status, u"GetGrayoutStatus", &answer, CMacroArgSpec().SetString(command),
                          CMacroArgSpec().SetLong(command_name_kind::kInternal))) {
        RaiseMissingMember();
    }
    return answer.ToLong();
}

int32_t GrayoutStatusOfId(kelto::CDispatchPart& status, int32_t id) {
    CMacroValue answer;
    if (!CallMethodByName(status, u"GetGrayoutStatus", &answer, CMacroArgSpec().SetLong(id),
                          CMacroArgSpec().SetLong(command_name_kind::kId))) {
        RaiseMissingMember();
    }
    return answer.ToLong();
}

void CommandSetRun(const kelto::CMacroString& name, int32_t type) {
    if (type != command_name_kind::kWritten && type != command_name_kind::kInternal) return;
    const auto status = RequireGlobal(u"KeltoStatus");
    kelto::CMacroString command(name);
    if (type == command_name_kind::kWritten) {
        CMacroValue converted;
        if (!CallMethodByName(*status, u"ConvertName", &converted, CMacroArgSpec().SetString(name),
                              CMacroArgSpec().SetLong(command_name_kind::kWritten),
                              CMacroArgSpec().SetLong(command_name_kind::kInternal))) {
            RaiseMissingMember();
        }
        converted.ToString(command);
    }
    if (GrayoutStatusOfName(*status, command) == 0) {
        plat::MessageBeep();
        return;
    }
    auto* application = PeekApplication();
    if (!application) RaiseMissingMember();
    const auto commandSet = RequireObjectProperty(*application, u"CommandSet");
    if (!CallMethodByName(*commandSet, u"Run", nullptr, CMacroArgSpec().SetString(command))) RaiseMissingMember();
}

void CommandSetRunProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    CommandSetRun(name, args.GetItem(1)->ToLong());
}

void MessageBeepProcedure(kelto::CMacroArgs&, CMacroValue&) { plat::MessageBeep(); }

void GetDisplayEscMenu(kelto::CMacroArgs&, CMacroValue& result) {
    CMacroValue setting;
    CallProcedure(u"GetRegGeneralOperation", &setting, CMacroArgSpec().SetWide(u"DisplayESCMenu"));
    result.SetLong(setting.GetType() == kelto::macro_type::kEmpty ? 0 : setting.ToLong());
}

}  // namespace klib
