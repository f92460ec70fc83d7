#pragma once
// The document's figure manager: the figure library's thread and the figure memories of the
// document, one entry per figure saying where it lies (destination, page, number in its page)
// and its rectangle, the operations that change figures with their undo records (codes 81-87),
// and the drawing-file and display helpers. The frame table makes it on first use and owns it;
// figure frames hold the index of their entry.
//
// Operations answer 1 (or an index or number) on success and 0 or -1 on failure, leaving the
// reason in GetLastError(): kErrorNoMemory, kErrorBadFigure, kErrorOther or the library's own
// error (plat::FigureLibraryError).
//
// Units: library positions are document units × 2/5 − 16384, library sizes document units
// × 2/5; back, positions are (library + 16384) × 5/2 and a region's width |x2 + 1 − x1| × 5/2.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/frames/figure_anchor_list.h"
#include "control/frames/figure_entry.h"
#include "control/frames/figure_memory.h"
#include "control/frames/figure_snapshot.h"
#include "control/frames/figure_undo.h"
#include "control/frames/frame_outer_rect.h"
#include "platform/modules/figures/figure_library.h"

namespace vlk {

class CDocFrameTable;
class CIndexMap;
class CVireonControl;

// One layout box's figure memory.
struct CLayoutFigureData {
    int32_t layoutId = -1;  // the layout box's frame index
    CFigureMemory memory;
    int32_t present = 0;
};

struct FigurePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// What ReadFigureData reads and where to: entry `index`, or when it is -1 figure `number` of
// the current destination; appended to `buffer` when set, else to the huge array `array`.
struct FigureDataRequest {
    int32_t index = -1;
    int32_t number = -1;
    std::vector<uint8_t>* buffer = nullptr;
    plat::HugeArrayHandle array = 0;
};

// Where MoveFigureToDestination puts a figure: destination kind and id (kinds 0 and 2 take page
// id + 1, the others page 1), figure number (-1: the end of the page) and top-left corner.
struct FigureMoveRequest {
    int32_t index = -1;
    int32_t kind = 0;
    int32_t id = 0;
    int32_t number = -1;
    FigurePoint point;
};

class CFigureManager {
public:
    // Last errors.
    static constexpr int32_t kErrorNoMemory = 3841;
    static constexpr int32_t kErrorBadFigure = 3842;
    static constexpr int32_t kErrorOther = 4095;

    // Destination kinds.
    static constexpr int32_t kBody = 0;
    static constexpr int32_t kLayoutBox = 1;
    static constexpr int32_t kFootnote = 2;
    static constexpr int32_t kTemporary1 = 3;
    static constexpr int32_t kTemporary2 = 4;
    static constexpr int32_t kImport = 6;
    static constexpr int32_t kExport = 7;
    static constexpr int32_t kMaxPageId = 2002;

    // Creates the library's thread; the memories come with Reset.
    explicit CFigureManager(CVireonControl* control = nullptr);
    ~CFigureManager();
    CFigureManager(const CFigureManager&) = delete;
    CFigureManager& operator=(const CFigureManager&) = delete;

    // Back to the state of a new document: no entries, fresh body, footnote and temporary
    // memories, the defaults of the destinations, the undo recorder bound. 1; 0 with last error
    // kErrorOther when the memories cannot be made (the manager then holds none).
    [[nodiscard]] int32_t Reset();

