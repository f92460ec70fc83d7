#pragma once
// The message-file object ("VL.ErrorBMessage.1"): up to seven message libraries, named by
// ADDFILE in the order they are added and loaded only when a message is first looked up in them.
// A message is looked up in the first library whose header declares the message's group; a
// library that cannot be loaded is tried again at the next lookup, one whose header fails its
// checks serves no group.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"
#include "platform/com/unknown.h"
#include "platform/modules/resource_library.h"

namespace klib {

class CErrorMessage;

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
    // Message `code` (group << 16 | number) of the first library that serves its group; null
    // when none does or its resources are missing.
    plat::ComPtr<kelto::CDispatchPart> CreateMessage(int32_t code);
    // GETERRORMESSAGE(code): the message as an object, or the empty value.
    void GetErrorMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct MessageFileEntry {
        std::string name;  // code page 932
        std::shared_ptr<const plat::ResourceLibrary> module;
        uint16_t keyCount = 0;  // 0 until the header has been read
        std::array<int16_t, 7> keys{};
    };
    // The first entry that serves `group`, loading libraries and reading headers on the way.
    MessageFileEntry* FindModule(int16_t group);

    std::vector<MessageFileEntry> files_;
};

}  // namespace klib
