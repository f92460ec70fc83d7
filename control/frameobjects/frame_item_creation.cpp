// The controller's embedded items made from transferred data (see frame_controller.h): from a
// data object being pasted or dropped, from the clipboard (refusing the word processor's own
// documents) or from the clipboard in a chosen format; the rendering format chosen for them; the
// item an interactive make holds until its frame is drawn; a new item inserted in a frame at the
// caret, and a file dropped on the text embedded there; and a verb run on the item of a frame,
// its failure shown to the host.

#include <cstdint>
#include <string_view>

#include "common/macro_value.h"
#include "control/core/olebase/clip_data_object.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/presentation_formats.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/creation_icon.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_tracker.h"
#include "control/frameobjects/ole_class_tests.h"
#include "control/frameobjects/ole_item_operations.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/frame_descriptor.h"
#include "control/frames/ole_item_helpers.h"
#include "platform/com/class_registry.h"
#include "platform/com/clipboard_formats.h"
#include "platform/objects/ole_persistence.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

// The tool-control class, whose verbs the installer may switch off.
constexpr plat::CLSID kToolControlClsid{0x350D0853, 0x14DD, 0x11CF, {0x96, 0xF7, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};
constexpr char16_t kToolControlSetting[] = u"10017";
constexpr int32_t kVerbMacro = 854;
constexpr int32_t kInquireButtons = 1;
// The two answers of the host that DoFrameItemVerb turns into a kDemandJob event: 13 fires it with
// the value 1 and 19 with the value 2. Other answers go back to the caller unchanged.
constexpr int32_t kAnswerDemandOne = 13;
constexpr int32_t kAnswerDemandTwo = 19;

// Frees a picture medium when it goes.
struct MediumHolder {
    // Empty initialisation leaves tymed at TYMED_NULL, so releasing a medium that was never filled
    // does nothing, and callers can test tymed to learn whether a picture arrived.
    plat::StgMedium medium{};
    ~MediumHolder() { plat::ReleaseStgMedium(&medium); }
};

}  // namespace

// Picks the format in which a new item is drawn. True means format is usable; icon is filled only
// when the data is offered as an icon, and the caller must release it. On false the caller must
// not rely on format.
bool CFrameController::ChooseCreateFormat(CClipDataObject& data, plat::FormatEtc& format, plat::StgMedium& icon) {
    // The medium may still hold a picture from an earlier call, which would leak if it were
    // overwritten.
    plat::ReleaseStgMedium(&icon);
    // The clipboard is attached only when data has no source yet, so an object attached by the
    // caller is not replaced.
    if (data.DataObject() == nullptr && !data.AttachClipboard()) return false;
    format = plat::FormatEtc{};
    if (data.IsIconAspect()) {
        MakeFormatEtc(&format, plat::CF_METAFILEPICT, plat::DVASPECT_ICON);
        return data.GetDataCopy(format, &icon);
    }
    // The first available format wins, so the order is the preference: data offering both a
    // metafile and a DIB is drawn from the metafile.
    for (const uint32_t offered : {uint32_t{data.SnapShot32Format()}, uint32_t{data.SnapShotFormat()}, plat::CF_METAFILEPICT,
                                   plat::CF_DIB, plat::CF_BITMAP}) {
        MakeFormatEtc(&format, offered, plat::DVASPECT_CONTENT);
        if (!data.IsDataAvailable(offered, &format)) continue;
        // An object of the first OLE takes a DIB only as a device bitmap.
        plat::CLSID clsid{};
        if (offered == plat::CF_DIB && data.GetObjectClassId(&clsid) && IsOle1Class(clsid)) {
            MakeFormatEtc(&format, plat::CF_BITMAP, plat::DVASPECT_CONTENT);
        }
        return true;
    }
    // The loop leaves the last format it tried in the descriptor; clearing it keeps a failed
    // search from looking like a choice of bitmap.
    format = plat::FormatEtc{};
    return false;
}