    // ---- Destinations ----
    // The destination kind of a layout kind: 1, 2 and 14 the body, 3 the footnote area, 4 a
    // layout box; -1 for any other.
    static int32_t MapLayoutKind(int32_t layoutKind);
    // The drawing-control bridge's code of a destination kind: 0 is 1, 1 is 4, 2 is 3; else 0.
    static int32_t KindCode(int32_t kind);
    // The memory of a destination kind and id into `out`; for kind 1 the layout-data entry of
    // that layout id, made when there is none (GetLastLayoutSlot tells which). 1, or 0 (ids
    // above 2002 for kinds 0 and 2; memory or library failure).
    [[nodiscard]] int32_t SelectMemory(CFigureMemory& out, int32_t kind, int32_t id);
    // Makes the destination of a layout kind and id current. SetDestination refuses the present
    // destination; SetDestinationEx refuses it only for the body and footnote kinds. 1 or 0.
    [[nodiscard]] int32_t SetDestination(int32_t layoutKind, int32_t id);
    [[nodiscard]] int32_t SetDestinationEx(int32_t layoutKind, int32_t id);
    // Sets the current destination directly (the layout kind mapped).
    void SetPosition(int32_t layoutKind, int32_t id, int32_t page);
    void SaveCurrentDestination();
    // Makes an entry's memory and page current, as the library's source and destination. 1, or
    // 0 for a bad index.
    [[nodiscard]] int32_t SelectEntryDestination(int32_t index);
    const FigureDestination& GetCurrentDestination() const { return current_; }
    const FigureDestination& GetSavedDestination() const { return saved_; }
    int32_t GetFiguresOnPage() const { return figuresOnPage_; }
    int32_t GetCurrentKind() const { return current_.kind; }
    int32_t GetCurrentKindCode() const { return KindCode(current_.kind); }
    int32_t GetCurrentId() const { return current_.id; }
    CFigureMemory* GetCurrentMemory() const { return currentMemory_; }
    int32_t GetMaxPage() const { return current_.kind == kLayoutBox ? 1 : 2000; }
    int32_t GetFirstPage() const { return 0; }
    int32_t GetLastLayoutSlot() const { return lastLayoutSlot_; }

    // ---- The figure editor's layer: the current destination as the drawing control shows it ----
    // The paste position and the view origin (client points of the sheet) and the index base
    // (the page the editor's figures are pasted to).
    void SetPastePosition(FigurePoint point) { pastePosition_ = point; }
    FigurePoint GetPastePosition() const { return pastePosition_; }
    void SetViewOrigin(FigurePoint point) { viewOrigin_ = point; }
    FigurePoint GetViewOrigin() const { return viewOrigin_; }
    void SetIndexBase(int16_t base) { indexBase_ = base; }
    int16_t GetIndexBase() const { return indexBase_; }

    // ---- Entries ----
    const CFigureEntry* GetFigureEntry(int32_t index) const;
    CFigureEntry* GetFigureEntry(int32_t index);
    // Appends an entry in use; its index, or -1 with kErrorNoMemory.
    [[nodiscard]] int32_t AddFigureEntry(const CFigureEntry& entry);
    // The first entry not in use, or a new one; -1 with kErrorNoMemory.
    [[nodiscard]] int32_t AllocFigureEntry();
    // Resets an entry to the defaults and counts it out.
    void FreeFigureEntry(int32_t index);
    // The entries in use, and all entries.
    int32_t GetFigureCount() const { return figureCount_; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }
    // The entry in use, not excluded, on the current destination (kind, id and page) with that
    // number; -1.
    int32_t FindFigureByNumber(int32_t number) const;
    // The entry in use with excluded 0 of that kind, id and number, on any page; -1.
    int32_t FindFigure(int32_t kind, int32_t id, int32_t number) const;
    // Adds delta to the number of every entry in use of that kind and id whose number is at
    // least `from` (and at most `to`). 0 without shifting when -delta is at least the number of
    // entries or when delta is positive and there are none; else 1.
    int32_t ShiftNumbers(int32_t kind, int32_t id, int32_t from, int32_t delta);
    int32_t ShiftNumbersRange(int32_t kind, int32_t id, int32_t from, int32_t to, int32_t delta);
    int32_t ShiftCurrentNumbers(int32_t from, int32_t delta);
    int32_t ShiftCurrentNumbersRange(int32_t from, int32_t to, int32_t delta);
    // The entry's rectangle plus the origin, right and bottom inclusive. 1, or 0 for a bad index.
    [[nodiscard]] int32_t GetFigureBounds(int32_t index, FrameRect& out) const;
    bool IsFigureMarked(int32_t index) const;
    void SetFigureMarked(int32_t index, bool marked);
    void SetFigureNumber(int32_t index, int32_t number);
    FigurePoint GetOrigin() const { return {originX_, originY_}; }
    int32_t GetOriginX() const { return originX_; }
    int32_t GetOriginY() const { return originY_; }
    void SetOrigin(int32_t x, int32_t y);
    void SetSizePair(int32_t first, int32_t second);
    std::pair<int32_t, int32_t> GetSizePair() const { return sizePair_; }

