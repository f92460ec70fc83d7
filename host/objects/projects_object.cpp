#include "host/objects/projects_object.h"

#include <cerrno>

#include "host/objects/host_value.h"
#include "host/objects/project_errors.h"
#include "host/objects/project_object.h"
#include "host/objects/system_project.h"
#include "platform/util/file_io.h"

namespace khost {
namespace {

// Definition files are small; a larger file is not one.
constexpr size_t kMaxProjectFileBytes = 16u << 20;

bool IsReadOnlyMode(int32_t mode) { return mode == 1 || mode == 5; }

std::vector<uint8_t> ReadProjectFile(const std::string& local) {
    std::vector<uint8_t> bytes;
    if (const int status = plat::ReadWholeFile(local, kMaxProjectFileBytes, false, bytes)) {
        if (status == EFBIG) RaiseProjectError(project_failure::kFormatClass, project_failure::kBadFormat);
        RaiseProjectError(project_failure::kFileClass, project_failure::kFileNotFound);
    }
    return bytes;
}

}  // namespace

CProjectsObject::CProjectsObject()
    : system_(kelto::AdoptDispatch(new CProjectObject(MakeSystemProjectImage(), std::u16string(), true))) {}

void CProjectsObject::Open(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string fileName = ArgumentText(args, 0);
    const int32_t mode = args.GetItem(1)->ToLong();
    const auto local = LocalProjectFile(fileName);
    if (!local) RaiseProjectError(project_failure::kFileClass, project_failure::kBadPath);
    std::optional<ProjectImage> image = DecodeProject(ReadProjectFile(*local));
    if (!image) RaiseProjectError(project_failure::kFormatClass, project_failure::kBadFormat);
    auto project = kelto::AdoptDispatch(new CProjectObject(std::move(*image), fileName, IsReadOnlyMode(mode)));
    result.SetObject(project.Get(), kelto::macro_ref::kAddRef);
}

void CProjectsObject::Add(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ProjectImage image;
    image.name = ArgumentText(args, 0);
    auto project = kelto::AdoptDispatch(new CProjectObject(std::move(image), std::u16string(), false));
    result.SetObject(project.Get(), kelto::macro_ref::kAddRef);
}

void CProjectsObject::GetSystemCurrent(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(system_.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace khost
