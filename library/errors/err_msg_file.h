#pragma once
// The message-file object ("VL.ErrorBMessage.1"): up to seven message libraries, named by
// ADDFILE in the order they are added and loaded only when a message is first looked up in them.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"

namespace klib {

namespace add_file_result {
inline constexpr int32_t kAdded = 0;  // or present already
inline constexpr int32_t kBadName = 1;
inline constexpr int32_t kFull = 2;
}  // namespace add_file_result

class CErrMsgFile : public kelto::CAutomationObject<CErrMsgFile> {
    PLAT_DECLARE_DYNCREATE(CErrMsgFile)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from err_msg_file.members
    static constexpr size_t kMaxFiles = 7;

    CErrMsgFile();
    ~CErrMsgFile() override;

    // Adds a library by name (kept in code page 932, compared byte for byte).
    int32_t AddFile(std::u16string_view name);

    // FILENAME: the names added, from 1; its put leaves them as they are. ADDFILE(name).
    void GetFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::vector<std::string> files_;
};

}  // namespace klib
