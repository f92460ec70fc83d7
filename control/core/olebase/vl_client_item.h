#pragma once
// The control's OLE client item: one embedded object, linked object or static picture of the
// control's container document. The item keeps its object in a storage of its own in memory,
// keeps its own presentation (one picture of the object in one clipboard format, with its
// extent in hundredths of a millimetre), numbers itself, creates objects by class through the
// class registry, and is the object's site: the client site, advise sink and in-place site that
// lead the object's in-place activation into the control that owns the document
// (vl_item_container.h), the control acting as the object's frame.
//
// Operations with an OLE result answer 0 on success. The in-place hooks raise the class
// library's COleException (E_UNEXPECTED when the control or its site is missing); the site
// interfaces turn it into their results.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/core/olebase/vl_item_container.h"
#include "platform/base/ole_document.h"
#include "platform/com/connection_interfaces.h"
#include "platform/com/hresult.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/unknown.h"
#include "platform/gfx/device.h"
#include "platform/gfx/device_bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/picture.h"
#include "platform/storage/storage.h"

namespace vlk {

class CVlClientDoc;

// One method of an embedded control's event interface, as the item keeps it.
struct ControlEventEntry {
    int32_t memberId = plat::DISPID_UNKNOWN;  // DISPID_UNKNOWN when the method could not be read
    uint16_t parameterCount = 0;
    std::vector<std::u16string> names;        // the method's name, then its parameters'
};

// The default source interface (default, source, not restricted) of the object's class, as the
// object tells it (IProvideClassInfo); null when it tells none.
plat::ComPtr<plat::ITypeInfo> GetDefaultSourceTypeInfo(plat::IUnknown* object);

class CVlClientItem : public plat::COleClientItem {
public:
    // Item types of the class library; a static item holds only a picture.
    static constexpr int32_t kLinkType = 1;
    static constexpr int32_t kEmbeddedType = 2;
    static constexpr int32_t kStaticType = 3;
    // The notices of OnChange.
    enum ChangeCode : int32_t { kChanged = 0, kSaved = 1, kClosed = 2, kRenamed = 3, kStateChanged = 4 };
    // Extents below this (20 mm) of a new object are taken from the object, not its picture.
    static constexpr int32_t kSmallExtent = 2000;
    // The names every object is given as its container's.
    static constexpr char16_t kHostApplicationName[] = u"AAA";
    static constexpr char16_t kHostObjectName[] = u"BBB";

    CVlClientItem();
    // Frees the draw cache and the presentation, then lets the object go.
    ~CVlClientItem() override;

    // The container document that holds the item; null when none (or not a CVlClientDoc).
    CVlClientDoc* GetClientDoc() const;

    int32_t GetItemType() const { return itemType_; }
    void SetItemType(int32_t type) { itemType_ = type; }
    // The object (an owned reference); null when the item has none.
    plat::IOleObject* GetObject() const { return object_.Get(); }
    bool HasObject() const { return object_.Get() != nullptr; }
    void AttachObject(plat::IOleObject* object) { object_ = plat::ComPtr<plat::IOleObject>(object); }
    // The item's own storage (in memory, or "Embedding %lu" below the document's item storage);
    // null: none.
    plat::IStorage* GetItemStorage() const { return storage_.Get(); }
    void SetItemStorage(plat::IStorage* storage) { storage_ = plat::ComPtr<plat::IStorage>(storage); }
    // The number that names the item's storage ("Embedding %lu"); 0 before it has one.
    uint32_t GetItemNumber() const { return itemNumber_; }
    // "Embedding %lu" of a number, in decimal: an item's storage below the item storage.
    static std::u16string StorageNameOf(uint32_t number);
    // Whether the item holds its own storage (a loaded or newly created item).
    bool HasStorage() const { return storage_.Get() != nullptr; }
    // The number of the item's storage in the file it came from; 0 when it was loaded or is new
    // (the frames' item keeps it).
    virtual uint32_t GetSourceNumber() const { return 0; }
    // Whether the item's object is a registered ActiveX control: asked of the object when the
    // item holds its storage, else of the class its "Embedding %lu" (of the source number)
    // records in the root's item storage. False when that is missing or the item has no source.
    [[nodiscard]] bool IsControlInStorage(plat::IStorage* root) const;
    // The class its "Embedding %lu" (of the source number) records in the root's item storage;
    // false when that is missing, unreadable or the null class, or the item has no source.
    [[nodiscard]] bool ReadClassInFile(plat::IStorage* root, plat::CLSID& clsid) const;
    void SetItemNumber(uint32_t number) { itemNumber_ = number; }
    uint32_t GetDrawAspect() const { return drawAspect_; }
    void SetDrawAspect(uint32_t aspect) { drawAspect_ = aspect; }
    // Set when the object was given its moniker; a load then asks the client site to assign the
    // object-relative moniker again.
    bool IsMonikerAssigned() const { return monikerAssigned_; }
    void SetMonikerAssigned(bool on) { monikerAssigned_ = on; }