// Last step for the items made from transferred data. Null passes through, so callers hand over
// CreateItem's answer unchecked. With refuseOwn the item may be deleted here, so afterwards only
// the returned pointer may be used.
CVadFrameInfo* CFrameController::FinishDataItem(CVadFrameInfo* item, bool staticOnly, bool refuseOwn) {
    if (item == nullptr) return nullptr;
    if (!staticOnly) {
        plat::CLSID clsid{};
        // The ProgID is filled in from the class before the test below, which reads it from the
        // item. A class without a registered ProgID leaves the item's value as it was.
        if (item->GetItemClassId(clsid)) {
            std::u16string progId = plat::TheClassRegistry().ProgIdFromClsid(clsid);
            if (!progId.empty()) item->SetProgId(std::move(progId));
        }
        if (refuseOwn && ole_class_tests::IsOwnProgID(item->GetProgId())) {
            if (CVireClientDoc* document = frames_.GetClientDocument()) document->DeleteItem(item);
            return nullptr;
        }
    }
    // An object offered as its icon shows the icon and label the registry gives for its class.
    item->SetDisplayAsIconFlag(false);
    if (item->GetItemType() != CVlClientItem::kStaticType && item->GetDrawAspect() == plat::DVASPECT_ICON) {
        item->SetDisplayAsIconFlag(true);
        if (CIconLabel* data = item->GetIconData()) ole_helpers::GetIconSourceFromRegistry(*item, *data);
    }
    return item;
}

CVadFrameInfo* CFrameController::CreateItemFromDataObject(plat::IDataObject* data, bool link) {
    if (frames_.GetClientDocument() == nullptr || data == nullptr) return nullptr;
    CClipDataObject clip;
    clip.Attach(data);
    plat::FormatEtc format{};
    MediumHolder icon;
    // No suitable format is not fatal here: a link or an embedding is then made with a null
    // rendering format, and only the static picture further down requires one.
    const plat::FormatEtc* rendering = ChooseCreateFormat(clip, format, icon.medium) ? &format : nullptr;
    const plat::StgMedium* picture = icon.medium.tymed != plat::TYMED_NULL ? &icon.medium : nullptr;
    CVadFrameInfo* item = nullptr;
    bool staticOnly = false;
    if (link) {
        // A link that the data cannot give yields null; there is no fallback to an embedding.
        if (clip.CanCreateFrom(CClipDataObject::kLink) != 0) {
            item = CreateItem([&](CVadFrameInfo& made) { return made.CreateLinkFromData(data, rendering, picture); }, false);
        }
    } else if (clip.CanCreateFrom(CClipDataObject::kEmbedding) != 0) {
        item = CreateItem([&](CVadFrameInfo& made) { return made.CreateFromData(data, rendering); }, false);
    } else if (clip.CanCreateFrom(CClipDataObject::kStaticPicture) != 0 && rendering != nullptr) {
        item = CreateItem([&](CVadFrameInfo& made) { return made.CreateStaticFromData(data, rendering); }, false);
        staticOnly = true;
    }
    return FinishDataItem(item, staticOnly, false);
}

CVadFrameInfo* CFrameController::CreateItemFromClipboard(plat::FormatEtc* chosen) {
    if (frames_.GetClientDocument() == nullptr) return nullptr;
    CClipDataObject clip;
    if (!clip.AttachClipboard()) return nullptr;
    plat::FormatEtc format{};
    MediumHolder icon;
    if (!ChooseCreateFormat(clip, format, icon.medium)) return nullptr;
    // The chosen format is reported before the item is made, so the caller can receive one even
    // when the method then returns null.
    if (chosen != nullptr) *chosen = format;
    plat::IDataObject* data = clip.DataObject();
    const auto asStatic = [&](CVadFrameInfo& made) { return made.CreateStaticFromData(data, &format); };
    CVadFrameInfo* item = nullptr;
    bool staticOnly = false;
    if (clip.CanCreateFrom(CClipDataObject::kEmbedding) != 0) {
        item = CreateItem([&](CVadFrameInfo& made) { return made.CreateFromData(data, &format); }, false);
        // Data that promises an embedding but fails to give one is tried again as a picture.
        // staticOnly stays false on this path, so FinishDataItem still looks at the class and
        // refuses the word processor's own documents.
        if (item == nullptr) item = CreateItem(asStatic, false);
    } else if (clip.CanCreateFrom(CClipDataObject::kStaticPicture) != 0) {
        item = CreateItem(asStatic, false);
        staticOnly = true;
    }
    return FinishDataItem(item, staticOnly, true);
}

