#pragma once
// The state that one HTML export shares between its pieces: the writer owns it for the length
// of a save and hands it to the page builders, the run walk, the picture and control solids and
// the table converter.

#include <cstdint>
#include <string>

#include "platform/modules/module_table.h"

namespace vlk {

class CDocTextStores;
class CHtmlLinkList;
class CHtmlObjectTable;
class IHtmlExportSite;

// The document object's HTML settings that the export reads.
struct HtmlExportSettings {
    int32_t saveKind = 1;    // output kind 1: 1 beside the HTML, 2 into savePath, 3 no copies
    std::u16string savePath;
    int32_t uploadKind = 1;  // output kind 2: as saveKind, into uploadUrl
    std::u16string uploadUrl;
    int32_t expressKind = 0;  // 1: no page width goes to the model
    std::u16string backImageFileName;
    std::u16string backImageFileUrl;
};

struct HtmlExportSession {
    IHtmlExportSite* site = nullptr;
    CDocTextStores* stores = nullptr;
    CHtmlObjectTable* objects = nullptr;  // the writer's object table
    // The linked-file list that the main builder's engine fills: copied after the write.
    CHtmlLinkList* links = nullptr;
    std::u16string fileName;       // the HTML file; links and copied files are relative to it
    int32_t outputKind = 0;        // 1 local file, 2 URL or upload location, 0 unknown
    HtmlExportSettings settings;
    bool footnotePass = false;     // cells written after the footnote block are footnote text
    bool layoutComplete = false;   // the page layout has been made complete once
    int32_t nextFigure = 0;        // the number of the next "_fig%d.gif"; 0 not yet computed
};

// Completes the document's page layout through the site, once a save.
void CompleteLayoutOnce(HtmlExportSession& session);

// Whether linked files are copied beside the HTML (save or upload kind other than 3).
[[nodiscard]] inline bool CopiesLinkedFiles(const HtmlExportSession& session) {
    const int32_t kind = session.outputKind == 2 ? session.settings.uploadKind : session.settings.saveKind;
    return kind != 3;
}

}  // namespace vlk
