#pragma once
// The style formats collection (IStyleFormats): lists, finds, adds and files the text-layout
// styles of one style sheet and hands out one style format object (style_format.h) per style.
// One class serves three collections, told apart by their kind:
//   0 the document's styles (IDocument.StyleFormats),
//   1 the styles of a style file (ISystemFile.StyleFormats), in a sheet of the collection's own
//     that opens, edits and saves style files,
//   2 the seven rank styles, outline levels 1 to 7 (IDocument.RankFormats), one slot a level,
//     over the document's sheet.
// Items are made by lookups and by Add and kept in slots, each holding one reference (the
// document's collection lets the item of a style go when an undo takes the style's addition
// back); an item
// that a caller still holds after the collection let it go stays usable for reads. The owner
// that makes a collection keeps it, calls ReleaseItems (and, for kind 2, ReserveFixedSlots)
// whenever its document is replaced, and ReleaseItems and DetachOwner before it goes.
//
// Results of Add, Load and Save are long codes (0 success): style_format_result below.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CFontTable;
class CStyleFileSheet;
class CStyleFormat;
class CVireonControl;
struct CTextLayoutStyle;

namespace style_format_result {
inline constexpr int32_t kFailed = 0x0101000A;            // the sheet refused, or a bad unit
inline constexpr int32_t kStyleFileHasNoStyles = 0x0101116E;
inline constexpr int32_t kDeleteRefused = 0x0101128E;     // a built-in style, one in use, one gone
inline constexpr int32_t kAddFailedInFile = 0x0101128F;   // Add of the style-file collection
inline constexpr int32_t kAddFailed = 0x01011290;         // Add of the document's collections
inline constexpr int32_t kLoadRefused = 0x01011291;       // Load of the document's styles, or no such file
inline constexpr int32_t kNoStyleFile = 0x01011297;       // the rank styles cannot be filed, or no such style file
inline constexpr int32_t kLayoutRefused = 0x0101129B;     // a ruled-table row would no longer fit
inline constexpr int32_t kRenameRefused = 0x0101129C;
}  // namespace style_format_result

// A style's entry as the collection hands it to its items: the name it shows (the rank name of
// a ranked style), its record and its id.
struct StyleFormatEntry {
    std::u16string name;
    CTextLayoutStyle* record = nullptr;  // the sheet's own record
    uint16_t id = 0;
};

