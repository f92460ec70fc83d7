// The document utility's completion of a path typed into a dialog: the path a text names from a
// base folder, a path put back together from its parts, and the test of its characters.

#include <string>
#include <string_view>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "host/objects/document_utility_object.h"
#include "host/objects/host_value.h"
#include "host/objects/normalised_path.h"

namespace khost {
namespace {

// The longest path the file commands take, without its terminator.
constexpr size_t kMaxPathUnits = 259;

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool HasDrive(std::u16string_view path) { return path.size() >= 2 && path[1] == u':' && IsDriveLetter(path[0]); }

bool IsAbsolute(std::u16string_view path) {
    return (!path.empty() && (path[0] == u'/' || path[0] == u'\\')) || HasDrive(path);
}

// Whether a normalised relative path climbs above where it starts.
bool ClimbsOut(const std::u16string& relative) {
    return relative == u".." || relative.starts_with(u"../");
}

std::u16string PartText(const kelto::MacroArray& parts, const char16_t* key) {
    const kelto::CMacroValue* value = parts.Find(kelto::MacroArray::Key{std::u16string(key)});
    if (value == nullptr) return {};
    kelto::CMacroString text;
    value->ToString(text);
    return std::u16string(text.View());
}

// The file name with its extension replaced; a leading dot (a name such as ".profile") is part
// of the name, not an extension.
std::u16string WithExtension(const std::u16string& file, std::u16string_view extension) {
    if (!extension.empty() && extension.front() == u'.') extension.remove_prefix(1);
    if (extension.empty()) return file;
    const size_t dot = file.find_last_of(u'.');
    const std::u16string stem = dot == std::u16string::npos || dot == 0 ? file : file.substr(0, dot);
    return stem + u'.' + std::u16string(extension);
}

}  // namespace

void CDocumentUtilityObject::GetTargetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = ArgumentText(args, 0);
    const std::u16string base = args.GetCount() > 1 ? ArgumentText(args, 1) : std::u16string();
    std::u16string target;
    if (text.find(u'\0') == std::u16string::npos && base.find(u'\0') == std::u16string::npos) {
        if (IsAbsolute(text)) {
            target = NormalisedPath(text);
        } else {
            const std::u16string relative = text.empty() ? std::u16string() : NormalisedPath(text);
            if (!ClimbsOut(relative)) {
                std::u16string folder = base.empty() ? std::u16string() : NormalisedPath(base);
                if (!folder.empty() && folder.back() != u'/') folder += u'/';
                target = relative == u"." ? folder : folder + relative;
            }
        }
    }
    SetResultText(result, target);
}

void CDocumentUtilityObject::AssemblePath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    if (value.GetType() != kelto::macro_type::kArray || value.GetArray() == nullptr) {
        SetResultText(result, u"");
        return;
    }
    const kelto::MacroArray& parts = *value.GetArray();
    SetResultText(result, PartText(parts, u"DRIVE") + PartText(parts, u"DIRECTORY") +
                              WithExtension(PartText(parts, u"FILE"), PartText(parts, u"EXT")));
}

void CDocumentUtilityObject::CheckPathCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string path = ArgumentText(args, 0);
    bool sound = !path.empty() && path.size() <= kMaxPathUnits;
    for (size_t i = 0; sound && i < path.size(); ++i) {
        const char16_t c = path[i];
        if (c < 0x20 || std::u16string_view(u"*?\"<>|").find(c) != std::u16string_view::npos) sound = false;
        if (c == u':' && !(i == 1 && IsDriveLetter(path[0]))) sound = false;
    }
    result.SetBool(sound ? -1 : 0);
}

}  // namespace khost
