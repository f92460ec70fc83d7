// The export context's lifecycle, its failures and the table state the line walk asks about.
#include "control/recordstreams/text_export_context.h"

#include "control/layout/pages/layout_manager.h"
#include "platform/base/exceptions.h"

namespace vlk {

CTextExportContext::CTextExportContext(StoredTextPass pass, int32_t formatCode, int32_t flagsCode)
    : pass_(pass), formatCode_(formatCode), flagsCode_(flagsCode) {}

CTextExportContext::~CTextExportContext() = default;

// The exception carries no code, so result_ must be set before the throw for whoever catches it to
// find the reason.
void CTextExportContext::Raise(int32_t code) {
    result_ = code;
    throw plat::CException();
}

// Rewrites result_ in place. Footnote and frame texts go through the table only, and kind 4 keeps
// its code unchanged.
void CTextExportContext::RefineExportError() {
    struct AreaCodes {
        int32_t from;
        int32_t footnote;
        int32_t frame;
    };
    // In a frame's text, for example, -160 becomes -178; in a footnote it becomes -177.
    static constexpr AreaCodes kAreaCodes[] = {{-204, -205, -206}, {-182, -199, -200}, {-160, -177, -178}};
    if (areaKind_ == kAreaFootnote || areaKind_ == kAreaFrame) {
        for (const AreaCodes& codes : kAreaCodes) {
            if (result_ == codes.from) {
                result_ = areaKind_ == kAreaFootnote ? codes.footnote : codes.frame;
                return;
            }
        }
        return;
    }
    if (areaKind_ != kAreaBody) {
        return;
    }
    // A -160 raised while no cell is open becomes -179, which still counts as located below.
    if (result_ == -160 && cellOpen_ == 0) {
        result_ = -179;
    }
    const bool located = result_ == -204 || result_ == -198 || (result_ >= -183 && result_ <= -179) ||
                         result_ == -162 || result_ == -161 || result_ == -160;
    if (!located || !pass_.showFailureLine) {
        return;
    }
    int32_t firstLine = pass_.layout != nullptr ? pass_.layout->FirstLineOfPage(currentPage_) : -1;
    pass_.showFailureLine(currentPage_ + 1, firstLine >= 0 ? currentLine_ - firstLine + 1 : currentLine_ + 1);
}

int32_t CTextExportContext::HasPendingTables() const { return rowOpen_ != 0 || lineTable_ != 0 ? 1 : 0; }

// The row end is written only while result_ is still 1, but the three flags are cleared even after
// a failure, so a second call writes nothing.
int32_t CTextExportContext::FinishTables() {
    if (rowOpen_ != 0 && result_ == 1) {
        try {
            writer_.PutByte(kStoredControlLead);
            writer_.PutByte('E');
        } catch (const plat::CException&) {
            result_ = -7;
        }
    }
    rowOpen_ = 0;
    lineTable_ = 0;
    cellOpen_ = 0;
    return result_;
}

}  // namespace vlk