    bool GetUpdateFlag() const { return update_; }
    void SetUpdateFlag(bool on) { update_ = on; }
    bool IsBusy() const { return busy_; }
    void SetBusy(bool on) { busy_ = on; }
    int32_t GetAutoActivate() const { return autoActivate_; }
    void SetAutoActivate(int32_t value) { autoActivate_ = value; }
    bool IsHidden() const { return hidden_; }
    // 1 when the presentation or object changed since the item's storage was last written.
    bool IsDirty() const { return dirty_; }
    void SetDirty(bool on) { dirty_ = on; }
    bool IsChangedSinceCreation() const { return changed_; }
    // The object of a new item closed without being saved: it counts as saved from now on.
    void ClearChangedSinceCreation() { changed_ = false; }
    bool IsSaving() const { return saving_; }
    bool IsDeleted() const { return deleted_; }
    // Sets the deleted flag (a deleted item's frame is kept for undo); a running object is
    // closed without saving.
    void SetDeleted(bool deleted);
    // Set while the object may not save itself (SaveEmbedded then writes nothing).
    void SetSaveForbidden(bool on) { saveForbidden_ = on; }
    // The window of the object active in place (0 when it has none).
    plat::OleWindow GetServerWindow() const { return serverWindow_; }
    // The rectangles of the object in the control's window (client coordinates); set by the
    // frame layer above, empty until then.
    const plat::gfx::Rect& GetPositionRect() const { return position_; }
    const plat::gfx::Rect& GetClipRect() const { return clip_; }
    void SetItemPosition(const plat::gfx::Rect& position, const plat::gfx::Rect& clip) {
        position_ = position;
        clip_ = clip;
    }

    // Set when the windows that show the item changed, until its object is placed again (the
    // activation of objects active while visible restores them).
    bool HasRestoreMark() const { return restoreMark_; }
    void SetRestoreMark(bool on) { restoreMark_ = on; }

    // Whether the item is counted in the item information the document writes.
    virtual bool IsCounted() const { return !IsBlank(); }
    // Not deleted.
    virtual bool IsLiveItem() const { return !deleted_; }
    // The byte 3 followed by "EmbeddedPress".
    virtual std::u16string GetPressStreamName() const { return std::u16string(u"\u0003EmbeddedPress"); }
    // The smallest positive number that no item of the document has; 1 without a document.
    virtual uint32_t NewItemNumber() const;
    // A new read-write storage in memory for the item; null when memory runs out.
    [[nodiscard]] virtual plat::ComPtr<plat::IStorage> CreateItemStorage();
    // Called after the item took a new extent and after loading; nothing here.
    virtual void UpdateExtentsFromObject() {}
    // Gives the object the container names "AAA" and "BBB".
    virtual void SetObjectHostNames();
    // The object's miscellaneous status for the content aspect; the registry's status of its
    // class when the object answers OLE_S_USEREG; 0 without an object.
    uint32_t GetMiscStatus() const;

