#include "library/errors/err_msg_file.h"

#include <algorithm>

#include "common/runtime/macro_array.h"
#include "library/frame/library_app_lock.h"
#include "library/frame/macro_text_value.h"
#include "platform/text/code_page_932.h"

namespace klib {

PLAT_IMPLEMENT_DYNCREATE(CErrMsgFile, plat::CCmdTarget)

CErrMsgFile::CErrMsgFile() { LibraryAppLock().Lock(); }

CErrMsgFile::~CErrMsgFile() { LibraryAppLock().Unlock(); }

int32_t CErrMsgFile::AddFile(std::u16string_view name) {
    if (name.empty()) return add_file_result::kBadName;
    std::optional<std::string> bytes = plat::Utf16ToCp932(name);
    if (!bytes || bytes->empty()) return add_file_result::kBadName;
    if (std::find(files_.begin(), files_.end(), *bytes) != files_.end()) return add_file_result::kAdded;
    if (files_.size() >= kMaxFiles) return add_file_result::kFull;
    files_.push_back(std::move(*bytes));
    return add_file_result::kAdded;
}

void CErrMsgFile::GetFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    int32_t key = 1;
    for (const std::string& file : files_) {
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{key++}),
                     plat::Cp932ToUtf16(file, plat::Cp932Invalid::kReplace).value_or(u""));
    }
}

void CErrMsgFile::PutFileName(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CErrMsgFile::AddFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(AddFile(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

}  // namespace klib
