#pragma once
// The document model as its control holds it. The control owns one model and knows only this
// of it: the model itself (control/shell/document/document_model.h) makes and owns the tables
// of every subsystem, all of which lie above the control's core, and the document layer hands
// the control the factory that makes it (CVireonControl::CreateEngine).

#include <cstdint>

namespace vlk {

class CVireonControl;

class IDocumentModel {
public:
    virtual ~IDocumentModel() = default;

    // Creates and initialises the tables that every document has, bound to `control` (null
    // for a model without a control); returns the result of the last initialisation. A memory
    // shortage raises the class library's memory exception and leaves the part already built
    // to the destructor.
    [[nodiscard]] virtual int32_t Open(CVireonControl* control) = 0;
};

}  // namespace vlk
