#pragma once
// What the SGML objects need of the document object above them (control/automation/document
// implements it): the document's SGML mode, its own automation interface, which the SGML
// library may ask the callback object for, and its file object.

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace vlk {

class CDocFile;

class ISgmlDocumentSite {
public:
    virtual int16_t GetSgmlMode() const = 0;
    // Stores the mode and has the SGML object, when there is one, update the status flags.
    virtual void SetSgmlMode(int16_t mode) = 0;
    // The document's IDocument interface with a reference when iid names it; E_NOINTERFACE
    // otherwise.
    [[nodiscard]] virtual plat::HRESULT QueryDocumentInterface(const plat::IID& iid, void** out) = 0;
    // The document's file object, whose converter the library's conversion steps drive; null
    // when the document has none.
    virtual CDocFile* GetSgmlFileObject() = 0;

protected:
    ~ISgmlDocumentSite() = default;
};

}  // namespace vlk
