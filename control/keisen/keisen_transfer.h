#pragma once
// The transfer companion of the ruled-line manager: carries a text's ruled-line objects with
// the text. It writes and reads the block of a text's objects in the text's position segment,
// collects the objects of a copied range (relative to the range) and holds the records of a
// paste as pending records while the pasted text is placed, follows the edits made meanwhile,
// and finally files them in the document's object list.
//
// Mode: the low nibble says what is being done (0 idle, 1 or 2 copy, 4 paste), the high nibble
// which kind of range the clipboard handles (0x10 none, 0x20 character positions, 0x40 lines
// and x values); SetMode(8) finishes. In idle mode objects go straight from and into the list.

#include <cstdint>
#include <span>
#include <vector>

#include "control/keisen/keisen_transfer_record.h"

namespace vlk {

class CBufStreamBase;
class CBufStreamWriter;
class CKeisenManager;
class CKeisenObject;
class CVireonControl;
class IKeisenAreaLines;
struct KeisenLayoutKey;

class CKeisenTransfer {
public:
    static constexpr int32_t kModeIdle = 0;
    static constexpr int32_t kModeCopy = 1;
    static constexpr int32_t kModeCopyOther = 2;  // acts as a copy
    static constexpr int32_t kModePaste = 4;
    static constexpr int32_t kModeFinish = 8;  // a command of SetMode, never stored
    static constexpr int32_t kRangeNone = 0x10;
    static constexpr int32_t kRangeChars = 0x20;
    static constexpr int32_t kRangeRect = 0x40;

    static constexpr int32_t kInsert = 0;
    static constexpr int32_t kDelete = 1;

    // Text whose pasted records must lie before its last two elements.
    static constexpr uint32_t kNotesTextId = 1;

    CKeisenTransfer() = default;
    CKeisenTransfer(const CKeisenTransfer&) = delete;
    CKeisenTransfer& operator=(const CKeisenTransfer&) = delete;

    // 0 when either is null; else binds the companion to them, 1.
    [[nodiscard]] int Attach(CVireonControl* control, CKeisenManager* manager);
    CVireonControl* GetControl() const { return control_; }
    // The page layout's lines for rectangular ranges (not owned; null: none).
    void SetAreaLines(IKeisenAreaLines* lines) { areaLines_ = lines; }

    // Whether the object list exists, the manager making it first when it does not.
    [[nodiscard]] bool GetList();
    // Objects in the list; 0 without a list.
    int32_t GetObjectCount() const;
    // From index on, the next object of the current text: 1 with it and index past it; 0 at
    // the end of the text's objects, without objects, or when a read fails.
    [[nodiscard]] int NextObjectOfText(int32_t& index, CKeisenObject& out);

    // The block of the text's objects (or, outside idle mode, of its pending records); 1 when a
    // block with at least one record was written, 0 otherwise. A sink that refuses raises the
    // class library's archive exception after the collected records were freed.
    [[nodiscard]] int WriteText(CBufStreamWriter& stream, uint32_t textId);
    // One block (after its kind word) with `bytesLeft` bytes left in the segment: its records
    // filed for the text (pending in paste mode). 1; 0 when the list cannot be had, the count
    // cannot lie in the bytes left (nothing is filed), a read fails or filing fails (the
    // records before stay).
    [[nodiscard]] int ReadText(CBufStreamBase& stream, uint64_t bytesLeft, uint32_t textId);
    // Outside idle mode the record becomes pending; in idle mode it becomes an object in the
    // list. 1; 0 without a list or when the list refuses it.
    [[nodiscard]] int AddObject(const KeisenTransferRecord& record);

    // Stores the mode or, for kModeFinish, returns to idle and files the pending records of a
    // paste; the pending list is emptied either way. 1.
    int SetMode(int32_t mode);
    int32_t GetMode() const { return mode_; }
    void ClearPending() { pending_.clear(); }

    // Copy mode: collects the objects of the text in the range into the pending list, relative
    // to the range (character positions a..b, b = -1 open; or lines c..d of the area and x
    // values a..b). Paste mode: moves the text's pending records to the paste place (a added
    // to positions; in rectangle mode line numbers become the starts of the lines of
    // `lineTable` and a is added to x values). 1.
    int TransferRange(uint32_t textId, const KeisenLayoutKey* area, int32_t a, int32_t b, int32_t c, int32_t d,
                      std::span<const KeisenPasteLine> lineTable);
    // The pending records of one text given another id; how many.
    int32_t RenumberPending(uint32_t oldTextId, uint32_t newTextId);
    int32_t CountPending(uint32_t textId) const;
    // Follows an insertion (kInsert) or a deletion (kDelete) of count characters at `at` of the
    // text for its pending records. 1.
    int AdjustPending(uint32_t textId, int32_t operation, int32_t at, int32_t count);
    const std::vector<KeisenTransferRecord>& GetPending() const { return pending_; }

    static KeisenTransferRecord ToRecord(const CKeisenObject& object);
    static CKeisenObject FromRecord(const KeisenTransferRecord& record);

private:
    static constexpr int32_t kLowNibble = 0x0F;
    static constexpr int32_t kHighNibble = 0xF0;

    bool IsIdle() const { return mode_ == kModeIdle; }
    bool IsPasting() const { return (mode_ & kLowNibble) == kModePaste; }
    // The outgoing records of the current text; false when memory ran out.
    [[nodiscard]] bool CollectOutgoing();
    // Copy mode: the objects of the current text in the range into the pending list.
    int32_t CopyRange(const KeisenLayoutKey* area, int32_t a, int32_t b, int32_t c, int32_t d);
    void PasteRange(int32_t a, std::span<const KeisenPasteLine> lineTable);
    static void InsertIntoPending(KeisenTransferRecord& record, int32_t at, int32_t count);
    // Whether the record survives the deletion.
    static bool DeleteFromPending(KeisenTransferRecord& record, int32_t at, int32_t count);
    void PlacePending();
    // Whether the object goes right after the one filed last (objects read from a block come
    // in the list's order): then index is that place, found without a walk of the list.
    [[nodiscard]] bool FollowsLastFiled(const CKeisenObject& object, int32_t& index);
    // Whether both positions of a record lie inside its text (the notes text: before its
    // last two elements).
    bool FitsItsText(const KeisenTransferRecord& record) const;

    CVireonControl* control_ = nullptr;
    CKeisenManager* manager_ = nullptr;
    IKeisenAreaLines* areaLines_ = nullptr;
    std::vector<KeisenTransferRecord> outgoing_;
    std::vector<KeisenTransferRecord> pending_;
    uint32_t currentText_ = 0;
    int32_t mode_ = kModeIdle;
    int32_t lastFiled_ = -1;  // list index of the object filed last
};

}  // namespace vlk
