/*
 * Answers two questions about the current document's file: what its name, title, keyword and
 * editability are, and whether a given file object is opened on it. Both first try members the
 * document may offer, and fall back on paths mapped to the local file system when those are
 * absent.
 */
#include "library/file/document_file_info.h"

#include <unistd.h>

#include <optional>

#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "platform/util/path_map.h"

namespace klib {
namespace {

// The absolute mapping is tried first, then the plain one. A name that maps to nothing or to an
// empty path gives no value.
std::optional<std::string> LocalFilePath(std::u16string_view name) {
    const plat::PathMapper& mapper = plat::ProcessPathMapper();
    auto local = mapper.ToLocalAbsolute(name);
    if (!local) local = mapper.ToLocal(name);
    if (!local || local->empty()) return std::nullopt;
    return local;
}

// A file that exists and cannot be written; a missing one can be created.
bool IsWriteProtected(std::u16string_view fullName) {
    const auto local = LocalFilePath(fullName);
    return local && ::access(local->c_str(), F_OK) == 0 && ::access(local->c_str(), W_OK) != 0;
}

}  // namespace

DocumentFileInfo ReadDocumentFileInfo(kelto::CDispatchPart& document) {
    DocumentFileInfo info;
    kelto::CMacroValue information;
    // Once the Information property exists it must yield an object; the fallback below covers only
    // its absence.
    if (GetPropertyByName(document, u"Information", information)) {
        const plat::ComPtr<kelto::CDispatchPart> object = ObjectOf(information);
        RequireMember(static_cast<bool>(object));
        info.fullName = ReadTextMember(*object, u"FullName");
        info.title = ReadTextMember(*object, u"Title");
        info.keyword = ReadTextMember(*object, u"Keyword");
        info.editable = ReadBoolMember(*object, u"Editable");
        return info;
    }
    info.fullName = ReadTextMember(document, u"FullName");
    info.editable = !IsWriteProtected(info.fullName);
    return info;
}

bool IsDocumentsOwnFile(kelto::CDispatchPart& document, kelto::CDispatchPart& file) {
    kelto::CMacroValue handle;
    // If either member is absent, the names decide. A name without a local path never counts as
    // the same file.
    if (GetPropertyByName(file, u"xvlPathHandle", handle)) {
        kelto::CMacroValue same;
        if (CallMethodByName(document, u"xvlIsSamePath", &same, kelto::CMacroArgSpec().SetValueRef(&handle))) {
            return Dereferenced(same).ToBool();
        }
    }
    const auto own = LocalFilePath(ReadTextMember(document, u"FullName"));
    const auto opened = LocalFilePath(ReadTextMember(file, u"FullName"));
    return own && opened && *own == *opened;
}

}  // namespace klib