class CStyleFormats final
    : public kelto::CAutomationObject<CStyleFormats, CLiveControlDispatchPart<CStyleFormats>>,
      public ITextStyleRemovalObserver {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from style_formats.members

    static constexpr int32_t kDocumentKind = 0;
    static constexpr int32_t kStyleFileKind = 1;
    static constexpr int32_t kRankKind = 2;
    static constexpr size_t kRankSlotCount = 7;

    // owner: the dispatch part of the object that makes the collection (not referenced). A
    // style-file collection makes its sheet: the class library's memory exception when it
    // cannot.
    CStyleFormats(CVireonControl& control, int32_t kind, kelto::CDispatchPart* owner);
    ~CStyleFormats() override;
    CStyleFormats(const CStyleFormats&) = delete;
    CStyleFormats& operator=(const CStyleFormats&) = delete;

    int32_t Kind() const { return kind_; }
    CVireonControl& Control() const { return control_; }
    bool IsControlLive() const { return live_.IsLive(); }
    void DetachOwner() { owner_ = nullptr; }

    // The sheet that holds the styles: the collection's own style-file sheet, or the document's;
    // null once the document's engine is gone.
    CLayoutStyleSheet* Sheet() const;
    // The document's own sheet, whatever the kind; null once the engine is gone.
    CLayoutStyleSheet* DocumentSheet() const;
    // The style-file sheet of kind 1; null for the other kinds.
    CStyleFileSheet* FileSheet() const { return fileSheet_.get(); }
    // The document's font table and edit root object; null once the engine is gone.
    CFontTable* DocumentFonts() const;
    CEditPublic* EditRoot() const;

    // ---- what the owner and the items call ----
    // Every slot drops its reference and the slots go.
    void ReleaseItems();
    // Kind 2: seven empty slots appended; nothing for the other kinds.
    void ReserveFixedSlots();
    // The first item of the style id leaves its slot (dropping the slot's reference).
    void RemoveItemById(uint16_t id);
    // The document's collection: an undo took the style's addition back.
    void TextStyleTakenBack(uint16_t id) override { RemoveItemById(id); }
    size_t SlotCount() const { return slots_.size(); }
    // The item at slot position (from 0), refreshed from the sheet: kind 2 the rank style of
    // level position + 1 (made when the document has none); kinds 0 and 1 the slot's item while
    // its style exists. Null when there is none.
    CStyleFormat* GetItemAt(size_t position);
    // The item of a style: the first slot with its id, refreshed, else the first empty slot or a
    // new one at the end; null when memory runs out.
    CStyleFormat* FindOrCreateItem(const StyleFormatEntry& entry);
    // The entry of a style of the sheet by its id or by the name it shows; false when there is
    // none.
    bool FindEntry(uint16_t id, StyleFormatEntry& out) const;
    bool FindEntry(std::u16string_view name, StyleFormatEntry& out) const;
    // Whether a style other than the one of id `except` shows the name, or the name is one that
    // a ranked style shows.
    bool IsNameTaken(std::u16string_view name, uint16_t except) const;

    // ---- IStyleFormats ----
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The owner; Empty once it went.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Kind 2: 7; otherwise the sheet's text styles less its ranked ones.
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): a name (the name a style shows), or a number from 1 to the slots (kind 2: 1
    // to 7); Empty when nothing is found.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // GetNameList (StyleType): kind 2 the rank names of levels 1 to 7; otherwise the names of
    // the sheet's styles in list order, ranked ones left out, of every type (StyleType missing
    // or 0), character styles (1), paragraph styles (2) or none (any other value).
    void GetNameList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add (StyleName, StyleType): a new style of every attribute unset and the type (1 when
    // missing) under a name of at most 32 characters: 0, else kAddFailed (kind 0) or
    // kAddFailedInFile (kind 1); Empty for kind 2.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Load (FileName, PassWord): kinds 1 and 2 replace the sheet's text styles by the style
    // file's (style_formats_files.cpp).
    void Load(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Save (FileName, PassWord): kind 1 writes its sheet back to its file (a boolean); kind 2
    // writes the document's rank styles into the file named (a code); Empty for kind 0.
    void Save(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The name given to the last Load (kinds 1 and 2); Empty for kind 0 and before a Load.
    void GetFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Kinds 1 and 2: the sheet's style file is let go.
    void UnLock(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    struct Slot {
        CStyleFormat* item = nullptr;  // held through ref
        plat::ComPtr<kelto::CDispatchPart> ref;
    };

    // A new item for the entry; null when memory runs out.
    CStyleFormat* MakeItem(const StyleFormatEntry& entry);
    // The item of the rank style of level (1..7), in its slot; null when it cannot be had.
    CStyleFormat* RankItem(size_t level);
    // The item a lookup by name finds: kind 2 only the rank styles of levels 1 to 7.
    CStyleFormat* ItemByName(std::u16string_view name);

    CVireonControl& control_;
    CLiveControlRef live_;
    const int32_t kind_;
    kelto::CDispatchPart* owner_;
    std::unique_ptr<CStyleFileSheet> fileSheet_;
    std::vector<Slot> slots_;
    std::optional<std::u16string> fileName_;
};

// The document laid out anew after a change of its styles, the caret placed again, the view
// redrawn and the ranges brought up to date.
void RelayoutForStyles(CEditPublic& edit);

// Whether a file name names a style file: it ends in ".PFS" or ".pfs".
bool IsStyleFileName(std::u16string_view name);

}  // namespace vlk