    // ---- creation (each on a new item, without an object; vl_client_item_creation.cpp) ----
    // An icon, where a creation takes one, is a metafile picture (the caller's medium is taken):
    // the item is made for the icon aspect with that picture as its presentation.
    // The metafile picture of an aspect: the presentation creations fall back to.
    static plat::FormatEtc MetafilePictureFormat(uint32_t aspect) {
        return plat::FormatEtc{plat::CF_METAFILEPICT, aspect, -1, plat::TYMED_MFPICT};
    }
    // An object of the class, initialised in a new storage: E_OUTOFMEMORY without a storage or
    // when the object cannot live in one; with activate, verb -5 runs when the class's status has
    // OLEMISC_NOUIACTIVATE, else -4. The null class creates nothing and answers 0.
    [[nodiscard]] plat::HRESULT CreateFromClass(const plat::CLSID& clsid, bool activate,
                                                const plat::StgMedium* icon = nullptr);
    // A new object of the class (E_INVALIDARG for the null class) with its presentation in the
    // given format (null: the class's preferred one); an extent below kSmallExtent either way
    // comes from the object; with activate, verb -1 runs and the extent is taken from the object
    // again. The changed flag is set.
    [[nodiscard]] plat::HRESULT CreateNewItem(const plat::CLSID& clsid, const plat::FormatEtc* format, bool activate,
                                              const plat::StgMedium* icon = nullptr);
    // An object embedded from the file (path UTF-16), with its presentation in the given format
    // (null: the file class's snapshot format, else the metafile picture). E_INVALIDARG for a
    // null path; the file's failure (ole_file_objects.h); OLE_E_BLANK, the object closed, when
    // no presentation could be had.
    [[nodiscard]] plat::HRESULT CreateFromFile(const char16_t* path, const plat::FormatEtc* format,
                                               const plat::StgMedium* icon = nullptr);
    // A link to the file, as CreateFromFile; CO_E_APPNOTFOUND when the file's class cannot be
    // determined.
    [[nodiscard]] plat::HRESULT CreateLinkToFile(const char16_t* path, const plat::FormatEtc* format,
                                                 const plat::StgMedium* icon = nullptr);
    // An object embedded from a data object (its "Embedded Object", else its "Embed Source"
    // storage), its presentation taken from the data first in the format given (null: the one
    // the data's object is best shown in, else the metafile picture), falling back to the
    // metafile picture and then to the icon: OLE_E_BLANK when none is offered, and no object is
    // made; with an icon, the icon. E_INVALIDARG for a null data object; DV_E_FORMATETC when the
    // data offers no embedding; the object's failure (ole_data_objects.h); OLE_E_BLANK when the
    // item has no presentation afterwards.
    [[nodiscard]] plat::HRESULT CreateFromData(plat::IDataObject* data, const plat::FormatEtc* format,
                                               const plat::StgMedium* icon = nullptr);
    // A link to the source the data object names (its "Link Source"), its presentation taken
    // from the data as CreateFromData takes it (OLE_E_BLANK, no link made, when there is none;
    // with an icon, the icon); the link's failure (ole_file_objects.h); OLE_E_BLANK when the
    // item has no presentation afterwards.
    [[nodiscard]] plat::HRESULT CreateLinkFromData(plat::IDataObject* data, const plat::FormatEtc* format,
                                                   const plat::StgMedium* icon = nullptr);
    // A static picture (no object) of the data in the format (a bitmap is asked for as a DIB):
    // E_INVALIDARG for a null data object or format, E_OUTOFMEMORY without a storage,
    // OLE_E_BLANK when the data offers no such picture.
    [[nodiscard]] plat::HRESULT CreateStaticFromData(plat::IDataObject* data, const plat::FormatEtc* format);
    // Makes the object this item's: its object interface, type, client site, advise, host names;
    // the item becomes loaded. False for a failed result or an object without IOleObject.
    [[nodiscard]] virtual bool FinishCreate(plat::HRESULT result);

