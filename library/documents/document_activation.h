#pragma once
// A document made the host's active one while an operation runs; the window active before is
// active again afterwards, however the operation ends (unless it closed meanwhile).

#include "common/dispatch/dispatch_part.h"

namespace klib {

class CKeltoDocument;

class CDocumentActivation {
public:
    explicit CDocumentActivation(CKeltoDocument& document);
    ~CDocumentActivation();
    CDocumentActivation(const CDocumentActivation&) = delete;
    CDocumentActivation& operator=(const CDocumentActivation&) = delete;

private:
    plat::ComPtr<kelto::CDispatchPart> previous_;
};

}  // namespace klib
