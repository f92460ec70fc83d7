#pragma once
// What the control base needs of the store of presentation snapshots: measuring a snapshot
// and converting it into the forms a container may ask for. The OLE container layer supplies
// the store; each conversion gives a new block (or object) that the caller owns, or nothing
// when the snapshot cannot be converted.

#include <cstdint>
#include <optional>

#include "platform/base/global_block.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class ISnapShotStore {
public:
    // The picture's width and height; nothing when the snapshot cannot be read.
    virtual std::optional<plat::gfx::Size> Measure(const plat::GlobalBlock& snapshot) = 0;
    // The "VLSnapShot" form, in two steps: an intermediate block, then the result from it.
    virtual plat::GlobalBlock ToIntermediate(const plat::GlobalBlock& snapshot) = 0;
    virtual plat::GlobalBlock ToSnapShotForm(const plat::GlobalBlock& intermediate) = 0;
    // A GDI bitmap object; 0 when it cannot be made.
    virtual uintptr_t ToBitmap(const plat::GlobalBlock& snapshot) = 0;
    virtual plat::GlobalBlock ToDib(const plat::GlobalBlock& snapshot) = 0;
    virtual plat::GlobalBlock ToMetafilePicture(const plat::GlobalBlock& snapshot) = 0;

protected:
    ~ISnapShotStore() = default;
};

}  // namespace vlk
