/*
 * Derives an edition number from the file name of the running executable and keeps one edition in
 * a process-wide variable. Detection does not store its answer; that takes a separate call, and
 * before the first one the stored edition is kHome.
 */
#include "library/frame/host_edition.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/util/ascii_case.h"

namespace klib {
namespace {

int32_t storedEdition = host_edition::kHome;

}  // namespace

int32_t HostEditionFromTitle(std::string_view title) {
    if (plat::EqualsNoCaseAscii(title, std::string_view("zizeriz"))) return host_edition::kSchoolLower;
    if (plat::EqualsNoCaseAscii(title, std::string_view("vodoziv"))) return host_edition::kSchoolUpper;
    return host_edition::kHome;
}

int32_t DetectHostEdition() {
    std::error_code error;
    const std::filesystem::path image = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return host_edition::kHome;
    // A host whose file was removed or replaced while it runs still keeps its edition.
    constexpr std::string_view kRemovedMark = " (deleted)";
    std::string title = image.filename().string();
    // An executable without an extension needs this: "zizeriz (deleted)" has no dot, so stem()
    // would keep the mark and the title would match no school edition.
    if (title.ends_with(kRemovedMark)) title.resize(title.size() - kRemovedMark.size());
    return HostEditionFromTitle(std::filesystem::path(title).stem().string());
}

void StoreHostEdition(int32_t edition) { storedEdition = edition; }

int32_t StoredHostEdition() { return storedEdition; }

}  // namespace klib
