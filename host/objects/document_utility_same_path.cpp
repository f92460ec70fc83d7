// The document utility's path comparison.

#include <algorithm>
#include <filesystem>

#include "host/objects/document_utility_object.h"
#include "host/objects/host_value.h"
#include "platform/util/ascii_case.h"

namespace khost {
namespace {

std::u16string Normal(std::u16string path) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    return std::filesystem::path(path).lexically_normal().u16string();
}

}  // namespace

void CDocumentUtilityObject::IsSamePath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string a = ArgumentText(args, 0);
    const std::u16string b = ArgumentText(args, 1);
    const bool same = !a.empty() && plat::EqualsNoCaseAscii<char16_t>(Normal(a), Normal(b));
    result.SetBool(same ? -1 : 0);
}

}  // namespace khost
