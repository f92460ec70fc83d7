/*
 * Creates, checks and opens the user's toolbox file and starts the toolbars from it.
 * ToolBoxInitialize drives the rest: it opens the file, has CreateToolBoxFile make one from the
 * system project when none exists, passes it through ValidateToolBoxFile, and then builds the
 * toolbars from saved images or from their elements. The shared toolbox state is reset before each
 * attempt and receives the session's time mark before building. Apart from not-implemented errors,
 * macro errors in these three steps become result codes, and the project is closed on the way out.
 */
#include "library/menus/toolbox_file.h"

#include <algorithm>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "library/file/file_existence.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/procedure_call.h"
#include "library/menus/definition_file_access.h"
#include "library/menus/definition_file_codes.h"
#include "library/menus/grayout_startup.h"
#include "library/menus/menu_file_update.h"
#include "library/menus/menu_version.h"
#include "library/menus/toolbox_build.h"
#include "library/menus/toolbox_calls.h"
#include "library/menus/toolbox_state.h"
#include "library/startup/required_calls.h"
#include "library/startup/saved_resolution.h"
#include "library/startup/system_project.h"
#include "platform/util/word_packing.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

constexpr char16_t kToolboxProjectName[] = u"TOOLBOX";
constexpr char16_t kCreatorMark[] = u"VL Kelto";
constexpr int32_t kToolboxFileType = 2;
constexpr int32_t kCurrentMinor = 2;
// The one revision ValidateToolBoxFile accepts in the end and the one CreateToolBoxFile writes;
// the two must change together.
constexpr int32_t kCurrentRevision = 3;
constexpr int32_t kOldRevision = 2;

void CallMethod(kelto::CDispatchPart& object, const char16_t* name) {
    RequireMember(CallMethodByName(object, name, nullptr));
}

void CaptionOf(kelto::CDispatchPart& project, CMacroValue& caption) {
    RequireMember(GetPropertyByName(project, u"Caption", caption));
}

// The system element of that name copied into a new element of the file; a system element that
// cannot be found skips the toolbar.
void CopySystemToolBar(kelto::CDispatchPart& systemElements, kelto::CDispatchPart& fileElements,
                       const std::u16string& name) {
    CMacroValue source;
    // Tested before the new element is added, so that a missing source leaves no empty element
    // behind in the file.
    if (FindElementByName(systemElements, name, source) == 0) return;
    const auto element = AddStoredToolbarElement(fileElements, name);
    CMacroValue stored;
    // The new element hands out the object that holds its contents; the system element then writes
    // itself into that object.
    RequireMember(CallMethodByName(*element, u"Get", &stored));
    const auto target = RequireObject(stored);
    RequireMember(CallMethodByName(*RequireObject(source), u"Output", nullptr, CMacroArgSpec().SetObject(target.Get())));
}

}  // namespace

plat::ComPtr<kelto::CDispatchPart> AddStoredToolbarElement(kelto::CDispatchPart& elements, std::u16string_view name) {
    const std::u16string text(name);
    CMacroValue added;
    RequireMember(CallMethodByName(elements, u"Add", &added, CMacroArgSpec().SetWide(text.c_str())));
    auto element = RequireObject(added);
    PutLongProperty(*element, u"TYPE", 5);
    PutLongProperty(*element, u"SubType", 3);
    PutLongProperty(*element, u"LocationType", 2);
    PutTextProperty(*element, u"Location", name);
    return element;
}