// Mode 0 lets ChooseCreateFormat pick the format and makes a link or an embedding; another mode
// names a clipboard format and makes a link or a static picture.
CVadFrameInfo* CFrameController::CreateItemFromClipboardAs(int16_t mode, bool link, bool displayAsIcon,
                                                           const CIconLabel& icon) {
    if (frames_.GetClientDocument() == nullptr) return nullptr;
    CCreationIcon iconic(displayAsIcon, icon);
    CClipDataObject clip;
    if (!clip.AttachClipboard()) return nullptr;
    plat::IDataObject* data = clip.DataObject();
    // A link the data cannot give is not an error: the request goes on as if no link had been
    // asked for.
    const bool linkable = link && clip.CanCreateFrom(CClipDataObject::kLink) != 0;
    plat::FormatEtc format{};
    // The format is captured by reference, so each of the two uses below sees the value set just
    // before it.
    const auto asLink = [&](CVadFrameInfo& made) {
        return iconic.Created(made.CreateLinkFromData(data, &format, iconic.Picture()));
    };
    // The icon asked for is the made item's; the data's own icon aspect does not count here.
    const auto finish = [&iconic, this](CVadFrameInfo* item, bool isStatic) {
        item = FinishDataItem(item, isStatic, false);
        if (item != nullptr && !isStatic) iconic.FinishItem(*item);
        return item;
    };
    if (mode == 0) {
        MediumHolder offered;
        if (!ChooseCreateFormat(clip, format, offered.medium)) return nullptr;
        if (linkable) return finish(CreateItem(asLink, false), false);
        if (clip.CanCreateFrom(CClipDataObject::kEmbedding) == 0) return nullptr;
        return finish(CreateItem([&](CVadFrameInfo& made) {
                          return iconic.Created(made.CreateFromData(data, &format, iconic.Picture()));
                      }, false),
                      false);
    }
    const auto asked = static_cast<uint32_t>(mode);
    // Only picture formats pass. Mode 8, CF_DIB, goes on, while mode 1, CF_TEXT, is refused; a
    // negative mode becomes a huge unsigned number and is refused too.
    if (asked != plat::CF_BITMAP && asked != plat::CF_METAFILEPICT && asked != plat::CF_DIB && asked != plat::CF_ENHMETAFILE) {
        return nullptr;
    }
    MakeFormatEtc(&format, asked, plat::DVASPECT_CONTENT);
    if (linkable) return finish(CreateItem(asLink, false), false);
    bool offered = clip.IsDataAvailable(asked, &format);
    // A metafile may be offered only as the data's icon, so it is asked for a second time under
    // that aspect. The changed format is then the one the static item is made from.
    if (!offered && asked == plat::CF_METAFILEPICT) {
        MakeFormatEtc(&format, asked, plat::DVASPECT_ICON);
        offered = clip.IsDataAvailable(asked, &format);
    }
    if (!offered) return nullptr;
    return finish(CreateItem([&](CVadFrameInfo& made) { return made.CreateStaticFromData(data, &format); }, false), true);
}

void CFrameController::SetMakeItem(CVadFrameInfo* item) {
    // Without this test, setting the item already held would delete it in DropMakeItem and then
    // keep a dangling pointer.
    if (makeItem_ == item) return;
    DropMakeItem();
    makeItem_ = item;
}

void CFrameController::DropMakeItem() {
    CVadFrameInfo* item = makeItem_;
    // The member is cleared before the deletion, so nothing run by DeleteItem can find the item
    // that is going away.
    makeItem_ = nullptr;
    if (item == nullptr) return;
    if (CVireClientDoc* document = frames_.GetClientDocument()) document->DeleteItem(item);
}

