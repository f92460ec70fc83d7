/*
 * Builds the format descriptions for OLE transfers, choosing the medium from the clipboard format
 * and looking up registered formats by name on each call.
 */
#include "control/core/olebase/format_etc.h"

#include "platform/com/clipboard_formats.h"

namespace vlk {

uint16_t RegisteredFormat(const char16_t* name) { return static_cast<uint16_t>(plat::RegisterClipboardFormat(name)); }

void MakeFormatEtc(plat::FormatEtc* description, uint32_t format, uint32_t aspect) {
    if (description == nullptr) return;
    uint32_t medium = plat::TYMED_HGLOBAL;
    // Registered numbers are given out at run time, so they are compared here and cannot be switch
    // cases; a format that matches no branch keeps global memory.
    if (format == RegisteredFormat(kEmbedSourceFormatName) || format == RegisteredFormat(kEmbeddedObjectFormatName)) {
        medium = plat::TYMED_ISTORAGE;
    } else if (format == RegisteredFormat(kLinkSourceFormatName)) {
        medium = plat::TYMED_ISTREAM;
    } else if (format == plat::CF_BITMAP || format == plat::CF_PALETTE) {
        medium = plat::TYMED_GDI;
    } else if (format == plat::CF_METAFILEPICT) {
        medium = plat::TYMED_MFPICT;
    } else if (format == plat::CF_ENHMETAFILE) {
        medium = plat::TYMED_ENHMF;
    }
    *description = plat::FormatEtc{format, aspect, -1, medium};
}

}  // namespace vlk
