// The help-command parameter buffer as the help-command library may fill it: any bytes put in
// the buffer (the rest zero), then every dialog-operation record read and consumed in order. A
// text must stay within its 64 bytes and hold no NUL, a consumed record must read as the end,
// and reading past the last record must give the end; anything else aborts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "library/startup/help_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    klib::HelpCommandState state;
    std::copy_n(data, std::min(size, state.parameters.size()), state.parameters.begin());
    for (size_t record = 0; record <= klib::kDialogOperationRecordCount; ++record) {
        const klib::DialogOperation operation = state.CurrentOperation();
        if (operation.text.size() > 32 || operation.text.find(u'\0') != std::u16string::npos) std::abort();
        if (record == klib::kDialogOperationRecordCount && !operation.IsEnd()) std::abort();
        const size_t cursor = state.operationCursor;
        state.ConsumeOperation();
        if (cursor < klib::kDialogOperationRecordCount) {
            state.operationCursor = cursor;
            if (!state.CurrentOperation().IsEnd()) std::abort();
            state.operationCursor = cursor + 1;
        }
    }
    return 0;
}
