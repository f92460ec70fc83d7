#pragma once
// A kept picture: the format it is kept in and the medium that holds it (owned, freed when
// replaced or when the picture goes).

#include <utility>

#include "platform/com/ole_interfaces.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

class ItemPresentation {
public:
    ItemPresentation() = default;
    ~ItemPresentation() { Reset(); }
    ItemPresentation(const ItemPresentation&) = delete;
    ItemPresentation& operator=(const ItemPresentation&) = delete;

    const plat::FormatEtc& Format() const { return format_; }
    const plat::StgMedium& Medium() const { return medium_; }
    bool HasData() const { return medium_.tymed != plat::TYMED_NULL; }
    // Takes over the medium (its receiver owned it); the one held before is freed.
    void Set(const plat::FormatEtc& format, const plat::StgMedium& owned) {
        Reset();
        format_ = format;
        medium_ = owned;
    }
    void Reset() {
        plat::ReleaseStgMedium(&medium_);
        format_ = {};
    }

private:
    plat::FormatEtc format_;
    plat::StgMedium medium_;
};

}  // namespace vlk
