#pragma once
// The document's keeper of ruled-line objects (diagonal lines and braces drawn over a text and
// anchored to its character positions): the list of objects ordered by text, and the rules that
// keep their anchors on the same text while characters are inserted or deleted. As a dependent
// of the document's store table it hears of every change of a text's characters; a text id is
// its store's id.

#include <cstdint>
#include <memory>
#include <span>

#include "control/core/shell/undo_replay_handler.h"
#include "control/keisen/keisen_edit_site.h"
#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_object_gesture.h"
#include "control/keisen/keisen_segment_blocks.h"
#include "control/textstore/text_store_observer.h"

namespace vlk {

class CBufStreamBase;
class CBufStreamWriter;
class CKeisenObjectList;
class CKeisenTransfer;
class CUndoJournal;
class CVireonControl;

class CKeisenManager final : public ITextStoreObserver, public IUndoReplayHandler {
public:
    // Codes of GetLastError; a failed list operation leaves the list's own code.
    static constexpr int32_t kErrorNoList = 1;
    static constexpr int32_t kErrorBadIndex = 3;  // an object index outside the list
    static constexpr int32_t kErrorCannotAttach = 2;
    static constexpr int32_t kErrorNoMemory = 4;

    // Directions a stored diagonal keeps (see NormalizeLine) and brace orientations.
    static constexpr int32_t kKindLines = 1;   // kind mask bit of diagonals
    static constexpr int32_t kKindBraces = 2;  // kind mask bit of braces
    static constexpr int32_t kKindsBoth = kKindLines | kKindBraces;

    CKeisenManager();
    ~CKeisenManager();
    CKeisenManager(const CKeisenManager&) = delete;
    CKeisenManager& operator=(const CKeisenManager&) = delete;

    // Binds the manager to its control (the list's undo journal, the modified flag) and takes
    // the replay of the list's undo records (code 60) from the control's journal; any list goes.
    // 1.
    int Init(CVireonControl* control);
    CVireonControl* GetControl() const { return control_; }
    // The editing engine's, layout's and views' services; none: nothing is attached or shown.
    void SetEditSite(IKeisenEditSite* site) { site_ = site; }

    // ---- attachment ----
    // A new cursor on the box with the key on the page, taken to paragraph `para`; 0 with error
    // 4 (no memory) or 2 (no box, area context or area layout), detached.
    [[nodiscard]] int Attach(const KeisenLayoutKey& key, int32_t page, int32_t para);
    // Attach at the layout key, page and paragraph of a caret place.
    [[nodiscard]] int AttachAt(const KeisenTextPos& pos);
    void Detach();

    // ---- grid points ----
    // The grid point of a caret place and its text id; 0 when it cannot be attached.
    [[nodiscard]] int PointFromPos(const KeisenTextPos& pos, CKeisenGridPoint& point, uint32_t& textId);
    // The caret place of a point, attached at a reference place; 0 when the paragraph of the
    // point's position cannot be found.
    [[nodiscard]] int PosFromPoint(KeisenTextPos& pos, const CKeisenGridPoint& point, const KeisenTextPos& reference);
    // The upper and lower end of a stored object (row -1, positions = the anchor).
    static void GetObjectEnds(const CKeisenObject& object, CKeisenGridPoint& upper, CKeisenGridPoint& lower);
    // The ends in the order they were drawn, and the tip of a free-tip brace.
    static void GetDrawnEnds(const CKeisenObject& object, CKeisenGridPoint& first, CKeisenGridPoint& second,
                             CKeisenGridPoint& tip);
    // a upper-left, b lower-right; whether rows and whether x values were exchanged.
    static void OrderCorners(CKeisenGridPoint& a, CKeisenGridPoint& b, bool& rowsSwapped, bool& xSwapped);
    static void OrderEnds(CKeisenGridPoint& a, CKeisenGridPoint& b);
    // OrderCorners and the direction of the line written into the 8-byte shape block.
    static void NormalizeLine(CKeisenGridPoint& a, CKeisenGridPoint& b, KeisenShapeBlock& shape);
    // Snaps a brace to vertical or horizontal, orders it and fixes its free tip.
    static void NormalizeBrace(CKeisenGridPoint& a, CKeisenGridPoint& b, const CKeisenGridPoint* tip, KeisenShapeBlock& shape);

    // ---- object list ----
    // Each fails with error 1 without a list and with the list's code when the list fails.
    [[nodiscard]] int GetObject(int32_t index, CKeisenObject& out);
    // Store with the two positions in order.
    [[nodiscard]] int SetObject(int32_t index, const CKeisenObject& object);
    [[nodiscard]] int InsertObject(int32_t index, const CKeisenObject& object);
    [[nodiscard]] int RemoveObject(int32_t index);
    // 1 found (index of the text's first object), 0 none (index where they would start), -1
    // failure.
    [[nodiscard]] int FindFirstOfText(uint32_t textId, int32_t& index);
    // The index at which an object keeps the order; 0 on a read failure.
    [[nodiscard]] int FindInsertIndex(const CKeisenObject& object, int32_t& index);
    [[nodiscard]] int NormalizeObjectAt(int32_t index);
    [[nodiscard]] int ClearTipAt(int32_t index);
    void BeginBatch();
    // Closes the batch; 0 when writing its window back failed.
    [[nodiscard]] int EndBatch();
    // Makes the list on first need; 0 with error 4 or the list's code.
    [[nodiscard]] int EnsureList();
    int32_t GetObjectCount() const;
    bool HasObjects() const { return GetObjectCount() > 0; }
    CKeisenObjectList* GetList() const { return list_.get(); }
    // Every object of a text goes; 1 also without objects.
    [[nodiscard]] int RemoveTextObjects(uint32_t textId);
    // Anchors of the text in [first, limit) go to target (side-2 anchors only with allSides).
    [[nodiscard]] int MoveAnchorsToPos(uint32_t textId, int32_t first, int32_t limit, int32_t target, bool allSides);
    // The objects of one text go to another, their positions moved by offset (a text appended
    // to another).
    [[nodiscard]] int MoveTextObjects(uint32_t fromText, uint32_t toText, int32_t offset);

    int32_t GetLastError() const { return lastError_; }
    void SetError(int32_t code) { lastError_ = code; }

    // ---- change bookkeeping ----
    void MarkModified(bool changed);

    // ---- following text edits ----
    // An insertion exactly at an anchor moves that anchor while this is set.
    void SetEdgeInsert(bool on) { edgeInsert_ = on; }
    // After a change of a run of characters of a text at position: oldCount < newCount moves
    // the anchors for an insertion of the difference, newCount < oldCount for a deletion
    // (limit: the text's position count after the change). 1, 0 when the list failed.
    [[nodiscard]] int TextChanged(uint32_t textId, int32_t position, int32_t oldCount, int32_t newCount, int32_t limit);
    [[nodiscard]] int ShiftForInsert(uint32_t textId, int32_t position, int32_t count);
    [[nodiscard]] int ShiftForDelete(uint32_t textId, int32_t position, int32_t count, int32_t limit);
    // Moves one anchor p for a deletion of n characters at s, then into positions 0..limit-1;
    // whether p changed.
    bool ApplyDeleteRule(int32_t& p, int32_t s, int32_t n, int32_t limit) const;

    // Brackets a row insertion before or after paragraph `para`; EndParaEdit then moves the
    // anchors at the bracket's paragraph edge. 0 when a list access failed.
    [[nodiscard]] int BeginParaEdit(const KeisenLayoutKey& key, int32_t page, int32_t para, int32_t after, int32_t count);
    [[nodiscard]] int EndParaEdit();
    // Before paragraphs para.. para+count-1 are removed: their objects go or move out.
    [[nodiscard]] int BeginParaRemoval(const KeisenLayoutKey& key, int32_t page, int32_t para, int32_t after, int32_t count);
    int CloseEdit();
    bool IsEditOpen() const { return editOpen_; }

    // Columns inserted into or deleted from count rows from paragraph `first` at (column,
    // half), width columns wide.
    [[nodiscard]] int InsertColumns(const KeisenLayoutKey& key, int32_t page, int32_t first, int32_t side, int32_t count,
                                    int32_t column, int32_t half, int32_t width, bool inBand, bool keepRightEnds);
    [[nodiscard]] int DeleteColumns(const KeisenLayoutKey& key, int32_t page, int32_t first, int32_t side, int32_t count,
                                    int32_t column, int32_t half, int32_t width, bool inBand);

    // ---- searches ----
    // The next object from index of the text and kinds in the rectangle c1 (upper-left) - c2
    // (lower-right): 1 hit (index set), 0 none, -1 read failure. Mode 2: both ends inside.
    [[nodiscard]] int FindInRange(uint32_t textId, const CKeisenGridPoint& c1, const CKeisenGridPoint& c2, int32_t& index,
                                  int32_t kindMask, int32_t mode, bool wholeRows);
    // FindInRange over whole rows of the character range [from, to].
    [[nodiscard]] int SearchRange(uint32_t textId, int32_t from, int32_t to, int32_t& index, int32_t kindMask, int32_t mode);
    // The next object from index of the text and kinds whose two ends each lie in one of the
    // regions (ordered by first position, not overlapping): 1 hit (index set), 0 none, -1 read
    // failure.
    [[nodiscard]] int FindInRegions(uint32_t textId, std::span<const KeisenRowRegion> regions, int32_t& index,
                                    int32_t kindMask);
    // Removes every object that FindInRegions finds; removed counts them. 1, 0 when a list
    // access failed (what went before stays gone).
    [[nodiscard]] int DeleteInRegions(uint32_t textId, std::span<const KeisenRowRegion> regions, int32_t kindMask,
                                      int32_t& removed);

    // ---- drawing, erasing and changing objects ----
    // Codes of GetLastError besides the list's and the attachment's.
    static constexpr int32_t kErrorOutOfPageView = 6;  // an end lies on a line kept out of the page view
    static constexpr int32_t kErrorBadPositions = 10;  // the two positions do not make an object
    static constexpr int32_t kErrorBraceOnOneLine = 14;  // a brace drawn along one row or column

    // Carries out a finished make gesture of braces (kind 3), free lines (4) or changes (5) on
    // the objects: 1 done, 0 failed (last error says why); a mode that has no action on the
    // objects gives its own value and changes nothing.
    [[nodiscard]] int RunMakeOperation(const KeisenObjectGesture& gesture);
    // Whether the two positions of a gesture of the kind and mode can make an object: 1, or 0
    // with the reason (a start equal to the end sets none).
    [[nodiscard]] int CheckPositions(int32_t kind, int32_t mode, const KeisenTextPos& start, const KeisenTextPos& end);

    // ---- picking and deleting at a position ----
    // The next object of the kinds from index with an end at the position: 1 hit (index, the
    // other end as a caret place, the shape block with the arrows as seen from the picked end,
    // and a free brace's tip), 0 none, -1 failure.
    [[nodiscard]] int PickObject(const KeisenTextPos& pos, int32_t kindMask, int32_t& index, KeisenTextPos& otherEnd,
                                 KeisenShapeBlock& shape, KeisenTextPos& tip);
    // Whether an object of the position's text has an end at the position.
    bool HasObjectEndAt(const KeisenTextPos& pos);
    // Every object of the kinds with an end at the position goes: 1, 0 on failure.
    [[nodiscard]] int DeleteAtPosition(const KeisenTextPos& pos, int32_t kindMask);
    // Every object with both ends in the rectangle (row 1, position 1, x 1) - (row 2, position
    // 2, x 2) of a text goes, without notice to the views: 1, 0 when a list access failed.
    [[nodiscard]] int DeleteInRegion(uint32_t textId, int32_t row1, int32_t pos1, int32_t x1, int32_t row2, int32_t pos2,
                                     int32_t x2);

    void OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) override;
    void OnStoreCleared(CTextStore& store) override;
    void OnStoreAppended(CTextStore& store, uint16_t sourceId, int32_t offset) override;

    // The journal's replay of code 60, through the search service.
    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;

    // ---- Transfer companion ----
    // The companion that carries the objects with their texts: made on first use and bound to
    // the manager's control (made again when the control changed); null when memory runs out
    // or it cannot be bound.
    CKeisenTransfer* GetTransfer();
    // The block of a text's objects into its position segment: 1 when one was written, 0
    // otherwise. A sink that refuses raises the class library's archive exception.
    [[nodiscard]] int WriteTextObjects(CBufStreamWriter& stream, uint32_t textId);
    // One block of a text's objects from its position segment (its kind word read; bytesLeft:
    // what the segment still holds): 1, 0 when it cannot be read or filed.
    [[nodiscard]] int TransferObjects(CBufStreamBase& stream, uint64_t bytesLeft, uint32_t textId);
    // The manager as the keeper of the object blocks, for the document's store table.
    ITextObjectBlocks* GetSegmentBlocks() { return &segmentBlocks_; }

private:
    struct TransferDeleter {
        void operator()(CKeisenTransfer* transfer) const;
    };
    std::unique_ptr<CKeisenTransfer, TransferDeleter> transfer_;
    CKeisenSegmentBlocks segmentBlocks_{*this};

public:
    // ---- end ----

private:
    struct Band;
    // The rows a gesture touches: the dirty span from the upper to the lower row, laid out as
    // far as the lower row (not for an erase).
    [[nodiscard]] int PrepareRows(int32_t mode, const KeisenTextPos& a, const KeisenTextPos& b);
    // The same for a change; hasRows 0 when the upper row is not laid out (nothing to change),
    // and a lower position past the laid-out rows moves to the last one shown.
    [[nodiscard]] int PrepareRowsForChange(KeisenTextPos& a, KeisenTextPos& b, bool& hasRows);
    void SetDirtySpan(int32_t para) { dirtyFirst_ = dirtyLast_ = para; }
    void WidenDirtySpan(int32_t first, int32_t last);
    // The layout object of the dirty span's first row, remembered by the site for Relayout.
    [[nodiscard]] int FindLayoutObject(const KeisenTextPos& pos);
    [[nodiscard]] int Relayout();
    void RedrawDirtySpan(const KeisenTextPos& pos);
    void EraseFromViews(int32_t index);
    void DrawInViews(int32_t index);
    // The attributes and shape block of the new object.
    static void ReadShapeInfo(const KeisenObjectGesture& gesture, KeisenLineAttributes& looks, KeisenShapeBlock& shape);
    [[nodiscard]] int DrawLine(uint32_t textId, CKeisenGridPoint a, CKeisenGridPoint b, const KeisenLineAttributes& looks,
                               KeisenShapeBlock shape);
    [[nodiscard]] int DrawBrace(uint32_t textId, CKeisenGridPoint a, CKeisenGridPoint b, const CKeisenGridPoint* tip,
                                const KeisenLineAttributes& looks, KeisenShapeBlock shape);
    // The new object goes where the list's order keeps it, and is shown.
    [[nodiscard]] int InsertDrawn(const CKeisenObject& object, bool& changed);
    [[nodiscard]] int EraseIdentical(uint32_t textId, CKeisenGridPoint a, CKeisenGridPoint b, int32_t kind);
    [[nodiscard]] int RemoveShown(int32_t index);
    [[nodiscard]] int ChangeAttributes(uint32_t textId, CKeisenGridPoint c1, CKeisenGridPoint c2,
                                       const KeisenLineAttributes& looks, bool style, bool color);
    [[nodiscard]] int DeleteInRange(uint32_t textId, CKeisenGridPoint c1, CKeisenGridPoint c2);
    // Every object of both kinds with both ends between the corners (range search of the mode)
    // goes, shown (RemoveShown) or not (RemoveObject): 1, 0 when a list access failed.
    [[nodiscard]] int RemoveAllInRange(uint32_t textId, CKeisenGridPoint c1, CKeisenGridPoint c2, int32_t searchMode,
                                       int (CKeisenManager::*remove)(int32_t));
    // Removes every object of the kinds with the ends a (upper) and b (lower).
    [[nodiscard]] int RemoveIdentical(uint32_t textId, const CKeisenGridPoint& a, const CKeisenGridPoint& b,
                                      int32_t kindMask, bool& changed);
    // The next object from index with the ends a and b: 1 hit, 0 none, -1 read failure.
    [[nodiscard]] int FindIdentical(uint32_t textId, const CKeisenGridPoint& a, const CKeisenGridPoint& b, int32_t& index,
                                    int32_t kindMask);
    // The next object from index of the text and kinds with an end at the point: 1 hit, 0
    // none, -1 read failure.
    [[nodiscard]] int FindEndAtPoint(uint32_t textId, const CKeisenGridPoint& point, int32_t kindMask, int32_t& index);
    [[nodiscard]] int DescribePick(int32_t index, const CKeisenGridPoint& picked, CKeisenGridPoint& otherEnd,
                                   KeisenShapeBlock& shape, CKeisenGridPoint& tip);
    // The common opening of a row bracket: attached to the row's first paragraph, its range
    // read. kOpened leaves the manager attached; otherwise the bracket ends with the result.
    enum class BracketStart { kFailed, kNothingToDo, kOpened };
    BracketStart StartParaBracket(const KeisenLayoutKey& key, int32_t page, int32_t para, int32_t count);
    bool MovesOnInsert(int32_t p, int32_t s) const { return s < p || (edgeInsert_ && s == p); }
    [[nodiscard]] int FixAnchorsAtParaStart(bool& changed);
    [[nodiscard]] int FixAnchorsAtParaBottom(bool& changed);
    [[nodiscard]] int RemoveFollowingParaObjects(bool& changed);
    [[nodiscard]] int RemoveParaObjects(bool keepBottomLines, bool& changed);
    [[nodiscard]] int GetColumnBand(const KeisenLayoutKey& key, int32_t page, int32_t first, int32_t count, int32_t column,
                                    int32_t half, int32_t width, Band& band);
    // The character range of paragraph para of the attached cursor; false when it has none.
    bool ParaRange(int32_t para, int32_t& start, int32_t& end);
    [[nodiscard]] int ListFailed();
    CUndoJournal* GetJournal() const;
    void Unregister();

    CVireonControl* control_ = nullptr;
    IKeisenEditSite* site_ = nullptr;
    std::unique_ptr<IKeisenParaCursor> cursor_;
    int32_t page_ = 0;
    std::unique_ptr<CKeisenObjectList> list_;
    int32_t lastError_ = 0;
    bool editOpen_ = false;
    uint32_t editText_ = 0;
    int32_t editKind_ = 0;
    int32_t editFirstPara_ = 0;
    int32_t editLastPara_ = 0;
    int32_t firstParaStart_ = 0;
    int32_t firstParaEnd_ = 0;
    int32_t lastParaStart_ = 0;
    int32_t lastParaEnd_ = 0;
    int32_t editStart_ = 0;
    int32_t editEnd_ = 0;
    bool edgeInsert_ = false;
    bool registered_ = false;
    int32_t dirtyFirst_ = 0;
    int32_t dirtyLast_ = 0;
};

}  // namespace vlk