    // ---- Registration and measurement ----
    // Registers the last figure of the current page as a new entry; its index or -1.
    [[nodiscard]] int32_t RegisterLastFigure();
    // Registers figure `number` of the current page, its mark from the data; its index or -1.
    [[nodiscard]] int32_t RegisterFigure(int32_t number);
    // Measures the figure of that number on the current destination again, stores the rectangle
    // in its entry and gives it plus the origin (inclusive) and the entry's index; -1 with
    // kErrorBadFigure when no entry has that number.
    [[nodiscard]] int32_t GetFigureRect(int32_t number, FrameRect& out, int32_t& index);
    // Cuts a figure from the library (kind, id or page -1: the current destination; number -1:
    // its last figure); the entries are the caller's. The number, or -1.
    [[nodiscard]] int32_t DeleteFigure(int32_t number, int32_t kind, int32_t id, int32_t page);
    // A figure's data, a type-15 figure's further content appended; the total size, 0 on
    // failure.
    [[nodiscard]] int32_t ReadFigureData(const FigureDataRequest& request);
    int32_t GetFigureDataSize(int32_t index);

    // ---- Operations (record: write the undo record) ----
    // Inserts `data` as the snapshot's figure on its destination (a number beyond the page goes
    // to its end), shifts the numbers at and after it, restores the entry. Record 81.
    [[nodiscard]] int32_t InsertFigure(const CFigureSnapshot& snapshot, std::span<const uint8_t> data, bool record);
    // Cuts the figure, shifts the numbers after it down, frees the entry. Record 82.
    [[nodiscard]] int32_t RemoveFigure(int32_t index, bool record);
    // Replaces the figure's data and restores the entry from the snapshot. Record 83.
    [[nodiscard]] int32_t OverwriteFigure(const CFigureSnapshot& snapshot, std::span<const uint8_t> data, bool record);
    // Appends figure data (as ReadFigureData gives it) to the current destination's page, its
    // region moved by `offset` document units. The new figure's number, or -1 with the last
    // error (kErrorOther for data that is not a well-formed figure).
    [[nodiscard]] int32_t AppendFigure(std::span<const uint8_t> data, FigurePoint offset);
    // Moves the figure's top-left corner to the point on its page; 1 at once for its own place.
    [[nodiscard]] int32_t MoveFigure(int32_t index, FigurePoint point);
    [[nodiscard]] int32_t MoveFigureToDestination(const FigureMoveRequest& request);
    // Puts the figure of `source` at the place of `target`, moved to its position. Record 84.
    [[nodiscard]] int32_t MoveFigureBetween(const CFigureSnapshot& target, const CFigureSnapshot& source, bool record);
    // Inserts the group figure (`groupData`) and removes the members. Record 86.
    [[nodiscard]] int32_t GroupFigures(std::span<const CFigureSnapshot> members, const CFigureSnapshot& group,
                                       std::span<const uint8_t> groupData, bool record);
    // Inserts the members (`memberData`: their data one after the other, each as long as its
    // snapshot's dataLength) and removes the group figure. Record 85.
    [[nodiscard]] int32_t UngroupFigures(const CFigureSnapshot& group, std::span<const CFigureSnapshot> members,
                                         std::span<const uint8_t> memberData, bool record);
    // Puts the figure at the snapshot's number within its page with the snapshot's mark.
    // Record 87.
    [[nodiscard]] int32_t ReorderFigure(const CFigureSnapshot& snapshot, bool record);
    // Turns the figure about its region's top-left corner by 90 degrees (direction 0) or 270
    // degrees (otherwise) and swaps the entry's width and height.
    [[nodiscard]] int32_t RotateFigure90(int32_t index, int32_t direction);
    // Moves every figure with an entry of one layout box's memory to the end of another's,
    // shifted by delta document units. 1, or 0 with the last error.
    [[nodiscard]] int32_t MoveLayoutFigures(int32_t fromLayoutId, int32_t toLayoutId, FigurePoint delta);
    void SetSuspendMoves(bool suspend) { suspendMoves_ = suspend; }
    // Set while the figure editor hands the drawing control's own changes to the frame
    // controller: the figures already stand where the control put them, so a figure frame placed
    // again within its destination leaves its figure there.
    void SetEditorUpdate(bool on) { editorUpdate_ = on; }
    bool IsEditorUpdate() const { return editorUpdate_; }
    bool GetSuspendMoves() const { return suspendMoves_; }
    CFigureUndo& GetUndo() { return undo_; }

    // ---- Drawing files and temporaries ----
    // Reads a drawing file (a plat::IStream*) into a fresh import memory; 1 unless the loader
    // answers -1 (also 1 with nothing read when the memory cannot be made).
    [[nodiscard]] int32_t LoadDrawingFile(plat::ModuleWord file);
    // Writes the export memory, or a given memory, as a drawing file; 1 when the saver answers 1.
    [[nodiscard]] int32_t SaveDrawingFile(plat::ModuleWord file);
    [[nodiscard]] int32_t SaveDrawingFileFrom(CFigureMemory& memory, plat::ModuleWord file);
    // Makes the current destination the export memory of an anchor mode (0: kind 3, 1: kind 4,
    // 3: a layout box with `value` as layout id), recreated as a single-page memory.
    void PrepareExportMemory(int32_t anchorMode, int32_t value);
    // Set while the anchor list works in its layout-box mode, when mode 3 above does nothing.
    void SetAnchorLayoutBoxMode(bool on) { anchorLayoutBoxMode_ = on; }
    // Copies the figure of an entry to the end of temporary memory 1 or 2 and lists a copy of
    // the entry; the new number or -1.
    [[nodiscard]] int32_t CopyToTemporary1(int32_t index);
    [[nodiscard]] int32_t CopyToTemporary2(int32_t index);
    std::span<const std::unique_ptr<CFigureEntry>> GetTemporaryEntries() const { return temporaryEntries_; }

    // ---- Display ----
    void SaveDisplayState();
    void RestoreDisplayState();
    // Page viewport at a point (document units) and scale (percent) over a background colour.
    void SetViewport(FigurePoint point, int32_t scale, int32_t background);
    void SetClipRegion(const FrameRect& rect);
    void ResetClipRegion();
    void ChangeDrawingDevice(plat::ModuleWord device);
    void DrawFigure(int32_t index);

    // ---- The library's handles and memories ----
    plat::ModuleWord GetThread() const { return thread_; }
    plat::ModuleWord GetLibraryId() const { return libraryId_; }
    CFigureMemory& GetBodyMemory() { return bodyMemory_; }
    CFigureMemory& GetFootnoteMemory() { return footnoteMemory_; }
    CFigureMemory& GetImportMemory() { return importMemory_; }
    CFigureMemory& GetExportMemory() { return exportMemory_; }
    CFigureMemory& GetTemporaryMemory1() { return temporary1_; }
    CFigureMemory& GetTemporaryMemory2() { return temporary2_; }
    std::vector<std::unique_ptr<CLayoutFigureData>>& GetLayoutDataList() { return layoutData_; }
    std::vector<std::unique_ptr<CLayoutFigureData>>& GetInsertedLayoutDataList() { return insertedLayoutData_; }
    CVireonControl* GetControl() const { return control_; }

    int32_t GetLastError() const { return lastError_; }
    void SetLastError(int32_t error) { lastError_ = error; }

    // ---- Figure data of the document (figframes) ----
    // The "FigureData" storage of a document save: the body and footnote drawing data (trimmed
    // to their last page with figures in the current format) when an entry in use lies there,
    // and the layout data of every present layout box. 1, or 0 when a part cannot be saved.
    [[nodiscard]] int32_t Save(plat::IStorage* storage, bool currentFormat);
    // The same for a selection save, from the area flags noted while its figure frames were
    // saved, with the temporary drawing data, untrimmed, and the layout data of the marked
    // layout boxes that head their chains (table: the frames, for the marks and chains).
    [[nodiscard]] int32_t SaveSelection(plat::IStorage* storage, const CDocFrameTable& table);
    // Reads "main_data", "foot_data" and the layout data (only for ids that name a layout box of
    // the table) into the document's drawing data; an absent part is no error. 1 or 0.
    [[nodiscard]] int32_t Load(plat::IStorage* storage, const CDocFrameTable& table);
    // Reads them into the temporary drawing data and the inserted layout-data list; on failure
    // both temporaries are released. 1 or 0.
    [[nodiscard]] int32_t LoadForInsert(plat::IStorage* storage);
    // Prepares the temporary drawing data (body and footnote area) afresh; 0 when either cannot.
    [[nodiscard]] int32_t PrepareTemporaries();
    // With fromEntries false and kind 0, 1 or 2: the area flag noted in a selection save; else
    // whether an entry in use has that destination kind.
    int32_t HasFiguresIn(int32_t kind, bool fromEntries) const;
    void ClearAreaFlags();
    void NoteArea(int32_t kind);
    // Clears the transfer word of every entry, or sets that of one.
    void ClearMarks();
    void MarkEntry(int32_t index);
    // After an insertion load: the inserted layout data takes the new frame indices of its
    // boxes and replaces the document's entry of the same id (or is appended); the inserted
    // list is emptied. An id that the map does not know is dropped.
    void MergeInsertedLayoutData(const CIndexMap& indexMap);
    // Points every layout-box entry in use at the present layout data of its box.
    void LinkLayoutDataToFigures();
    // The rectangle of every entry in use from its drawing data. 1, or 0 at a library failure.
    [[nodiscard]] int32_t ComputeFigureRects();
    // An entry's left, top, width and height from a figure's region in library units.
    static void RectFromRegion(const plat::FigureRegion& region, CFigureEntry& entry);

    // ---- Figure anchors of the record streams ----
    // The anchor list of a load or save of the older layout (borrowed; null when none).
    void SetAnchorList(CFigureAnchorList* list) { anchorList_ = list; }
    CFigureAnchorList* GetAnchorList() const { return anchorList_; }
    // Mode 0: the import goes to temporary memory 1 from the first stream's anchors; 1: to
    // temporary memory 2 from the second part; 3: to layout box `value` from the first stream.
    // Other modes change nothing.
    void SetAnchorMode(int32_t mode, int32_t value);
    // Imports the next figure anchored at the position's key (AtKey) or at a later key
    // (FromKey) from the import memory into the current destination; the Next forms go on from
    // the last position. The new entry's index, or -1 with the last error.
    [[nodiscard]] int32_t ImportAnchoredFigure(const FigureAnchorPosition& position);
    [[nodiscard]] int32_t ImportNextAnchoredFigure();
    [[nodiscard]] int32_t ImportAnchoredFigureFromKey(const FigureAnchorPosition& position);
    [[nodiscard]] int32_t ImportNextAnchoredFigureFromKey();
    // Copies a figure into the export memory of the current destination with its anchor. 1, or
    // 0 with the last error.
    [[nodiscard]] int32_t ExportFigureAnchor(const FigureExportRequest& request);

private:
    // Saves one drawing data (a memory as the library takes it) into sub-storage `name`; 1 or 0.
    [[nodiscard]] int32_t SaveDrawingData(plat::IStorage* storage, const char16_t* name, const plat::FigureMemory* memory);
    // Trims the drawing data to its last page with figures and saves the copy (the untrimmed
    // data when the copy cannot be built). 1 or 0.
    [[nodiscard]] int32_t SaveTrimmedDrawingData(plat::IStorage* storage, const char16_t* name, CFigureMemory& memory);
    // Loads sub-storage `name` into an initialised memory; 1 also when it is absent.
    [[nodiscard]] int32_t LoadDrawingData(plat::IStorage* storage, const char16_t* name, CFigureMemory& memory);
    // Loads an opened sub-storage into an initialised memory; 1 or 0.
    [[nodiscard]] int32_t LoadDrawingDataFrom(plat::IStorage* sub, CFigureMemory& memory);
    // The "layout_info" stream and one storage per listed layout box.
    [[nodiscard]] int32_t SaveLayoutData(plat::IStorage* storage, std::span<CLayoutFigureData* const> entries);
    [[nodiscard]] int32_t LoadLayoutData(plat::IStorage* storage, const CDocFrameTable* table,
                                         std::vector<std::unique_ptr<CLayoutFigureData>>& list);
    [[nodiscard]] int32_t ImportAnchored(bool fromKey);
    // True, with the last error from the library, when a call did not answer 1.
    [[nodiscard]] bool AnchorLibraryFailed(plat::ModuleWord result);
    // The whole data of figure `number` of a memory's page into data; false with the last error.
    [[nodiscard]] bool ReadAnchorFigure(const CFigureMemory& memory, int32_t page, int32_t number, std::vector<uint8_t>& data);
    // Points the library's id at the current destination again.
    void RestoreAnchorLibraryId();

    std::array<int32_t, 3> areaFlags_{};  // body, layout boxes, footnote area of a selection save
    CFigureAnchorList* anchorList_ = nullptr;
    FigureAnchorPosition anchorWork_;
    // ---- end of figure data of the document ----

private:
    enum class FigurePut { kInsert, kOverwrite, kAppend };

