#pragma once
// A procedure library of internal entries that the library objects share: the first object's
// Acquire registers it, the last one's Release unregisters it, so the entries run by name while
// one object lives. Keep instances in storage that is never destroyed.

#include "common/dispatch/dispatch_part.h"
#include "platform/com/unknown.h"

namespace klib {

class CSharedProcedureLibrary {
public:
    // `make` hands out a new library object (reference already owned).
    using Make = plat::ComPtr<kelto::CDispatchPart> (*)();
    explicit CSharedProcedureLibrary(Make make) : make_(make) {}

    void Acquire();
    void Release();

private:
    Make make_;
    plat::ComPtr<kelto::CDispatchPart> entries_;
    int users_ = 0;
};

}  // namespace klib