    // ---- conversions (vl_client_item_convert.cpp) ----
    // Shows the item as the icon (a metafile picture; the caller's medium is taken): 1 when its
    // extent could be had, the draw aspect then icon; else 0 with the presentation as it was.
    // 0 for a null or non-metafile picture.
    int32_t ConvertToIcon(const plat::StgMedium* iconPicture);
    // Shows the item as its content again: the presentation in its class's format for the
    // content aspect, fetched from the object (run for it and closed again when it was not
    // running). 1 with the content shown; 2 when the fetch failed while the object runs (the
    // content aspect kept with the picture shown so far); 0, with the icon aspect and picture as
    // they were, without an object or class or when the fetch failed otherwise.
    int32_t ConvertToContent();
    // Freezes the item into a static picture: an object is let go without saving (its storage
    // replaced by a fresh one), the presentation stays. 1; 0 when no storage can be made.
    int32_t ConvertToStatic();
    // Converts the object to another class (its storage recorded as the class's, the object
    // loaded as one) and fetches its presentation in the class's format: 1. When the conversion
    // or the fetch fails, the item gets its old storage, format and object back: 0.
    int32_t ConvertClass(const plat::CLSID& clsid);
    // Links the item to another file: a new link in a new storage, its presentation fetched
    // (unless shown as an icon): 0. E_UNEXPECTED for an item that is neither a link nor has an
    // object, E_INVALIDARG for a null path, E_OUTOFMEMORY without a storage; E_FAIL, with the
    // old storage, format and object back, when the new link gives no presentation.
    [[nodiscard]] plat::HRESULT ChangeLinkSource(const char16_t* path);
    // The object descriptor of the item's object (its user class, draw aspect, size, offset,
    // status, full user type and source: a link's source, else the object's full moniker) in a
    // new global block given to medium (TYMED_HGLOBAL, the caller's). False without an object,
    // without a medium or when the object tells no class.
    [[nodiscard]] bool GetObjectDescriptor(plat::gfx::Point offset, plat::gfx::Size size, plat::StgMedium* medium);

    // A link takes data changes only while its update flag is set and it is not locked.
    bool GetLinkUpdate() const { return linkUpdate_; }
    void SetLinkUpdate(bool on) { linkUpdate_ = on; }
    bool IsLinkLocked() const { return linkLocked_; }
    void SetLinkLocked(bool on) { linkLocked_ = on; }

    // ---- storage ----
    // Saves the object into the item's storage (OleSave, else the object's own Save), completes
    // the save and commits the storage. Raises COleException: E_UNEXPECTED without a document,
    // E_FAIL for an object that cannot save into a storage, else the failure. Nothing without a
    // storage.
    void CommitItemStorage();
    // Loads the object from the item's storage (the document's "Embedding %lu" when the item has
    // none yet) through the class registry. Raises COleException with the failure; a static item
    // loads no object.
    void LoadObject();

