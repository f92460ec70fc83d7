#pragma once
// The control's document exchange (control/core/shell/document_exchange.h) over its document
// object's file object, its document model and auxiliary controls built through
// CVireonControl::BuildHelperEngine.

#include <memory>

#include "control/core/shell/document_exchange.h"

namespace vlk {

class CVireonControl;

// The exchange of one control, which must outlive it. A memory shortage raises the class
// library's memory exception.
[[nodiscard]] std::unique_ptr<IDocumentExchange> MakeDocumentExchange(CVireonControl& control);

}  // namespace vlk
