/*
 * Keeps the projects that macros open or add in one vector and hands them out as automation
 * objects. Open and Add each build a CProjectObject and pass it to Keep, which enforces the bound;
 * Item and Remove look theirs up through Find. Closing only sets a flag on the project, and
 * OpenProjects drops flagged entries, so counting, adding and searching go through it first. The
 * system project is held beside the vector, so it is not counted.
 */
#include "host/objects/projects_object.h"

#include <cerrno>
#include <vector>

#include "common/runtime/macro_error.h"

#include "host/objects/engine_procedures.h"
#include "host/objects/host_value.h"
#include "host/objects/macro_engine_state.h"
#include "host/objects/project_errors.h"
#include "host/objects/project_object.h"
#include "host/objects/system_project.h"
#include "platform/util/file_io.h"

namespace khost {
namespace {

// Definition files are small; a larger file is not one.
constexpr size_t kMaxProjectFileBytes = 16u << 20;

bool IsEditionProjectName(std::u16string_view name) {
    return name == u"KeltoZove" || name == u"Kelto" || name == u"KeltoGlimt";
}

bool IsReadOnlyMode(int32_t mode) { return mode == 1 || mode == 5; }

// A script may open many projects; the collection stays bounded all the same.
constexpr size_t kMostOpenProjects = 256;

// The cast is unchecked. It holds because only Open and Add fill the collection, and both put a
// CProjectObject there.
CProjectObject& ProjectOf(const plat::ComPtr<kelto::CDispatchPart>& part) {
    return *static_cast<CProjectObject*>(part->GetOuterObject());
}

std::vector<uint8_t> ReadProjectFile(const std::string& local) {
    std::vector<uint8_t> bytes;
    // A status of 0 is success. A file over the size bound is reported as a bad format; every
    // other failure to read is reported as a file not found.
    if (const int status = plat::ReadWholeFile(local, kMaxProjectFileBytes, false, bytes)) {
        if (status == EFBIG) RaiseProjectError(project_failure::kFormatClass, project_failure::kBadFormat);
        RaiseProjectError(project_failure::kFileClass, project_failure::kFileNotFound);
    }
    return bytes;
}

}  // namespace

CProjectsObject::CProjectsObject()
    : system_(kelto::AdoptDispatch(new CProjectObject(MakeSystemProjectImage(), std::u16string(), true))) {}

// The project joins the collection only after its path, bytes and format have passed, so a failed
// Open leaves the collection as it was. Nothing compares file names: opening one file twice gives
// two separate projects.
void CProjectsObject::Open(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string fileName = ArgumentText(args, 0);
    const int32_t mode = args.GetItem(1)->ToLong();
    const auto local = LocalProjectFile(fileName);
    if (!local) RaiseProjectError(project_failure::kFileClass, project_failure::kBadPath);
    std::optional<ProjectImage> image = DecodeProject(ReadProjectFile(*local));
    if (!image) RaiseProjectError(project_failure::kFormatClass, project_failure::kBadFormat);
    // The project gets the file name as the macro gave it, not the mapped local path.
    auto project = kelto::AdoptDispatch(new CProjectObject(std::move(*image), fileName, IsReadOnlyMode(mode)));
    Keep(project);
    result.SetObject(project.Get(), kelto::macro_ref::kAddRef);
}

// Names need not be unique here; a lookup by name finds the one added first.
void CProjectsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ProjectImage image;
    image.name = ArgumentText(args, 0);
    auto project = kelto::AdoptDispatch(new CProjectObject(std::move(image), std::u16string(), false));
    Keep(project);
    result.SetObject(project.Get(), kelto::macro_ref::kAddRef);
}

void CProjectsObject::GetSystemCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(system_.Get(), kelto::macro_ref::kAddRef);
}

void CProjectsObject::Keep(const plat::ComPtr<kelto::CDispatchPart>& project) {
    // Closed projects are dropped before the count is taken, so they use up no room. With 256
    // still open, the next one raises the error.
    if (OpenProjects().size() >= kMostOpenProjects) kelto::RaiseMacroError(kelto::MacroErrorCode::kOutOfMemory);
    projects_.push_back(project);
}

const std::vector<plat::ComPtr<kelto::CDispatchPart>>& CProjectsObject::OpenProjects() {
    std::erase_if(projects_, [](const auto& project) { return ProjectOf(project).IsClosed(); });
    return projects_;
}

kelto::CDispatchPart* CProjectsObject::Find(kelto::CMacroArgs& args) {
    // The lambda can walk projects_ directly because the OpenProjects() argument has already
    // removed the closed ones. Open projects are compared first, so one that bears an edition name
    // hides the system project.
    kelto::CDispatchPart* const found = NamedOrNumberedItem(args, OpenProjects(), [this](std::u16string_view name) {
        for (const auto& project : projects_) {
            if (ProjectOf(project).ProjectName() == name) return project.Get();
        }
        // The system project also answers to the name of the edition's project.
        if (IsEditionProjectName(name)) return system_.Get();
        return static_cast<kelto::CDispatchPart*>(nullptr);
    });
    if (found == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return found;
}

void CProjectsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(OpenProjects().size()));
}

void CProjectsObject::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetObject(Find(args), kelto::macro_ref::kAddRef);
}

void CProjectsObject::Remove(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ProjectOf(plat::ComPtr<kelto::CDispatchPart>(Find(args))).MarkClosed();
    // Called for its side effect: it erases entries flagged closed at once, not at the next
    // lookup.
    OpenProjects();
}

void CProjectsObject::GetDebugProjectValid(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Automation's true is -1, not 1.
    result.SetBool(TheMacroEngineState().debugger ? -1 : 0);
}

void CProjectsObject::GetDebugProject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&DebugProject().DispatchPart(), kelto::macro_ref::kAddRef);
}

}  // namespace khost