// The checks run from identity to version: project name, creator mark, revision, major version,
// and last the minor version. A file at 8.1 revision 2 is first raised to revision 3, passes the
// version test, and is then updated from 8.1 if allowUpdate is set; without it the answer is 0 as
// well.
int32_t ValidateToolBoxFile(CMacroValue& project, bool allowUpdate) {
    const auto object = RequireObject(project);
    CMacroValue name;
    RequireMember(GetPropertyByName(*object, u"Name", name));
    if (!IsTextValue(name) || TextOf(name) != kToolboxProjectName) return toolbox_code::kUnusable;
    CMacroValue caption;
    CaptionOf(*object, caption);
    // A caption that is no array cannot hold the creator mark, so it is answered as a wrong
    // version before the mark is looked for.
    if (caption.GetType() != kelto::macro_type::kArray) return toolbox_code::kWrongVersion;
    const CMacroValue* creator = ItemOfArray(caption, NameKey(u"CRT"));
    if (!creator || !IsTextValue(*creator) || TextOf(*creator) != kCreatorMark) return toolbox_code::kUnusable;
    const int32_t major = RequireLongProperty(*object, u"MajorVersion");
    const int32_t minor = RequireLongProperty(*object, u"MinorVersion");
    int32_t revision = RequireLongProperty(*object, u"Revision");
    if (revision == kOldRevision) {
        if (SetToolBoxRevision(project, kToolboxFileType) != definition_file_code::kOk) return toolbox_code::kUnusable;
        // The local value is set by hand because it was read before the file's revision was
        // raised; the test below would otherwise refuse the file.
        revision = kCurrentRevision;
    }
    if (major != 8 || revision != kCurrentRevision) return toolbox_code::kWrongVersion;
    if (minor < kCurrentMinor && allowUpdate) {
        CMacroValue reference;
        CaptionOf(*RequireSystemProject(), reference);
        // The minor version goes into the low half and the major into the high half, the layout
        // the update compares. A negative minor counts as 0. The major can come from the constant
        // since the file's own was just found to be 8.
        const uint32_t oldVersion = plat::JoinHalves(std::max(minor, 0), plat::HighHalf(kCurrentDefinitionVersion));
        if (UpdateDefinitionFile(project, definition_file_type::kToolbox, reference, caption, kCurrentDefinitionVersion,
                                 oldVersion) != 0) {
            return toolbox_code::kUpdateFailed;
        }
    }
    return 0;
}

int32_t CreateToolBoxFile(std::u16string_view fileName) {
    CMacroValue project;
    try {
        const auto system = RequireSystemProject();
        const auto systemElements = RequireObjectProperty(*system, u"Elements");
        CMacroValue systemCaption;
        CaptionOf(*system, systemCaption);
        CMacroValue added;
        RequireMember(CallMethodByName(*RequireGlobal(u"Projects"), u"Add", &added,
                                       CMacroArgSpec().SetWide(kToolboxProjectName)));
        // Kept in the value declared outside the try block, so that the handler can close a
        // half-made project.
        project.Copy(added);
        const auto file = RequireObject(project);
        const std::u16string name(fileName);
        // The project gets its file name before it is filled; the Save near the end then writes
        // the contents to that same file.
        RequireMember(CallMethodByName(*file, u"SaveAs", nullptr, CMacroArgSpec().SetWide(name.c_str())));
        const auto fileElements = RequireObjectProperty(*file, u"Elements");
        // The pointer leads into systemCaption and is used twice, for the copying loop and for the
        // new caption, so systemCaption must stay unchanged until then.
        const CMacroValue* list = ItemOfArray(systemCaption, NameKey(u"ToolBars"));
        if (list && list->GetType() == kelto::macro_type::kArray) {
            list->GetArray()->ForEach([&](const MacroArray::Key&, const CMacroValue& entry) {
                const CMacroValue* toolBarName =
                    entry.GetType() == kelto::macro_type::kArray ? entry.GetArray()->Find(NameKey(u"Name")) : nullptr;
                // An entry without a text name is passed over here, though it still goes into the
                // new caption with the copied list.
                if (toolBarName && IsTextValue(*toolBarName)) {
                    CopySystemToolBar(*systemElements, *fileElements, TextOf(*toolBarName));
                }
            });
        }
        CMacroValue caption;
        caption.MakeArray();
        // Without this mark ValidateToolBoxFile would refuse the file at the next start.
        SetTextValue(caption.GetArray()->Slot(NameKey(u"CRT")), kCreatorMark);
        if (const CMacroValue* status = ItemOfArray(systemCaption, NameKey(u"Status"))) {
            caption.GetArray()->Slot(NameKey(u"Status")).Copy(*status);
        }
        if (list) caption.GetArray()->Slot(NameKey(u"ToolBars")).Copy(*list);
        RequireMember(PutPropertyByName(*file, u"Caption", CMacroArgSpec().SetArray(caption.GetArray())));
        // The version is written before Save, so the stored file passes as 8.2 revision 3 and
        // needs no update.
        PutLongProperty(*file, u"MajorVersion", 8);
        PutLongProperty(*file, u"MinorVersion", kCurrentMinor);
        PutLongProperty(*file, u"Revision", kCurrentRevision);
        CallMethod(*file, u"Save");
        CallMethod(*file, u"Close");
        return 0;
    } catch (const kelto::CMacroException& error) {
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        CloseLeftProject(project);
        return 1;
    }
}

