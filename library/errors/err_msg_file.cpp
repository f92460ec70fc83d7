/*
 * Keeps an ordered list of message library names and makes message objects from them. AddFile only
 * records a name; FindModule loads a library and reads its header when a lookup reaches it, and
 * keeps both in the entry for later lookups. CreateMessage takes the group from the code, lets
 * FindModule choose the library and wraps the stored message in an object. The order of adding
 * matters, since the first library that declares a group answers for it.
 */
#include "library/errors/err_msg_file.h"

#include <algorithm>

#include "common/runtime/macro_array.h"
#include "library/errors/error_message.h"
#include "library/errors/message_library_format.h"
#include "library/frame/library_app_lock.h"
#include "library/frame/macro_text_value.h"
#include "platform/text/code_page_932.h"
#include "platform/util/path_map.h"

namespace klib {

PLAT_IMPLEMENT_DYNCREATE(CErrMsgFile, plat::CCmdTarget)

CErrMsgFile::CErrMsgFile() { LibraryAppLock().Lock(); }

// Pairs with the constructor's Lock, so each object holds the library lock for exactly its own
// lifetime.
CErrMsgFile::~CErrMsgFile() { LibraryAppLock().Unlock(); }

int32_t CErrMsgFile::AddFile(std::u16string_view name) {
    if (name.empty()) return add_file_result::kBadName;
    std::optional<std::string> bytes = plat::Utf16ToCp932(name);
    if (!bytes || bytes->empty()) return add_file_result::kBadName;
    const auto same = [&](const MessageFileEntry& entry) { return entry.name == *bytes; };
    // Comes before the limit, so repeating a known name still answers kAdded when all seven places
    // are taken.
    if (std::any_of(files_.begin(), files_.end(), same)) return add_file_result::kAdded;
    if (files_.size() >= kMaxFiles) return add_file_result::kFull;
    MessageFileEntry entry;
    entry.name = std::move(*bytes);
    files_.push_back(std::move(entry));
    return add_file_result::kAdded;
}

void CErrMsgFile::GetFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.MakeArray();
    int32_t key = 1;
    // Walks the list in the order of adding, so key 1 is the library searched first.
    for (const MessageFileEntry& file : files_) {
        SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{key++}),
                     plat::Cp932ToUtf16(file.name, plat::Cp932Invalid::kReplace).value_or(u""));
    }
}

void CErrMsgFile::PutFileName(kelto::CMacroArgs&, kelto::CMacroValue&) {}

void CErrMsgFile::AddFile(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(AddFile(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

// The pointer returned goes into files_ and is good only until another library is added.
CErrMsgFile::MessageFileEntry* CErrMsgFile::FindModule(int16_t group) {
    for (MessageFileEntry& entry : files_) {
        if (!entry.module) {
            // The name is a path as the host gives it, local or Windows-style.
            const std::optional<std::u16string> wide = plat::Cp932ToUtf16(entry.name);
            const std::optional<std::string> path = wide ? plat::ProcessPathMapper().ToLocalAbsolute(*wide) : std::nullopt;
            if (!path) continue;
            entry.module = plat::ResourceLibrary::Load(*path);
            if (!entry.module) continue;
        }
        // A header that yields no groups leaves the count at 0 and is read again at the next
        // lookup.
        if (entry.keyCount == 0) {
            const std::optional<MessageLibraryGroups> groups = ReadLibraryGroups(*entry.module);
            if (!groups) continue;
            entry.keyCount = groups->count;
            entry.keys = groups->keys;
        }
        const auto first = entry.keys.begin();
        // Only the first keyCount slots are declared groups; a zero in an unused slot must not
        // pass for group 0.
        if (std::find(first, first + entry.keyCount, group) != first + entry.keyCount) return &entry;
    }
    return nullptr;
}

plat::ComPtr<kelto::CDispatchPart> CErrMsgFile::CreateMessage(int32_t code) {
    // The unsigned shift brings in zeros, and the cast then gives the signed form the keys have:
    // 0x00020005 gives group 2, 0x80010005 gives -32767.
    MessageFileEntry* const entry = FindModule(static_cast<int16_t>(static_cast<uint32_t>(code) >> 16));
    if (!entry) return nullptr;
    const std::optional<StoredMessage> stored = ReadStoredMessage(*entry->module, static_cast<uint32_t>(code));
    // Later libraries are not tried, even if one of them declares the same group.
    if (!stored) return nullptr;
    // The message shares ownership of the module, so its texts can still be loaded after this
    // object has gone.
    return kelto::AdoptDispatch(new CErrorMessage(entry->module, *stored, GetDispatch()));
}

void CErrMsgFile::GetErrorMessage(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    const plat::ComPtr<kelto::CDispatchPart> message = CreateMessage(kelto::Dereferenced(*args.GetItem(0)).ToLong());
    if (message) result.SetObject(message.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib
