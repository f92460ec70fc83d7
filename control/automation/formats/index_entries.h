#pragma once
// The index entries of a document (IIndexEntries): the entries of the page index's current list
// (the document's own, or those read from an index file), each an IIndexEntry that reads its
// entry afresh at every call and keeps what it read last once the entry went; the choice of the
// list, the sort, and the index table setup (index_table_setup.h), made on first use. The
// document object makes the collection on the first read of its IndexEntries and keeps it.
//
// The items follow the list: when the list changed since they were made (entries marked or
// cancelled in the text, an undo, a load) the items of entries still there stay, in the list's
// order, with their page numbers, and new entries get new items. AddAll, a Source put and Sort
// replace every item by a new one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CIndexTableSetup;
class CPageIndexManager;
class CVireonControl;
struct PageIndexEntry;

// The page index of the control's document, made first when `make`; null when there is none to
// be had.
CPageIndexManager* PageIndexOf(CVireonControl& control, bool make);

// "IndexEntry" and the number in decimal; empty for 0.
std::u16string IndexEntryName(int32_t number);

class CIndexEntry final : public kelto::CAutomationObject<CIndexEntry, CLiveControlDispatchPart<CIndexEntry>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from index_entry.members

    CIndexEntry(CVireonControl& control, int32_t number) : live_(control), number_(number) {}
    bool IsControlLive() const { return live_.IsLive(); }
    int32_t Number() const { return number_; }

    // The entry's word (the last one read once the entry went).
    std::u16string GetString();
    // The first unit of the entry's reading, or of its word when it has no reading (0 for none).
    char16_t GetKeyChar();
    // The entry's level; -1 once the entry went.
    int32_t GetLevel();
    // Adds a page number (as 16 bits) unless the item has it; the numbers keep their order.
    void AddPageNumber(int32_t page);
    void ClearPageNumbers() { pages_.clear(); }
    const std::vector<int16_t>& PageNumbers() const { return pages_; }
    // The used mark is the enabled flag: an entry the text uses goes into the index table.
    void MarkUsed() { enabled_ = true; }
    bool IsEnabled() const { return enabled_; }
    // The page numbers in order, separated by commas: width 1 with "," and the digits 0-9, any
    // other width with the full-width comma and digits; a negative number writes nothing.
    std::u16string FormatPageNumbers(int32_t width) const;

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A Reading put is kept by the item until its next read; the entry keeps its reading.
    void GetReading(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutReading(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLevel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ParentName: the name of the main entry of a sub-entry; a put changes nothing.
    void GetParentName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutParentName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PageNumbers: an array of shorts (from index 0) in the order added.
    void GetPageNumbers(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void AddPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void ClearPageNumber(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnabled(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // Reads the entry of the item's number in the current list into the item; false once it went.
    bool Fetch();

    CLiveControlRef live_;
    int32_t number_;
    // What the item read last.
    std::u16string word_;
    std::u16string reading_;
    int32_t parent_ = 0;
    uint16_t level_ = 0;
    std::vector<int16_t> pages_;
    bool enabled_ = false;
};

class CIndexEntries final : public kelto::CAutomationObject<CIndexEntries, CLiveControlDispatchPart<CIndexEntries>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from index_entries.members

    // Index files keep passwords of at most this many units.
    static constexpr size_t kMaxPasswordUnits = 63;

    explicit CIndexEntries(CVireonControl& control) : live_(control) {}
    bool IsControlLive() const { return live_.IsLive(); }

    // The number of entries of the current list.
    int32_t GetCount() const;
    // The item at position (from 0) of the list; null outside it.
    CIndexEntry* GetItemAt(int32_t position);
    // The first item whose name is `name`; null when none.
    CIndexEntry* FindByName(std::u16string_view name);
    // The index table setup, made on first use; null when it cannot be made (a later call tries
    // again).
    CIndexTableSetup* GetIndexTableSetup();
    // Every item replaced by a new one for the entries of the current list.
    void Rebuild();

    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Parent: the control's IVLKelto object.
    void GetParent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndexTableSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Source: 1 the document's entries; a put of any other value reads the index file named by
    // AddFromFile into the second list, which becomes the current one (empty when the file
    // cannot be read), as one undo step.
    void GetSource(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSource(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AddAll: the items made anew (its arguments are not used).
    void AddAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // AddFromFile (FileName, PassWord): names the index file and keeps its password (none without
    // a second argument); the file is read by a Source put.
    void AddFromFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): a name, or a byte, short or long from 1 to Count; anything else gives Empty.
    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Sort: the current list sorted by the setup's order and category (one undo step), then the
    // items made anew.
    void Sort(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    // The items brought in line with the current list when it changed since they were made.
    void Follow();
    struct Held {
        plat::ComPtr<kelto::CDispatchPart> part;
        CIndexEntry* item = nullptr;  // held through part
    };
    // The items of the list's entries in its order, an item of `kept` taken over for its entry;
    // an item that cannot be made is left out.
    void MakeItems(std::vector<Held> kept);
    void StoreUndoStep();

    CLiveControlRef live_;
    std::vector<Held> items_;
    uint64_t madeAt_ = 0;              // the list's change stamp the items follow; 0 none
    plat::ComPtr<kelto::CDispatchPart> setupPart_;
    CIndexTableSetup* setup_ = nullptr;  // held through setupPart_
    std::u16string password_;
};

}  // namespace vlk