    // ---- presentation ----
    // The presentation format (its clipboard format, aspect and medium kinds).
    const plat::FormatEtc& GetPresentationFormat() const { return presentationFormat_; }
    void SetPresentationFormat(const plat::FormatEtc& format) { presentationFormat_ = format; }
    // The presentation medium (TYMED_NULL when there is none); owned by the item.
    const plat::StgMedium& GetPresentation() const { return presentation_; }
    // Takes the medium as the presentation (the old one is released) and its extent.
    void SetPresentation(const plat::StgMedium& medium);
    // The palette of a bitmap presentation (owned; 0: none): a copy of the system palette taken
    // when a bitmap presentation arrives without one (none on the screen here), or one the item
    // was given.
    plat::gfx::GdiPictureHandle GetPalette() const { return palette_; }
    // Takes the palette (0: none); the one held before is deleted.
    void SetPalette(plat::gfx::GdiPictureHandle palette);
    plat::gfx::Size GetItemExtent() const { return extent_; }
    void SetItemExtent(plat::gfx::Size extent) { extent_ = extent; }
    // Fetches the presentation from the object (running it when needed): E_UNEXPECTED without a
    // document or object or when it offers no data, the run's failure, OLE_E_BLANK when the data
    // cannot be had; else 0. The extent follows (see the body).
    [[nodiscard]] virtual plat::HRESULT UpdatePresentation(bool closeAfter, bool preferPresentationExtent,
                                                           uint32_t closeOption);
    // The document's update: the object updates itself, then the presentation is fetched while
    // it keeps running. The object's update result.
    [[nodiscard]] virtual plat::HRESULT UpdatePresentation(uint32_t flags);
    // The extent from the object: OLE_E_STATIC for a static item, 0 for the icon aspect,
    // E_UNEXPECTED without an object; 0 (nothing done) for an object not running without run.
    [[nodiscard]] plat::HRESULT UpdateExtentFromObject(bool run, bool closeAfter, bool notify);
    // The extent of the presentation (a metafile picture's extent, a DIB's pixels at 96 dots an
    // inch); whether one was obtained.
    bool UpdateExtentFromPresentation(bool notify);
    // Makes a metafile picture of the icon aspect the presentation (the caller's medium is
    // taken; null keeps the present one); the draw aspect becomes icon. Answers 1.
    int32_t SetIconPresentation(const plat::StgMedium* iconPicture);
    // Draws the presentation stretched into bounds: a metafile picture is replayed, any other
    // presentation through the draw cache (its "VLSnapShot32" picture, made on first drawing);
    // without a presentation that draws, a loaded object draws itself through its view. False
    // when nothing could be drawn.
    bool Draw(plat::gfx::Device& device, const plat::gfx::Rect& bounds) const;
    // Frees the draw cache; every change of the presentation does so.
    void ReleaseDrawCache() const;
    // Whether the draw cache holds a picture (made by Draw).
    bool HasDrawCache() const { return drawCache_.tymed != plat::TYMED_NULL; }

    // ---- notices (the advise sink and the framework) ----
    virtual void OnDataChange(const plat::FormatEtc& format, const plat::StgMedium& medium);
    virtual void OnChange(int32_t code, uint32_t parameter);

    // ---- verbs ----
    // Closes the document's UI-active item first, then DoVerbCore. E_UNEXPECTED without an
    // object or document.
    [[nodiscard]] plat::HRESULT RunVerb(int32_t verb);
    // Runs a verb on the object through the item's client site, in the control's window: -1
    // becomes -5 for an inside-out object with OLEMISC_NOUIACTIVATE and -4 for one without; the
    // hidden flag follows the hide verb. E_UNEXPECTED without an object.
    [[nodiscard]] plat::HRESULT DoVerbCore(int32_t verb);
    // The document's verb call (DoVerbCore).
    [[nodiscard]] virtual plat::HRESULT ExecuteVerb(int32_t verb) { return DoVerbCore(verb); }
    // Runs the object when it is not running and sets its extent for the presentation's aspect;
    // false when it cannot. The extent given is kept (GetGivenExtent) while the object takes it.
    bool SetObjectExtent(const plat::gfx::Rect& rect);
    // The extent this container last gave the object ({0, 0} when it gave none or the object
    // refused it): a size the object reports back because it was told to.
    const plat::gfx::Size& GetGivenExtent() const { return givenExtent_; }
    // For an active or UI-active item: presentation updated, storage committed, object closed
    // without saving.
    void CloseActive();

    // ---- saving ----
    // Saves the object into the item's storage: S_OK without saving while saving is forbidden;
    // OleSave, else the object's Save; SaveCompleted, commit; the saved notice. E_UNEXPECTED
    // without an object, E_FAIL for one that cannot save into a storage.
    [[nodiscard]] virtual plat::HRESULT SaveEmbedded();
    // The document's save of the object: S_OK with nothing done without a storage or for a
    // static item; E_UNEXPECTED without a document or object; else SaveEmbedded.
    [[nodiscard]] virtual plat::HRESULT SaveObject();
    // Closes the object with the save option (plat::OLECLOSE_*); the item is loaded afterwards.
    // S_OK without an object.
    [[nodiscard]] virtual plat::HRESULT Close(uint32_t saveOption);
    // Deactivates the object in place when it answers the in-place interface; false when it
    // does not (or there is no object).
    virtual bool InPlaceDeactivateObject();
    // Gives an object active in place (item state 3 or 4) its position and clip rectangles
    // (client coordinates of the window that shows it) through its in-place interface; false
    // when the item is not active in place, the object has no in-place interface or refuses.
    [[nodiscard]] bool SetItemRects(const plat::gfx::Rect& position, const plat::gfx::Rect& clip);
    // Lets the object go: an open or active item is closed without saving first, any other
    // with the save option; advises are undone, the object loses its client site and the item
    // becomes empty.
    virtual void Release(uint32_t saveOption);
    // The same, but the item keeps its storage and presentation (before an object is replaced).
    void ReleaseObject(uint32_t closeOption);