int CFrameController::MakeOleFrameFromTracker(const CFrameTracker& tracker) {
    CVadFrameInfo* item = makeItem_;
    if (item == nullptr || tracker.GetState() != CFrameTracker::kEnded || tracker.GetRects().empty()) {
        pendingError_ = CFrameTracker::kWrongState;
        return 0;
    }
    // The object takes the drawn size when its server runs.
    const CALayoutRect drawn = tracker.GetRects().front();
    // A server that does not run is no obstacle: the frame is still made, only without the object
    // being told its size. A rectangle from (1000, 500) to (4000, 2500) gives the extent {0, 0,
    // 3000, 2000}.
    if (item->HasObject() && plat::Succeeded(plat::OleRun(item->GetObject()))) {
        static_cast<void>(item->SetObjectExtent({0, 0, drawn.Width(), drawn.Height()}));
    }
    // On failure the item stays in makeItem_, still owned by the controller, until it is replaced
    // or dropped.
    if (MakeFrameFromTracker(tracker, item) == 0) return 0;
    makeItem_ = nullptr;  // the frame holds it now
    // Kept in a local because the verb and the refresh below may change lastCreated_, which is set
    // back from it afterwards.
    const int32_t frame = lastCreated_;
    COleItemOperations operations(this, *item);
    if (operations.DoVerb(plat::OLEIVERB_SHOW) == 0) {
        // The status is read before the frame is deleted, since the item belongs to that frame by
        // now.
        control_.SetLastError(static_cast<int32_t>(OleItemErrorCode(item->GetStatus())));
        DeleteFrameOfItem(*item, frame);
        return 0;
    }
    static_cast<void>(Refresh(0));
    lastCreated_ = frame;
    lastOleFrame_ = frame;
    const plat::ComPtr<kelto::CDispatchPart> object = GetFrameItem(frame);
    kelto::CMacroValue value;
    value.SetObject(object.Get(), kelto::macro_ref::kAddRef);
    // The event comes last, when the frame is laid out and recorded as the newest, so a handler
    // finds it complete.
    control_.FireEvent(event_id::kOLEObjectMakeOnSuccess, std::span<kelto::CMacroValue>(&value, 1));
    return 1;
}

int CFrameController::InsertDroppedFile(const std::u16string& path) {
    if (path.empty() || ole_class_tests::IsOwnFile(path)) return 0;
    // A declined file goes to the host as a drop, not as an error.
    const int32_t lastError = control_.GetLastError();
    CVadFrameInfo* item = CanMakeFrameAtCaret() != 0 ? CreateItemFromFile(path, false, false) : nullptr;
    if (item == nullptr) {
        control_.SetLastError(lastError);
        return 0;
    }
    // InsertItemAsFrame has already deleted the item when it answers 0, so nothing is left to free
    // here. The saved last error is put back only when no item could be made.
    if (InsertItemAsFrame(*item, true) == 0) return 0;
    RecordFrameStyle(path);
    return 1;
}

// Takes over the item: on 1 its frame has it, on 0 it has been deleted through the document, and
// the caller must not touch it again.
int CFrameController::InsertItemAsFrame(CVadFrameInfo& item, bool fileDrop) {
    // The frame and its anchor are one undo step.
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    CFrameDescriptor spec;
    if (CreateFrameForItem(spec, item, fileDrop) != 0) return 1;
    if (CVireClientDoc* document = frames_.GetClientDocument()) document->DeleteItem(&item);
    return 0;
}

// Answers 0 when the frame has no embedded item or a kDemandJob event was fired, 1 when the verb
// ran or was switched off, and otherwise whatever the host replied to the error inquiry.
int32_t CFrameController::DoFrameItemVerb(int32_t frame, int32_t verb) {
    const auto* embedded = dynamic_cast<const CEmbedDocFrame*>(frames_.GetFrameOfKind(frame, CDocFrame::kEmbeddedObject));
    CVadFrameInfo* item = embedded != nullptr ? embedded->GetOleItem(false) : nullptr;
    if (item == nullptr) return 0;
    plat::CLSID clsid{};
    if (item->GetItemClassId(clsid) && clsid == kToolControlClsid) {
        uint32_t allowed = 0;
        // A setting that is read and is not 1 skips the verb, yet answers 1 so that no error is
        // shown. When the read answers 0, the verb goes ahead.
        if (ole_helpers::ReadFileGroupSelection(kToolControlSetting, allowed) != 0 && allowed != 1) return 1;
        // The parameter itself is replaced, so a macro being recorded gets the show verb that ran
        // and not the 0 that was passed.
        if (verb == 0) verb = plat::OLEIVERB_SHOW;
    }
    if (COleItemOperations(this, *item).DoVerb(verb) != 0) {
        if (control_.IsMacroRecording()) static_cast<void>(control_.RecordMacroCall1(kVerbMacro, verb));
        return 1;
    }
    const int32_t answer = control_.FireInquireInstruction(OleItemErrorCode(item->GetStatus()), kInquireButtons);
    if (answer != kAnswerDemandOne && answer != kAnswerDemandTwo) return answer;
    control_.FireEventValues(event_id::kDemandJob, {answer == kAnswerDemandOne ? 1 : 2});
    return 0;
}

}  // namespace vlk
