#pragma once
// The shortcut object ("VL.ShortBCut.1"): reads the fields of a shell shortcut file
// (shell_link_file.h) and finds the user's Send To folder. Nothing is raised: ERRORCODE holds the
// result of the last reading (0 at first), and a reading that failed answers the empty text, or
// 0 for the show command. Texts pass through the 8-bit form of 260 bytes the shell answers in.

#include <cstdint>
#include <optional>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"

namespace klib {

struct ShellLinkFields;

namespace shortcut_path {
inline constexpr int32_t kUncPriority = 2;  // GETPATH's flags for the network form
}  // namespace shortcut_path

// The user's Send To folder: "kelto/SendTo" in the configuration home ($XDG_CONFIG_HOME, else
// $HOME/.config); none when neither is an absolute path.
std::optional<std::u16string> SendToFolder();

class CVlShrct : public kelto::CAutomationObject<CVlShrct> {
    PLAT_DECLARE_DYNCREATE(CVlShrct)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from shortcut.members

    CVlShrct();
    ~CVlShrct() override;

    void GetErrorCode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GETDESCRIPTION, GETWORKINGDIRECTORY, GETARGUMENTS(shortcut file): that field.
    void GetDescription(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWorkingDirectory(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetArguments(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GETPATH(shortcut file, flags): the target's network form for flags 2 (its local path when
    // it has none), else its local path; ERRORCODE 1 when the shortcut names no path.
    void GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GETSHOWCMD(shortcut file): the window's show command.
    void GetShowCmd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GETSENDTODIRECTORY(): SendToFolder(); E_FAIL and the empty text without one.
    void GetSendToDirectory(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The shortcut named by argument 0 loaded into `fields`; false (ERRORCODE set) when it fails.
    bool Load(kelto::CMacroArgs& args, ShellLinkFields& fields);
    // The field of the shortcut into `result`, or the empty text when the load failed.
    void ReadText(kelto::CMacroArgs& args, std::u16string ShellLinkFields::*field, kelto::CMacroValue& result);

    int32_t errorCode_ = 0;
};

}  // namespace klib
