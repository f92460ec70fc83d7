#pragma once
// The automation objects of the postcard auto-layout: IAutoLayoutAreas (CAlAreas, the document's
// area list with its card kind, status words and "AutoLayout" stream), IAutoLayoutArea (CAlArea,
// one area), IAutoLayoutFrames (CAlFrames, an area's slots) and IAutoLayoutFrame (CAlFrame, one
// slot's text and fonts). The document model makes the collection on first request and keeps it;
// the area, slot collection and slot objects hold their records and the document weakly, so that
// an object whose area was deleted, or whose document went, reads empty and changes nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/frameobjects/auto_layout_list.h"
#include "control/frameobjects/auto_layout_stream.h"
#include "platform/storage/storage.h"

namespace vlk {

class CVireonControl;
class CFrameController;
class CFontTable;

// What the objects reach of the document: its control (events, status flags), frame controller
// (the postcard frames) and font table (slot fonts by name). Lives as long as the collection is
// attached.
struct AlDocument {
    CVireonControl* control = nullptr;
    CFrameController* frames = nullptr;
    CFontTable* fonts = nullptr;
};

class CAlArea;

class CAlAreas final : public kelto::CAutomationObject<CAlAreas> {
public:
    static const kelto::MemberTableDesc kMembers;
    // The control's status flags that show the postcard status.
    static constexpr int32_t kPostcardFlag = 134;
    static constexpr int32_t kPostcardMergeFlag = 135;
    static constexpr uint32_t kStatusPostcard = 0x10;
    static constexpr uint32_t kStatusMerge = 0x20;

    CAlAreas(CVireonControl* control, CFrameController* frames, CFontTable* fonts);
    ~CAlAreas() override;
    // The document goes: every area is dropped (its postcard frames stay) and every object made
    // here lets go of its record.
    void Detach();

    CAlAreaList& GetList() { return list_; }
    int32_t GetCardKind() const { return list_.GetCardKind(); }
    uint32_t GetStatus() const { return status_; }
    // Status := value, and the control's flags 134 and 135 follow bits 0x10 and 0x20.
    void SetStatus(uint32_t value);

    // The "AutoLayout" element of the storage: destroyed when Status is 0, else written whole.
    // 1, -1 when it cannot be created, -3 when a write failed.
    int32_t WriteStream(plat::IStorage* storage) const;
    // The stream read into the list (its areas added to those there): 1, -2 for a failed read or
    // bad data, -21 for other version words; the list as before on a failure.
    int32_t ReadStream(plat::IStream* stream);
    // The parsed stream applied: the card kind, CurrentRecord unless an area has no default
    // rectangle for it, and the stored areas with their slots' texts and fonts.
    void ApplyStored(const AlStoredLayout& stored);

    void GetPlaceholder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Type: the card kind 301-307 as 1-7, other kinds -1; a write of 1-7 or a card name selects
    // the kind and moves every area to its default rectangle.
    void GetTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Status reads 0 while StatusEnable is 0.
    void GetStatusProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStatusProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStatusEnableProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStatusEnableProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCurrentRecordProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCurrentRecordProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): the area object at the 1-based position or of the first area of the named
    // type; empty when there is none. Never makes an object.
    void CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add (name [, Page] | name, Page, Left, Top, Width, Height): a new area of the named type
    // at its default rectangle, or at the one given; empty without a default rectangle.
    void CallAdd(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // Called by an area's Delete: the object moves to the deleted list, released at the next Add.
    void MoveToDeleted(CAlArea& area);

private:
    // A new area object bound to a new record of the description; null when it cannot be made.
    CAlArea* AddAreaObject(const AlAreaDescription& description);
    void FollowStatusFlags(bool enabled);

    std::shared_ptr<AlDocument> document_;
    CAlAreaList list_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> areaObjects_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> deletedObjects_;
    uint32_t status_ = 0;
    int32_t statusEnable_ = 1;
    int32_t currentRecord_ = 0;
};

class CAlFrames;

class CAlArea final : public kelto::CAutomationObject<CAlArea> {
public:
    static const kelto::MemberTableDesc kMembers;

    CAlArea(CAlAreas& areas, std::weak_ptr<AlDocument> document, std::weak_ptr<CAlAreaRecord> record)
        : areas_(&areas), document_(std::move(document)), record_(std::move(record)) {}
    void Unbind() { areas_ = nullptr; }
    std::shared_ptr<CAlAreaRecord> GetRecord() const { return record_.lock(); }

    void GetPlaceholder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAutoLayoutBoxesProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Top and Left move one edge (the opposite edge stays); Width and Height move the right and
    // bottom edges.
    void GetTopProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTopProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeftProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeftProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPageProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Mode reads 1; a write of 2 lays the area out as postcard frames, 3 gives those frames the
    // slots' fonts; each write is announced by xvlWaitGuidance 1 and 0.
    void GetModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete: every area of this type goes with its postcard frames (an area whose name put
    // left it without a type takes only itself); true.
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CAlAreas* areas_;
    std::weak_ptr<AlDocument> document_;
    std::weak_ptr<CAlAreaRecord> record_;
    plat::ComPtr<kelto::CDispatchPart> frames_;
};

class CAlFrame;

class CAlFrames final : public kelto::CAutomationObject<CAlFrames> {
public:
    static const kelto::MemberTableDesc kMembers;

    CAlFrames(std::weak_ptr<AlDocument> document, const std::shared_ptr<CAlAreaRecord>& record);
    size_t GetObjectCount() const { return objects_.size(); }
    plat::ComPtr<kelto::CDispatchPart> GetObjectAt(size_t index) const {
        return index < objects_.size() ? objects_[index] : nullptr;
    }

    void GetPlaceholder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCountProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Index): the slot at the 1-based position or the first slot of the named type; empty
    // for another type of Index or a slot the area lacks.
    void CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallNewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::weak_ptr<CAlAreaRecord> record_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> objects_;  // one a slot, in slot order
};

class CAlFrame final : public kelto::CAutomationObject<CAlFrame> {
public:
    static const kelto::MemberTableDesc kMembers;

    CAlFrame(std::weak_ptr<AlDocument> document, std::weak_ptr<CAlAreaRecord> record, size_t slot)
        : document_(std::move(document)), record_(std::move(record)), slot_(slot) {}

    void GetPlaceholder(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNameProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetObjectTypeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStringProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutStringProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The font slots read the stored name. A write of a name stores it with the id the font
    // table gives it for the slot (-1 when none); of a number the generic id (0: -1 everywhere,
    // 2: -2 in the kana, Roman and numeric slots, 3: -3 in the numeric slot, else -1) with an
    // empty name; of anything else id -1, the name kept.
    void GetJapaneseFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutJapaneseFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetKanaFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutKanaFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRomanFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRomanFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetNumericFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutNumericFontProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetFont (four fonts): the ids set slot by slot, names untouched: 0; 1 at the first argument
    // that is no font value (the slots before it keep their new ids).
    void CallSetFont(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CAlFrameRecord* Record(std::shared_ptr<CAlAreaRecord>& hold) const;
    void GetFont(size_t slot, kelto::CMacroValue& result);
    void PutFont(size_t slot, const kelto::CMacroArgs& args);

    std::weak_ptr<AlDocument> document_;
    std::weak_ptr<CAlAreaRecord> record_;
    size_t slot_;
};

}  // namespace vlk
