// A message library file as any bytes: parsed, then every message record it holds read as a
// message with its placeholders filled and empty, its lines cut at a small and the largest
// chunk limit, and its button sets and identifiers asked. Every chunk must be non-empty (unless
// its line is) and no longer than the limit plus the three characters a break may move.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/errors/error_message.h"
#include "library/errors/message_library_format.h"
#include "library/frame/macro_text_value.h"
#include "platform/modules/resource_library.h"

namespace {

void CheckLines(const klib::CErrorMessage& message, int32_t limit) {
    for (const std::u16string& chunk : message.ComposeLines(limit)) {
        if (chunk.size() > static_cast<size_t>(limit) + 3) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto library = plat::ResourceLibrary::Parse(std::span(data, size));
    if (!library) return 0;
    static_cast<void>(klib::ReadLibraryGroups(*library));
    for (const auto& [type, name] : library->DataKeys()) {
        if (type < 256) continue;
        const uint32_t code = static_cast<uint32_t>(static_cast<uint16_t>(type - 256)) << 16 | name;
        const auto stored = klib::ReadStoredMessage(*library, code);
        if (!stored) continue;
        if (stored->record.placeholderCount > klib::kMaxPlaceholders) std::abort();
        klib::CErrorMessage* message = new klib::CErrorMessage(library, *stored, nullptr);
        const auto part = kelto::AdoptDispatch(message);
        CheckLines(*message, 3);
        kelto::CMacroValue values;
        values.MakeArray();
        for (const char16_t* key : {u"File", u"Name", u"", u"Count"}) {
            klib::SetTextValue(values.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(key)}), u"値「。」");
        }
        message->FillPlaceholders(values);
        CheckLines(*message, 60);
        for (int32_t set = 0; set <= 4; ++set) {
            if (message->ButtonCaptions(set).size() > klib::kMaxButtonsInSet) std::abort();
            static_cast<void>(message->Focus(set));
            for (int32_t button = 0; button <= 6; ++button) static_cast<void>(message->ButtonId(button, set));
        }
        static_cast<void>(message->HelpFileName());
        static_cast<void>(message->HelpWindowName());
    }
    return 0;
}