int32_t IsToolBoxFile(std::u16string_view fileName) {
    CMacroValue project;
    if (OpenToolBoxFile(fileName, definition_open_mode::kToolboxReadOnly, project) != definition_file_code::kOk) {
        return -1;
    }
    // Preset to a failure; the normal path replaces it with the code of the check. The project is
    // closed on both paths, since a test must not leave the file open.
    int32_t result = toolbox_code::kUnusable;
    try {
        result = ValidateToolBoxFile(project, false);
    } catch (const kelto::CMacroException& error) {
        CloseLeftProject(project);
        if (IsNotImplementedError(error)) throw;
        kelto::ResetMacroError();
        return toolbox_code::kUnusable;
    }
    CloseLeftProject(project);
    return result;
}

// Makes at most two passes. With a missing file the first pass creates it and continues, and the
// second opens it and returns 0 after building.
int32_t ToolBoxInitialize() {
    // A file made here that still cannot be opened is found as a file on the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        ResetToolboxState();
        CMacroValue width;
        CallProcedure(u"CRTGraphWidth", &width);
        const int32_t screenWidth = kelto::runtime::ConvertToLong(width);
        const std::u16string fileName = GetRegFileName(u"ToolBox");
        CMacroValue project;
        if (OpenToolBoxFile(fileName, definition_open_mode::kToolboxReadOnly, project) < 0) {
            // An existing file that does not open is left alone; creating a new one would
            // overwrite the user's toolbars.
            if (FileExistsAsFile(fileName)) return toolbox_code::kUnusable;
            if (CreateToolBoxFile(fileName) != 0) return toolbox_code::kUpdateFailed;
            continue;
        }
        try {
            CMacroValue mark;
            CallProcedure(u"ThisTime", &mark);
            TheToolboxState().thisTime = TextOf(mark);
            // Comes before the caption is read below, because a permitted update can rewrite the
            // caption in the file.
            if (const int32_t invalid = ValidateToolBoxFile(project, true); invalid != 0) {
                CloseLeftProject(project);
                return invalid;
            }
            const auto object = RequireObject(project);
            CMacroValue caption;
            CaptionOf(*object, caption);
            const CMacroValue* imageSave = ItemOfArray(caption, NameKey(u"ImageSave"));
            bool image = imageSave && kelto::runtime::ConvertToBool(*imageSave);
            // Saved images fit one screen width. If 1024 was saved and the screen is now 1280
            // wide, the images are dropped, the caption's flag is cleared when it has one, and the
            // toolbars are built from their elements.
            const bool resolutionChanged = screenWidth != GetSavedResolution();
            if (resolutionChanged) {
                if (imageSave) caption.GetArray()->Slot(NameKey(u"ImageSave")).SetBool(0);
                image = false;
            }
            if (image) {
                BuildToolBarsFromImages(*object, caption);
                // This path reads the toolbar macros in a step of its own, after the images are in
                // place.
                ReadToolBarMacros();
            } else {
                BuildToolBars(*object, caption, screenWidth, resolutionChanged);
            }
            CloseLeftProject(project);
            return 0;
        } catch (const kelto::CMacroException& error) {
            CloseLeftProject(project);
            if (IsNotImplementedError(error)) throw;
            kelto::ResetMacroError();
            return toolbox_code::kUnusable;
        }
    }
    // Reached when the second pass found no file again and its creation reported success, so the
    // loop ran out without an open project.
    return toolbox_code::kUnusable;
}

void ToolBoxInitializeProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(ToolBoxInitialize()); }

void CreateToolBoxFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(CreateToolBoxFile(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

void IsToolBoxFileProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(IsToolBoxFile(TextOf(kelto::Dereferenced(*args.GetItem(0)))));
}

void GetMenuFileNameProcedure(kelto::CMacroArgs&, CMacroValue& result) { SetTextValue(result, GetRegFileName(u"Menu")); }

void GetToolBoxFileNameProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    SetTextValue(result, GetRegFileName(u"ToolBox"));
}

}  // namespace klib