    // A library result of 0 or -1 stores the library's error (kErrorOther when it has none).
    [[nodiscard]] bool LibraryFailed(plat::ModuleWord result);
    int32_t FailWith(int32_t error);
    void FreeAllMemories();
    void ClearLists();
    int32_t FindLayoutData(int32_t layoutId) const;
    [[nodiscard]] int32_t SelectLayoutMemory(CFigureMemory& out, int32_t layoutId);
    [[nodiscard]] int32_t ChangeDestination(int32_t layoutKind, int32_t id, bool again);
    // The memory of a destination (the current memory for the current destination); null when
    // it has none.
    CFigureMemory* MemoryOf(const FigureDestination& destination);
    // Makes a destination current, its memory and page the library's source and destination.
    [[nodiscard]] bool UseDestination(const FigureDestination& destination);
    // Points the library's id at a memory and page, and back at the current destination.
    void Target(CFigureMemory& memory, int32_t page);
    void TargetCurrent();
    int32_t CountOnPage(CFigureMemory& memory, int32_t page);
    void SyncFiguresOnPage();
    bool OnCurrentPage(const CFigureEntry& entry) const;
    // The entry when it is in use; else null with kErrorBadFigure.
    CFigureEntry* GetEntryInUse(int32_t index);
    int32_t AppendEntry(const CFigureEntry& entry);
    // A figure's data with a type-15 figure's further content appended.
    [[nodiscard]] bool ReadKeptData(const FigureDestination& where, int32_t number, std::vector<uint8_t>& out);
    // Gives such data to the library on the targeted page, marked or not; 1 or 0.
    [[nodiscard]] int32_t PutKeptData(FigurePut put, int32_t number, std::span<const uint8_t> data, bool marked);
    [[nodiscard]] bool MeasureFigure(int32_t number, CFigureEntry& entry);
    [[nodiscard]] int32_t RegisterAt(int32_t number, bool readMark);
    // Commits the undo recorder's record; a failed commit clears the journal.
    [[nodiscard]] int32_t Commit(uint32_t code);
    // Inserts data at a snapshot's place (its number lowered to the end of the page); 1 or 0.
    [[nodiscard]] int32_t InsertAtPlace(const CFigureSnapshot& place, std::span<const uint8_t> data, int32_t& number);
    [[nodiscard]] int32_t CutAtPlace(const CFigureEntry& entry);
    void PlaceEntry(int32_t index, const CFigureEntry& entry, int32_t number);
    // Moves the figure of an entry to a snapshot's place and position, shifting the numbers on
    // both sides; on failure the figure stays where it was.
    [[nodiscard]] int32_t Relocate(int32_t index, const CFigureSnapshot& place, int32_t& number);
    [[nodiscard]] int32_t CopyToTemporary(int32_t index, CFigureMemory& memory);

    CVireonControl* control_ = nullptr;
    plat::ModuleWord thread_ = 0;
    plat::ModuleWord libraryId_ = 0;
    std::pair<int32_t, int32_t> sizePair_{0, 0};
    int32_t figureCount_ = 0;
    CFigureMemory* currentMemory_ = nullptr;
    struct DisplayState {
        CFigureMemory* memory = nullptr;
        FigureDestination destination;
        int32_t figuresOnPage = 0;
    } displaySave_;
    FigureDestination saved_;
    FigureDestination current_;
    int32_t figuresOnPage_ = 0;
    std::vector<std::unique_ptr<CFigureEntry>> entries_;
    std::vector<std::unique_ptr<CFigureEntry>> temporaryEntries_;
    std::vector<std::unique_ptr<CLayoutFigureData>> layoutData_;
    std::vector<std::unique_ptr<CLayoutFigureData>> insertedLayoutData_;
    bool suspendMoves_ = false;
    bool editorUpdate_ = false;
    bool anchorLayoutBoxMode_ = false;
    CFigureMemory bodyMemory_;
    CFigureMemory footnoteMemory_;
    CFigureMemory layoutCopy_;
    CFigureMemory importMemory_;
    CFigureMemory exportMemory_;
    CFigureMemory layoutExportMemory_;
    CFigureMemory temporary1_;
    CFigureMemory temporary2_;
    int32_t resetLayoutKind_ = 0;
    int32_t resetId_ = 0;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    int32_t lastLayoutSlot_ = -1;
    FigurePoint pastePosition_;
    FigurePoint viewOrigin_;
    int16_t indexBase_ = 0;
    int32_t lastError_ = 0;
    CFigureUndo undo_;
};

}  // namespace vlk
