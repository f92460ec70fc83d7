#pragma once
// A definition-file project of the host's macro engine: its name, caption value, version and
// elements, kept in a file (project_file.h) that Save writes. A project opened read-only refuses
// Save; a closed project refuses every member but Close.

#include <optional>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/project_file.h"
#include "host/objects/project_libraries.h"

namespace khost {

// The local file of a project's file name: an absolute local or Windows-style path, or a
// relative one taken from the working folder; nothing for what maps nowhere.
std::optional<std::string> LocalProjectFile(std::u16string_view fileName);

class CProjectObject : public kelto::CAutomationObject<CProjectObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // fileName empty: a project that lives in memory until SaveAs names its file.
    CProjectObject(ProjectImage image, std::u16string fileName, bool readOnly);

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A copy of the caption value; a put stores a copy.
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMajorVersion(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMajorVersion(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMinorVersion(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMinorVersion(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRevision(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRevision(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetReadOnly(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetElements(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Save(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SaveAs(file): the project's file becomes that file, written and writable.
    void SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Close(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetArea(name): the stored object of the element of that name, to write a definition into;
    // a missing element raises the missing-element error. DeleteArea(name): empties it.
    void GetArea(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DeleteArea(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // LoadLibrary(name, source): one more load of the macro library of that name, true when
    // the host has it (project_libraries.h); a source element's code is not run by this host,
    // so the library is looked up by name alone. UnLoadLibrary(name): takes back one load, true
    // when there was one. IsLibraryLoaded(name).
    void LoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void UnLoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsLibraryLoaded(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    bool IsClosed() const { return closed_; }
    void MarkClosed() { closed_ = true; }
    const std::u16string& ProjectName() const { return image_.name; }

private:
    void RequireOpen() const;
    void Write();

    ProjectImage image_;
    plat::ComPtr<kelto::CDispatchPart> elements_;
    ProjectLibraries libraries_;
    std::u16string fileName_;
    bool readOnly_;
    bool closed_ = false;
};

}  // namespace khost
