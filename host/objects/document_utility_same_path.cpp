// The document utility's path comparison.

#include <string>

#include "host/objects/document_utility_object.h"
#include "host/objects/host_value.h"
#include "host/objects/normalised_path.h"
#include "platform/util/ascii_case.h"

namespace khost {
// An empty first text answers false even when the second is empty too, and the test stops before
// either text is normalised. Case is folded last, on the two normalised forms.
void CDocumentUtilityObject::IsSamePath(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string a = ArgumentText(args, 0);
    const std::u16string b = ArgumentText(args, 1);
    const bool same = !a.empty() && plat::EqualsNoCaseAscii<char16_t>(NormalisedPath(a), NormalisedPath(b));
    result.SetBool(same ? -1 : 0);
}

}  // namespace khost
