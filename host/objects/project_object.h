#pragma once
// A definition-file project of the host's macro engine: its name, caption value, version and
// elements, kept in a file (project_file.h) that Save writes. A project opened read-only refuses
// Save; a closed project refuses every member but Close.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/project_file.h"
#include "host/objects/project_libraries.h"
#include "host/script/macro_run.h"

namespace khost {

class CProjectElementObject;

// The local file of a project's file name: an absolute local or Windows-style path, or a
// relative one taken from the working folder; nothing for what maps nowhere.
std::optional<std::string> LocalProjectFile(std::u16string_view fileName);

class CProjectObject : public kelto::CAutomationObject<CProjectObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    // fileName empty: a project that lives in memory until SaveAs names its file.
    CProjectObject(ProjectImage image, std::u16string fileName, bool readOnly);

    // The project's name; a put renames it (the name "Projects" finds it by).
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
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
    // the host has it (project_libraries.h). A source that is an element's stored script makes
    // the library a procedure of that name running the script; any other source is passed over
    // and the library looked up by name alone. UnLoadLibrary(name): takes back one load, true
    // when there was one. IsLibraryLoaded(name).
    void LoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void UnLoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void IsLibraryLoaded(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // LoadObject(name, object): the object is the running scripts' global object of that name
    // while the project runs, until UnLoadLibrary(name) takes it back (a second load of a name
    // replaces the first).
    void LoadObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The predefined-object list the engine is given (kept as it is put); a put marks the project
    // modified, and Modified may be put back.
    void GetDefinedObjectList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDefinedObjectList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetModified(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutModified(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The element that Execute runs.
    void GetStartMacro(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStartMacro(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Execute(flags): runs the start element (RunElement); true when every statement ran.
    void Execute(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetMacroFrame(name): the script element of that name; the engine's "SearchError" when the
    // project has none.
    void GetMacroFrame(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The stored text of the element of that name, empty when there is none.
    std::u16string ElementScript(std::u16string_view name) const;
    // The element's type and stored text, the element added when there is none.
    void SetElementScript(std::u16string_view name, int32_t type, std::u16string text);
    // Runs the script element of that name as the macro `shown` (macro_run.h) with the objects
    // loaded; the engine's "SearchError" when there is no such script element.
    bool RunElement(std::u16string_view name, std::u16string_view shown);

    // RefCount: how many hold the project: its runs in progress, and the debugger its project.
    void GetRefCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Hold() { ++users_; }
    void Release() {
        if (users_ > 0) --users_;
    }

    bool IsClosed() const { return closed_; }
    void MarkClosed() { closed_ = true; }
    const std::u16string& ProjectName() const { return image_.name; }

private:
    void RequireOpen() const;
    // The script element (TYPE 2) of that name; the engine's "SearchError" when there is none.
    CProjectElementObject* ScriptElement(std::u16string_view name) const;
    void Write();

    ProjectImage image_;
    plat::ComPtr<kelto::CDispatchPart> elements_;
    ProjectLibraries libraries_;
    std::vector<NamedObject> loadedObjects_;
    std::unique_ptr<kelto::CMacroValue> definedObjects_ = std::make_unique<kelto::CMacroValue>();
    std::u16string startMacro_;
    bool modified_ = false;
    int32_t users_ = 0;
    std::u16string fileName_;
    bool readOnly_;
    bool closed_ = false;
};

}  // namespace khost
