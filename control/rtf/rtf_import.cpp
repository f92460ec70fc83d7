/*
 * Runs the RTF parser over the source with a document builder as its receiver, and reduces parse
 * codes, an incomplete build and memory exceptions to one import result.
 */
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

int32_t ImportRtf(plat::IStream* source, CTextStore& body, CFontTable& fonts, RtfPageSetup* pageSetup) {
    try {
        CRtfDocBuilder builder(body, fonts);
        CRtfParser parser(source, builder);
        int32_t result = RtfImportResult(parser.Parse());
        // Text or rows the store did not take would open as a whole document without them.
        if (result == kRtfImported && !builder.Complete()) result = kRtfImportNoMemory;
        // Written only after full success, so a failed import leaves the caller's page setup as it
        // was.
        if (result == kRtfImported && pageSetup != nullptr) *pageSetup = RtfPageSetupOf(parser.Document());
        return result;
    } catch (const plat::CMemoryException&) {
        // Only memory exceptions become a result; others pass on to the caller.
        return kRtfImportNoMemory;
    } catch (const std::bad_alloc&) {
        return kRtfImportNoMemory;
    }
}

}  // namespace vlk
