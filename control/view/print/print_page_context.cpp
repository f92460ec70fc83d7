#include "control/view/print/print_page_context.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vlk {

CPrintPageContext::CPrintPageContext(const CPrintRequest& request, bool pairUnit) {
    // InitialPageNumber - From + 1, held within 32 bits.
    const int64_t offset = int64_t{request.InitialPageNumber} - request.From + 1;
    pageBias = static_cast<int32_t>(std::clamp<int64_t>(offset, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    recordWord = request.FromRecord;
    // Field printing 1 keeps only the first switch, 2 only the second; others keep both.
    switch1 = request.FieldPrint == 2 ? 0 : 1;
    frameSwitch = request.FieldPrint == 1 ? 0 : 1;
    switch3 = request.FillRangeMode;
    frameContainerSwitch = pairUnit ? 0 : 1;
    pageContainerSwitch = pairUnit ? 0 : request.AddPageNumber;
    // With page numbers added, they count from the request's first number (page index 0 takes
    // the bias); else from the document's.
    if (request.AddPageNumber != 0) firstPageNumber = pageBias;
    normalPath = 1;
}

}  // namespace vlk
