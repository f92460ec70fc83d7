// The host's print: the focus control's document printed into a PDF file.

#include <string>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "control/view/print/document_printer.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"
#include "platform/util/utf16_string.h"

namespace khost {

void CHostObject::Print(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroString path;
    args.GetItem(0)->ToString(path);
    CControlContainer* container = InputTarget();
    vlk::CDocumentPrinter* printer =
        container != nullptr && container->Control() != nullptr ? vlk::GetDocumentPrinter(*container->Control()) : nullptr;
    // One test covers three cases: no container, a container without a control, and a control
    // without a document printer. Each answers -1 before the path or the request is touched.
    if (printer == nullptr) {
        result.SetLong(-1);
        return;
    }
    printer->SetOutputPath(plat::Utf16ToUtf8(path.View()));
    vlk::CPrintRequest request;
    vlk::InitPrintRequest(request, vlk::kPrintOut);
    // Only a return of exactly 1 counts as printed; other values become 0, which keeps -1 for a
    // missing printer.
    result.SetLong(printer->PrintDocument(request, 1, nullptr) == 1 ? 1 : 0);
}

}  // namespace khost
