#pragma once
// The control's document printer as the control holds it: the control owns the object and
// lets it go before its window side and its document; the printing layer
// (control/view/print/document_printer.h) gives its contents.

namespace vlk {

class IControlPrinting {
public:
    virtual ~IControlPrinting() = default;
};

}  // namespace vlk
