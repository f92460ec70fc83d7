#pragma once
// What the text store's area objects and tables need of the document they belong to. The
// document model (control/document) implements it; it lies above the text store, which
// never includes it. The style sheet, the font table and the settings objects belong to higher
// subsystems: the text store only hands them on, as opaque pointers.

#include <cstdint>

#include "control/textstore/area_descriptor.h"

namespace vlk {

class CDocTextStores;
class CFontTable;
class CFootnoteManager;
class CGroupingFileTable;
class IFieldLinkTables;
class CLayoutStyleSheet;
class CNamedRangeTable;
class CNoteTable;
class CNumberingSettings;
class CPageIndexManager;
class CPageRefManager;
class CTextPositionTable;
class CTextRangeTable;
class CTextStore;

// The types of ITextDocument::CreateAreaObject.
namespace area_object_type {
inline constexpr int32_t kAreaContext = 0;
inline constexpr int32_t kTextAccessor = 1;
inline constexpr int32_t kItemProbe = 2;
inline constexpr int32_t kFrameTable = 3;
inline constexpr int32_t kKeisenOperator = 4;   // a CKeisenOperator of the control
inline constexpr int32_t kKeisenSearch = 5;     // a CKeisenSearch of the ruled-line manager
inline constexpr int32_t kKeisenRowAdjust = 6;  // a CKeisenRowAdjust of a laid-out body or footnote text
inline constexpr int32_t kCharLookReader = 7;   // a CCharLookReader over an area's contexts
}  // namespace area_object_type

class ITextDocument {
public:
    virtual CDocTextStores* GetTextStores() const = 0;
    // The text store of an area; null for an area whose store does not exist.
    [[nodiscard]] virtual CTextStore* FindTextStore(const AreaDescriptor& area) = 0;
    // The mark and range tables, made first when `create` is non-zero; null when none is held
    // (or cannot be made).
    virtual CTextPositionTable* GetPositionTable(int32_t create) = 0;
    virtual CTextRangeTable* GetRangeTable(int32_t create) = 0;

    virtual CLayoutStyleSheet* GetStyleSheet() const = 0;
    virtual CFontTable* GetFontTable() const = 0;
    // The settings objects, made first when the low 16 bits of the argument are 0.
    virtual CNumberingSettings* GetNumberingSettings(int32_t noCreate) = 0;
    virtual CPageRefManager* GetPageReferSettings(int32_t noCreate) = 0;
    virtual CFootnoteManager* GetFootnoteSettings(int32_t noCreate) = 0;
    // The page index, the notes, the named ranges and the files that fields name by id, made
    // first when `create` is non-zero; null for a document that keeps none.
    virtual CPageIndexManager* GetPageIndexLinks(int32_t /*create*/) { return nullptr; }
    virtual CNoteTable* GetNoteTable(int32_t /*create*/) { return nullptr; }
    virtual CNamedRangeTable* GetNamedRangeTable(int32_t /*create*/) { return nullptr; }
    virtual CGroupingFileTable* GetGroupingFileNames(int32_t /*create*/) { return nullptr; }
    // The document's area-object factory (its types are the model's): 1 with the new object,
    // or 0 with null. A document without one makes nothing.
    [[nodiscard]] virtual int32_t CreateAreaObject(int32_t /*type*/, void*& out, const AreaDescriptor* /*area*/) {
        out = nullptr;
        return 0;
    }
    // The tables that own the links of fields; null when the document keeps no links.
    virtual IFieldLinkTables* GetFieldLinkTables() { return nullptr; }
    // Whether the document's summary interface exists and has a bit of the mask set in its
    // status word; false for a document without one.
    virtual bool TestSummaryStatus(uint32_t /*mask*/) const { return false; }

protected:
    ~ITextDocument() = default;
};

}  // namespace vlk
