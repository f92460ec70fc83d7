#pragma once
// A read-only list of values that the control hands to a client (IVariantArray): made for one
// purpose, filled through Append, handed out and let go by its maker; the client's references
// keep it. The control's drop of files hands the dropped names out in one.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace vlk {

class CVariantArray final : public kelto::CAutomationObject<CVariantArray> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from variant_array.members

    CVariantArray() = default;
    CVariantArray(const CVariantArray&) = delete;
    CVariantArray& operator=(const CVariantArray&) = delete;

    // Appends a copy of the value (a string's text copied): 1, or 0 when memory runs out (the
    // list is left as it was).
    [[nodiscard]] int Append(const kelto::CMacroValue& value);
    size_t Size() const { return elements_.size(); }

    // The number of elements.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item(Index): element Index (from 1) when it is a 16- or 32-bit integer, a string or a byte;
    // empty for any other element, and for an index that is not an integer or lies outside 1 to
    // Count.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::vector<std::unique_ptr<kelto::CMacroValue>> elements_;
};

}  // namespace vlk
