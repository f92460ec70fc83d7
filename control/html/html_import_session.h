#pragma once
// The state that one HTML import shares between its passes: the reader owns it for the length
// of the import and hands it to the table, link and object steps.

#include <cstdint>
#include <string>

#include "platform/modules/module_table.h"

namespace vlk {

class CTextStore;
class CHtmlObjectTable;
class CHtmlLinkList;
class IHtmlImportSite;

struct HtmlImportSession {
    IHtmlImportSite* site = nullptr;
    plat::ModuleWord model = 0;       // the HTML model's handle
    CTextStore* body = nullptr;       // the body text store (text 0)
    CHtmlObjectTable* objects = nullptr;
    CHtmlLinkList* links = nullptr;
    std::u16string baseUrl;           // the document's location: relative URLs resolve against it
    int32_t charsPerLine = 0;         // of the page layout
    int32_t textWidth = 0;            // 0.01 mm
    int32_t textHeight = 0;           // 0.01 mm
    int32_t keptObjects = 0;          // pictures and controls kept as elements (no frames here)
};

}  // namespace vlk
