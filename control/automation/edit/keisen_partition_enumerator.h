#pragma once
// The enumerator of IKeisenPartitions (_NewEnum): walks the collection's items in order and hands
// out each with a reference; it holds the collection.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"
#include "platform/com/unknown.h"

namespace kelto {
class CMacroValue;
}

namespace vlk {

class CKeisenPartitions;

class CEnumKeisenPartition final : public kelto::CMacroEnumerator {
public:
    CEnumKeisenPartition(CKeisenPartitions& partitions, int32_t next);

    // A new enumerator at the collection's start as a plain-interface value that owns its
    // reference; empty when it cannot be made.
    static void StoreNew(CKeisenPartitions& partitions, kelto::CMacroValue& result);

protected:
    [[nodiscard]] bool NextElement(kelto::CMacroValue& out) override;
    uint32_t SkipElements(uint32_t count) override;
    void ResetPosition() override;
    [[nodiscard]] kelto::CMacroEnumerator* CloneEnumerator() override;

private:
    CKeisenPartitions& partitions_;
    plat::ComPtr<kelto::CDispatchPart> reference_;
    int32_t next_ = 0;
};

}  // namespace vlk
