#pragma once
// What the box frames reach of their document through the frame table's control: its text
// stores and its font table.

namespace vlk {

class CDocFrameTable;
class CDocTextStores;
class CFontTable;

// Null without a table, a control, a document model or a text document.
CDocTextStores* TextStoresOf(const CDocFrameTable* table);
CFontTable* FontTableOf(const CDocFrameTable* table);

}  // namespace vlk