    // ---- single streams (vl_client_item_streams.cpp) ----
    // Each answers true on success, false otherwise (a null stream included); nothing throws. A
    // partly written stream is left for the caller to discard.
    // The item in the flat layout (flat_item_stream.h): a control as a static object of its
    // picture (MakeStaticObjectStorage) headed by the metafile picture of the content; any other item
    // as a copy of its storage without the picture stream, headed by the presentation format.
    // False for a static item or an item without a storage.
    [[nodiscard]] bool SaveToFlatStream(plat::IStream* stream);
    // A static item's picture as a static object in the flat layout, headed by the presentation
    // format; false for any other item or when the object cannot be made.
    [[nodiscard]] bool SaveStaticToFlatStream(plat::IStream* stream);
    // Reads the flat layout into the item's storage (numbering the item and making the storage
    // first when it has none), loads the object through the class registry and takes its
    // presentation from it. False when the layout does not read or the object does not load.
    [[nodiscard]] bool LoadFromFlatStream(plat::IStream* stream);
    // The item as the first OLE's stream: a control as the picture record of its presentation (a
    // metafile picture, ole1_picture_record.h), any other object as its storage copied without
    // the picture stream and converted (platform/objects/ole1_conversion.h). False for a static
    // item, a control without a picture, or any other item without a storage.
    [[nodiscard]] bool SaveToOle1Stream(plat::IStream* stream);
    // A static item whose presentation is a metafile picture reads the first OLE's metafile record
    // into its presentation (ole1_picture_record.h); any other item without an object converts
    // the stream into its storage (numbering the item and making the storage first), loads the
    // object and takes its presentation from it. False when the stream does not convert or the
    // object does not load.
    [[nodiscard]] bool LoadFromOle1Stream(plat::IStream* stream);
    // Writes the item's picture in the older picture form, the whole block: the picture inside
    // a "VLSnapShot" presentation, else the draw cache's or the presentation's "VLSnapShot32"
    // form converted. False without a presentation or when it cannot be converted.
    [[nodiscard]] bool WriteOldPicture(plat::IStream* stream) const;

    // ---- embedded controls (vl_client_item_control.cpp) ----
    // Whether the object's class is a registered ActiveX control (IsClassAControl); false
    // without an object.
    bool IsControl() const;
    // Builds the event table from the object's default source interface, then connects the
    // control-event sink to that interface's connection point and the property-notify sink to
    // the object's property notices (the item is then connected as a control). The object's
    // failure when it offers no connection points; S_OK otherwise.
    plat::HRESULT ConnectControlEvents();
    // Whether the object accepted the property-notify sink.
    bool IsControlConnected() const { return controlConnected_; }
    // The event-table entry of a member id; null when none.
    const ControlEventEntry* FindEventEntry(int32_t memberId) const;
    std::span<const ControlEventEntry> GetEventTable() const { return eventTable_; }
    const plat::IID& GetEventInterface() const { return eventInterface_; }
    // The hooks behind the control sinks and the ambient-property dispatch; a derived item
    // answers them. Here: an event does nothing, a property change and an edit request answer
    // S_OK, every ambient name is DISPID_UNKNOWN and an ambient read leaves the result as it is.
    virtual void OnControlEvent(int32_t memberId, std::span<const plat::Variant> arguments);
    virtual plat::HRESULT OnControlPropertyChanged(int32_t memberId);
    virtual plat::HRESULT OnControlRequestEdit(int32_t memberId);
    virtual int32_t GetAmbientDispId(std::u16string_view name);
    virtual void GetAmbientProperty(plat::Variant* result, int32_t memberId);

