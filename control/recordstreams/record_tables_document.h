#pragma once
// What the tables of a record pass reach of the document model: its style sheet, text stores,
// font table, frames and link managers, and its file's path. The link managers are asked for
// with create true when a load registers links in them, false when a save writes them (null:
// none).

#include <cstdint>
#include <functional>
#include <string>

#include "control/settingsrecords/header_footer_codes.h"

namespace vlk {

class CDocFrameTable;
class CDocTextStores;
class CFontTable;
class CFootnoteManager;
class CLayoutStyleSheet;
class CNumberingSettings;
class CPageRefManager;

struct RecordTablesDocument {
    CLayoutStyleSheet* sheet = nullptr;
    CDocTextStores* stores = nullptr;
    CFontTable* fonts = nullptr;
    std::u16string documentPath;
    settings_records::HeaderFooterItemTexts headerFooterItems;
    std::function<CDocFrameTable*()> frames;
    std::function<CNumberingSettings*(bool create)> numbering;
    std::function<CPageRefManager*(bool create)> pageReferences;
    std::function<CFootnoteManager*(bool create)> footnotes;
    // Hands the document what the settings model kept while the stream was read: 1 or a code.
    std::function<int32_t()> applyKeptSettings;
};

}  // namespace vlk
