// What a script cannot print by itself: the bytes of a file it wrote, line ends made visible,
// and the elements of an array.

#include <string>
#include <variant>
#include <vector>

#include "common/macro_string.h"
#include "host/control/host_object.h"
#include "common/runtime/macro_array.h"
#include "host/objects/host_value.h"
#include "host/script/value_text.h"
#include "platform/text/code_page_932.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"

namespace khost {

namespace {

constexpr size_t kMaxFileTextBytes = 64 * 1024;

}  // namespace

void CHostObject::FileText(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    std::vector<uint8_t> bytes;
    std::u16string shown;
    const std::string path = plat::Utf16ToUtf8(ArgumentText(args, 0));
    // 0 is success. Any other result leaves the text empty, so the script sees an unreadable file
    // and an empty one alike.
    if (plat::ReadWholeFile(path, kMaxFileTextBytes, false, bytes) == 0) {
        const std::u16string text = plat::Cp932ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                                         bytes.size()),
                                                        plat::Cp932Invalid::kReplace)
                                        .value_or(u"");
        // The units a, CR, LF, b are shown as a\r\nb, with two visible characters for each
        // line-end unit; other units pass unchanged, a backslash too.
        for (const char16_t unit : text) {
            if (unit == u'\r') {
                shown += u"\\r";
            } else if (unit == u'\n') {
                shown += u"\\n";
            } else {
                shown += unit;
            }
        }
    }
    kelto::CMacroString out;
    out.AssignWide(shown.c_str());
    result.SetString(out);
}

// Lists the elements as "(key) value" parts in the order ForEach visits them: keys 1 and x give
// "(1) ..., (x) ...". An argument that is no array, or has a null one, gives an empty string.
void CHostObject::ArrayText(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    std::string text;
    // An array passed by reference is followed to the array itself before its type is tested.
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    const bool isArray = value.GetType() == kelto::macro_type::kArray || value.GetType() == kelto::macro_type::kFixedArray;
    if (const kelto::MacroArray* array = isArray ? value.GetArray() : nullptr) {
        array->ForEach([&text](const kelto::MacroArray::Key& key, const kelto::CMacroValue& element) {
            // Each part holds at least its parentheses, so non-empty text means that a part came
            // before.
            if (!text.empty()) text += ", ";
            text += "(" + (std::holds_alternative<int32_t>(key) ? std::to_string(std::get<int32_t>(key))
                                                               : plat::Utf16ToUtf8(std::get<std::u16string>(key))) +
                    ") " + ValueText(element);
        });
    }
    kelto::CMacroString out;
    out.AssignWide(plat::Utf8ToUtf16(text).c_str());
    result.SetString(out);
}

}  // namespace khost