    // ---- the site (advises, in-place activation) ----
    // Asks the object's view for change notifications of the content; true for a static item.
    bool SetViewAdvise();
    // Sets up the data advise on the presentation format (ADVF_PRIMEFIRST); true at once for a
    // static item or the icon aspect; false without an object or data.
    bool SetDataAdvise();
    // The site interfaces the object is given (no reference added).
    plat::IOleClientSite* GetClientSite();
    plat::IAdviseSink* GetAdviseSink();
    // The framework's in-place hooks (the in-place site calls them).
    virtual bool CanActivate();
    virtual void OnActivate();
    virtual void OnActivateUI();
    virtual void OnDeactivateUI(bool undoable);
    virtual void OnDeactivate();
    virtual bool OnChangeItemPosition(const plat::gfx::Rect& position);
    virtual void OnDiscardUndoState();
    virtual void OnDeactivateAndUndo();
    virtual bool OnContextHelp(bool enter);
    // The window of the object active in place; 0 in this class (the in-place site's GetWindow
    // then fails).
    virtual plat::OleWindow GetInPlaceWindow() const { return 0; }
    // The frame, document window and rectangles the object activates with. Raises
    // COleException: E_UNEXPECTED for an empty rectangle or a control without a host frame,
    // E_FAIL when the control's frame part cannot be had.
    virtual void GetInPlaceContext(plat::IOleInPlaceFrame** frame, plat::IOleInPlaceUIWindow** document,
                                   plat::gfx::Rect* position, plat::gfx::Rect* clip, plat::OleInPlaceFrameInfo* info);

protected:
    const plat::InterfaceMap& GetInterfaceMap() const override;
    plat::IUnknown* GetInterfaceHook(const plat::IID& iid) override;
    // The control that owns the document (null when none); the hooks that need it raise
    // COleException(E_UNEXPECTED) through RequireContainer.
    IItemContainer* GetContainer() const;
    IItemContainer& RequireContainer() const;

public:
    // The nested site interfaces (internal to the item's sources).
    class Sites;

private:
    friend class Sites;

    // The presentation a file's object is asked for: the caller's format; else the file class's
    // snapshot format, any other choice (and a file of no known class) giving the metafile
    // picture.
    static plat::FormatEtc FormatForFile(const char16_t* path, const plat::FormatEtc* given);
    // A committed copy of the item's storage without its picture stream, for the single-stream
    // layouts; null for a static item, without a storage or when the copy fails.
    [[nodiscard]] plat::ComPtr<plat::IStorage> PrepareExportCopy() const;
    // A committed storage on global memory holding a static object of the presentation (made from
    // it as a metafile picture: the static objects here keep metafile pictures), its "CONTENTS"
    // trimmed (FixContentsStream); null when the picture or the object cannot be made.
    [[nodiscard]] plat::ComPtr<plat::IStorage> MakeStaticObjectStorage() const;
    // Numbers the item and gives it a storage when it has none; false when none can be made.
    bool EnsureStorage();
    // Loads the object of a storage filled from a single stream and takes its presentation from
    // it; false when the object does not load.
    bool LoadExportedObject();
    // Numbers the item and gives it a new storage; E_OUTOFMEMORY without one.
    [[nodiscard]] plat::HRESULT NumberAndStore();
    // Numbers the item, gives it a new storage and makes an object of the class in it.
    [[nodiscard]] plat::HRESULT CreateInNewStorage(const plat::CLSID& clsid, uint32_t render);
    // After a file's object is made: the icon, else the presentation fetched (the server closed
    // again); OLE_E_BLANK, a running object closed without saving, when there is none.
    [[nodiscard]] plat::HRESULT FinishFileCreation(plat::HRESULT made, const plat::StgMedium* icon);
    // The platform's creation of an object from a data object (an embedding or a link).
    using DataObjectCreator = plat::HRESULT (*)(plat::IDataObject*, const plat::IID&, uint32_t, const plat::FormatEtc*,
                                                plat::IOleClientSite*, plat::IStorage*, void**);
    // CreateFromData and CreateLinkFromData: the presentation taken, the item numbered and stored,
    // the object made by create and finished as an item of the type.
    [[nodiscard]] plat::HRESULT CreateThroughData(plat::IDataObject* data, const plat::FormatEtc* format,
                                                  const plat::StgMedium* icon, DataObjectCreator create, int32_t type);
    void ReleasePresentation();
    // A bitmap presentation without a palette gets a copy of the system palette.
    void GivePaletteToBitmap();
    // The draw cache's picture, made from the presentation when the cache is empty; null when
    // the presentation has no "VLSnapShot32" form.
    const plat::gfx::Picture* DrawCachePicture() const;
    // Undoes the data and object advises, drops the data object, the client site and the draw
    // state: what Release and ReleaseObject share.
    void DisconnectObject();
    // Spreadsheets are asked for their picture for the document's printer: an object whose
    // ProgID begins with "Excel.Sheet" (any case) gets the print target device in its
    // presentation format (not for snapshots, static items or icons, nor over a device set).
    void AdjustTargetDevice();
    // Lets the control connections go: the sinks unadvised, the points released, the event
    // table emptied.
    void DisconnectControl();
    // Loads the object saved in storage (with or without the item's client site) and makes it
    // the item's; false when it cannot.
    bool LoadObjectFrom(plat::IStorage* storage, bool withSite);
    // The presentation a data object's object is asked for: the caller's format; else the one
    // the data tells (CClipDataObject::GetPresentationFormat); else the metafile picture.
    static plat::FormatEtc FormatForData(plat::IDataObject* data, const plat::FormatEtc* given);
    // Takes the presentation from a data object in the format (FormatForData), else
    // as the metafile picture, else as the icon's metafile picture; false when it offers none.
    bool TakePresentationForData(plat::IDataObject* data, const plat::FormatEtc* format);
    // Takes the presentation from a data object in one format; false when it offers none.
    bool TakePresentationFrom(plat::IDataObject* data, const plat::FormatEtc& format);

