#include "control/rtf/rtf_import.h"

#include <new>

#include "control/rtf/rtf_doc_builder.h"
#include "control/rtf/rtf_parser.h"
#include "platform/base/exceptions.h"

namespace vlk {

int32_t RtfImportResult(int32_t parseCode) {
    if (parseCode == kRtfParsed) return kRtfImported;
    if (parseCode == kRtfUnbalancedClose || parseCode == kRtfNoGroupMemory) return kRtfImportNoMemory;
    return kRtfImportBadData;
}

int32_t ImportRtf(plat::IStream* source, CTextStore& body, CFontTable& fonts) {
    try {
        CRtfDocBuilder builder(body, fonts);
        CRtfParser parser(source, builder);
        return RtfImportResult(parser.Parse());
    } catch (const plat::CMemoryException&) {
        return kRtfImportNoMemory;
    } catch (const std::bad_alloc&) {
        return kRtfImportNoMemory;
    }
}

}  // namespace vlk
