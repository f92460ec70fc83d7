// The embedding and linking tests (see ole_class_tests.h).

#include "control/frameobjects/ole_class_tests.h"

#include <array>
#include <optional>
#include <string>

#include "platform/objects/icon_file.h"
#include "platform/registry/registry.h"
#include "platform/storage/compound_file.h"
#include "platform/text/code_page_932.h"
#include "platform/util/ascii_case.h"
#include "platform/util/utf16_string.h"

namespace vlk::ole_class_tests {

namespace {

// Answers yes-or-no questions about file names, program ids, format numbers and classes for
// embedding and linking. The name tests compare text only, CanLinkClass reads the registry below
// the classes root, and HasIcon and GetFileClass look into the file itself. Failed reads and
// lookups count as a no, and no state is kept between calls.
constexpr int32_t kMaxTreatAsSteps = 5;
constexpr plat::RegistryRoot kRoot = plat::RegistryRoot::ClassesRoot;

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && plat::EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The string of the key's first value; empty when it has none or it is not a string.
std::u16string FirstString(std::u16string_view path) {
    // The first value is taken by position and its name is ignored. Callers cannot tell a missing
    // value from an empty string.
    std::u16string name;
    plat::RegistryValue value;
    if (plat::CurrentRegistry().EnumValue(kRoot, path, 0, name, value) != plat::RegStatus::Success) return {};
    const std::u16string* text = value.AsString();
    return text != nullptr ? *text : std::u16string();
}

bool KeyExists(std::u16string_view path) { return plat::CurrentRegistry().OpenKey(kRoot, path) == plat::RegStatus::Success; }

}  // namespace

// Only the first three letters after the last dot count, in either case: "plan.qxw" and "plan.qkd"
// match, and so does "plan.qxwx". Cutting the folders off first keeps a dot in a folder name from
// being taken for the extension.
bool IsOwnFile(std::u16string_view fileName) {
    const size_t part = fileName.find_last_of(u"\\/");
    const std::u16string_view name = part == std::u16string_view::npos ? fileName : fileName.substr(part + 1);
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || name.size() - dot - 1 < 3) return false;
    const std::array<char16_t, 3> ext{plat::AsciiToUpper(name[dot + 1]), plat::AsciiToUpper(name[dot + 2]), plat::AsciiToUpper(name[dot + 3])};
    return ext[0] == u'Q' && (ext[2] == u'W' || (ext[1] == u'K' && ext[2] == u'D'));
}

bool IsOwnProgID(std::u16string_view progId) {
    // These are prefix tests, so a version suffix such as "QXW.Document.1" matches as well.
    return StartsWithNoCase(progId, u"QXW.Document") || StartsWithNoCase(progId, u"QXD.Document") ||
           StartsWithNoCase(progId, u"QXW");
}

bool IsObjectFormat(int32_t format) {
    return format == 0 || format == 2 || format == 3 || format == 8 || format == 14;
}

// A class can be linked if it, or a class its TreatAs leads to, has a local server or an old-style
// server under its ProgID. Called with depth 0, it examines six classes at most (depths 0 to 5),
// which also ends a TreatAs chain that loops.
bool CanLinkClass(const plat::CLSID& clsid, int32_t depth) {
    if (depth < 0 || depth > kMaxTreatAsSteps) return false;
    const std::string braced = clsid.ToString();
    const std::u16string key = u"CLSID\\" + std::u16string(braced.begin(), braced.end());
    if (!KeyExists(u"CLSID") || !KeyExists(key)) return false;
    bool redirected = false;
    std::u16string sub;
    for (uint32_t index = 0; plat::CurrentRegistry().EnumKey(kRoot, key, index, sub) == plat::RegStatus::Success; ++index) {
        // The prefix also covers LocalServer32. A server found here wins even if TreatAs was
        // listed earlier, because the redirection is followed only after all subkeys have been
        // seen.
        if (StartsWith(sub, u"LocalServer")) return true;
        if (StartsWith(sub, u"TreatAs")) redirected = true;
        if (StartsWith(sub, u"ProgID")) {
            const std::u16string progId = FirstString(key + u"\\" + sub);
            if (!progId.empty() && KeyExists(progId + u"\\protocol\\StdFileEditing\\server")) return true;
        }
    }
    if (!redirected) return false;
    const std::u16string target = FirstString(key + u"\\TreatAs");
    const std::optional<plat::GUID> next = plat::GUID::Parse(plat::Utf16ToUtf8(target));
    return next.has_value() && CanLinkClass(*next, depth + 1);
}

bool HasIcon(std::u16string_view fileName) {
    constexpr size_t kMaxNameBytes = 2048;
    const std::optional<std::string> name = plat::Utf16ToCp932(fileName);
    // The limit applies to the code page 932 bytes, not the characters: 1023 two-byte characters
    // (2046 bytes) pass, 1024 do not. The converted name serves this check only; the icon is read
    // through the UTF-16 name.
    if (!name.has_value() || name->empty() || name->size() >= kMaxNameBytes) return false;
    // A view need not end in a null character, which c_str() below supplies.
    const std::u16string path(fileName);
    plat::objects::IconImage icon;
    return plat::objects::ExtractIconFromFile(path.c_str(), 0, &icon) == plat::S_OK;
}

// Once Stat succeeds clsid is overwritten, even when the class is null and the answer false;
// earlier failures leave it alone.
bool GetFileClass(std::u16string_view fileName, plat::CLSID& clsid) {
    plat::ComPtr<plat::IStorage> root;
    if (plat::Failed(plat::OpenCompoundFile(plat::Utf16ToUtf8(fileName), plat::STGM_READ | plat::STGM_SHARE_DENY_WRITE,
                                            root.Out()))) {
        return false;
    }
    plat::StatStg stat;
    // Without the name, Stat allocates no string that would have to be freed here.
    if (plat::Failed(root->Stat(&stat, plat::STATFLAG_NONAME))) return false;
    clsid = stat.clsid;
    return clsid != plat::GUID_NULL;
}

}  // namespace vlk::ole_class_tests