    plat::ComPtr<plat::IOleObject> object_;
    plat::ComPtr<plat::IDataObject> dataObject_;
    plat::ComPtr<plat::IStorage> storage_;
    int32_t itemType_ = 0;
    uint32_t itemNumber_ = 0;
    uint32_t drawAspect_ = plat::DVASPECT_CONTENT;
    uint32_t objectConnection_ = 0;
    uint32_t dataConnection_ = 0;
    bool update_ = false;
    bool busy_ = false;
    int32_t autoActivate_ = 0;
    bool hidden_ = false;
    bool saving_ = false;
    bool deleted_ = false;
    bool restoreMark_ = false;
    bool dirty_ = true;
    bool changed_ = false;
    bool closing_ = false;
    bool saveForbidden_ = false;
    bool saved_ = false;
    bool linkUnavailable_ = false;
    bool monikerAssigned_ = false;
    plat::gfx::Size givenExtent_{};
    bool deactivatingUI_ = false;
    bool linkUpdate_ = true;
    bool linkLocked_ = false;
    bool controlConnected_ = false;
    plat::ComPtr<plat::IConnectionPoint> eventPoint_;
    uint32_t eventCookie_ = 0;
    plat::ComPtr<plat::IConnectionPoint> propertyPoint_;
    uint32_t propertyCookie_ = 0;
    std::vector<ControlEventEntry> eventTable_;
    plat::IID eventInterface_;
    plat::gfx::Size extent_;
    plat::FormatEtc presentationFormat_;
    plat::StgMedium presentation_;
    plat::gfx::GdiPictureHandle palette_ = 0;
    // The draw cache: the presentation as a "VLSnapShot32" block, and its picture ready to replay.
    mutable plat::FormatEtc drawCacheFormat_;
    mutable plat::StgMedium drawCache_;
    mutable std::shared_ptr<const plat::gfx::Picture> drawPicture_;
    plat::OleWindow serverWindow_ = 0;
    plat::gfx::Rect position_;
    plat::gfx::Rect clip_;
    std::unique_ptr<Sites> sites_;
};

}  // namespace vlk
