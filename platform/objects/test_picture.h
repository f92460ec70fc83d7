#pragma once
// The stand-in picture server's object: an embedded picture (a coloured panel with a white
// inset) that keeps its native data in "CONTENTS" (picture_contents.h), draws through its view
// on any device, offers itself as a metafile picture and as a DIB, activates in place in its
// container's window (windowless: it draws where the container paints it) and takes its
// container's frame and document window for its user interface. Its kind makes it one that
// refuses to run, a link (with a source name, never in place) or a static picture (no verbs).
//
// Verbs: 0 "Edit" and -1 show activate in place with the user interface (opening in a window
// of its own where the container cannot have it in place); 1 "Recolour" changes its colour, an
// edit its container hears of through its data and view advises; -2 opens it; -3 hides it; -4
// and -5 activate it in place with and without its user interface.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/ole_advise_holder.h"
#include "platform/com/ole_interfaces.h"
#include "platform/com/ref_count.h"
#include "platform/objects/picture_contents.h"
#include "platform/objects/static_picture.h"
#include "platform/objects/view_object.h"
#include "platform/storage/storage.h"

namespace plat::objects {

enum class PictureKind : int32_t {
    kEmbedded,  // an ordinary embedded picture
    kRefusing,  // loads and saves, but its server never runs
    kLink,      // a link to a picture file: answers IOleLink, opens in its own window
    kStatic,    // a picture without a server: no verbs, no in-place activation; one made from data
                // keeps that picture (static_picture.h)
    kControl,   // an embedded picture that is an ActiveX control: it tells its event interface
                // (IProvideClassInfo), offers connection points for its events and its
                // property notices (IConnectionPointContainer) and its colour by name (IDispatch)
};

// The control kind's event interface: "Clicked" (x, y) and "Changed" ().
inline constexpr IID IID_KeltoTestControlEvents{0x4B454C54, 0x0000, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE}};
inline constexpr int32_t kClickedEventId = 1;
inline constexpr int32_t kChangedEventId = 2;
// The property the control kind tells its property sinks of (its colour).
inline constexpr int32_t kColourPropertyId = 3;

// {4B454C54-0000-4F42-8A00-00000000000n}: the private interface that hands out the object
// itself, for hosts and tests that look into it.
inline constexpr IID IID_KeltoTestPicture{0x4B454C54, 0x0000, 0x4F42, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}};

class CTestPicture;

// What a stand-in control of the control kind adds to it: its own dispatch members (asked
// before the kind's own) and further interfaces. The object owns it.
class ControlMembers {
public:
    virtual ~ControlMembers() = default;
    [[nodiscard]] virtual HRESULT GetIDsOfNames(std::span<const char16_t* const> names, std::span<int32_t> ids) = 0;
    [[nodiscard]] virtual HRESULT Invoke(int32_t id, uint16_t flags, std::span<const Variant> arguments,
                                         Variant* result) = 0;
    // A further interface of the object with a reference added; null when it has none.
    virtual void* FindInterface(const IID& iid) = 0;
    // What the members keep, saved with the object's native data and read back when it loads;
    // a load keeps the members as they are when the storage holds nothing it can read.
    [[nodiscard]] virtual HRESULT Save(IStorage& storage) = 0;
    virtual void Load(IStorage& storage) = 0;
    // Members that draw the object's picture themselves (a chart) answer true and draw it in
    // Draw (false: a primitive failed); the others leave the kind's panel.
    virtual bool DrawsPicture() const { return false; }
    [[nodiscard]] virtual bool Draw(gfx::Device& /*device*/, const gfx::Rect& /*bounds*/) { return false; }
};
// Makes the members of a new object (which outlives them).
using ControlMembersMaker = std::function<std::unique_ptr<ControlMembers>(CTestPicture& object)>;

class CTestPicture final : public IOleObject,
                           public IPersistStorage,
                           public IDataObject,
                           public IViewObject2,
                           public IOleInPlaceObject,
                           public IOleInPlaceActiveObject,
                           public IRunnableObject,
                           public IOleLink,
                           public IPersistFile,
                           public IProvideClassInfo,
                           public IConnectionPointContainer,
                           public IDispatch,
                           public IOleControl {
public:
    // A new object of the class with the extent new objects take (one reference, the caller's);
    // a control kind takes the members that `members` makes.
    static ComPtr<CTestPicture> Create(const CLSID& clsid, PictureKind kind, gfx::Size initialExtent,
                                       const ControlMembersMaker& members = {});
    // The object behind an interface of one; null for any other object (no reference added).
    static CTestPicture* FromUnknown(IUnknown* object);

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IOleObject
    [[nodiscard]] HRESULT SetClientSite(IOleClientSite* site) override;
    [[nodiscard]] HRESULT GetClientSite(IOleClientSite** out) override;
    [[nodiscard]] HRESULT SetHostNames(const char16_t* application, const char16_t* object) override;
    [[nodiscard]] HRESULT Close(uint32_t saveOption) override;
    [[nodiscard]] HRESULT SetMoniker(uint32_t which, IMoniker* moniker) override;
    [[nodiscard]] HRESULT GetMoniker(uint32_t assign, uint32_t which, IMoniker** out) override;
    [[nodiscard]] HRESULT InitFromData(IDataObject* data, bool creation, uint32_t reserved) override;
    [[nodiscard]] HRESULT GetClipboardData(uint32_t reserved, IDataObject** out) override;
    [[nodiscard]] HRESULT DoVerb(int32_t verb, const OleMessage* message, IOleClientSite* site, int32_t index,
                                 OleWindow parent, const gfx::Rect* position) override;
    [[nodiscard]] HRESULT EnumVerbs(std::vector<std::pair<int32_t, std::u16string>>* out) override;
    [[nodiscard]] HRESULT Update() override;
    [[nodiscard]] HRESULT IsUpToDate() override;
    [[nodiscard]] HRESULT GetUserClassID(CLSID* out) override;
    [[nodiscard]] HRESULT GetUserType(uint32_t form, std::u16string* out) override;
    [[nodiscard]] HRESULT SetExtent(uint32_t aspect, const gfx::Size* size) override;
    [[nodiscard]] HRESULT GetExtent(uint32_t aspect, gfx::Size* size) override;
    [[nodiscard]] HRESULT Advise(IAdviseSink* sink, uint32_t* connection) override;
    [[nodiscard]] HRESULT Unadvise(uint32_t connection) override;
    // OLE_S_USEREG: the class's registered status holds.
    [[nodiscard]] HRESULT GetMiscStatus(uint32_t aspect, uint32_t* status) override;
    [[nodiscard]] HRESULT SetColorScheme(const void* palette) override;

    // IPersistStorage
    [[nodiscard]] HRESULT GetClassID(CLSID* out) override;
    [[nodiscard]] HRESULT IsDirty() override;
    [[nodiscard]] HRESULT InitNew(IStorage* storage) override;
    // STG_E_DOCFILECORRUPT (and nothing changed) for damaged native data.
    [[nodiscard]] HRESULT Load(IStorage* storage) override;
    [[nodiscard]] HRESULT Save(IStorage* storage, bool sameAsLoad) override;
    [[nodiscard]] HRESULT SaveCompleted(IStorage* storage) override;
    [[nodiscard]] HRESULT HandsOffStorage() override;

    // IDataObject: CF_METAFILEPICT in TYMED_MFPICT and CF_DIB in TYMED_HGLOBAL, content aspect,
    // for the screen (DV_E_FORMATETC for a format that names a target device).
    [[nodiscard]] HRESULT GetData(const FormatEtc& format, StgMedium* medium) override;
    [[nodiscard]] HRESULT GetDataHere(const FormatEtc& format, StgMedium* medium) override;
    [[nodiscard]] HRESULT QueryGetData(const FormatEtc& format) override;
    [[nodiscard]] HRESULT EnumFormats(std::vector<FormatEtc>* out) override;
    [[nodiscard]] HRESULT SetData(const FormatEtc& format, StgMedium* medium, bool release) override;
    [[nodiscard]] HRESULT DAdvise(const FormatEtc& format, uint32_t advf, IAdviseSink* sink,
                                  uint32_t* connection) override;
    [[nodiscard]] HRESULT DUnadvise(uint32_t connection) override;

    // IViewObject2
    [[nodiscard]] HRESULT Draw(uint32_t aspect, int32_t index, gfx::Device& device, const gfx::Rect& bounds) override;
    [[nodiscard]] HRESULT SetAdvise(uint32_t aspects, uint32_t advf, IAdviseSink* sink) override;
    [[nodiscard]] HRESULT GetAdvise(uint32_t* aspects, uint32_t* advf, IAdviseSink** sink) override;
    [[nodiscard]] HRESULT GetExtent(uint32_t aspect, int32_t index, gfx::Size* size) override;

    // IOleWindow of the in-place parts: windowless, so E_FAIL.
    [[nodiscard]] HRESULT GetWindow(OleWindow* out) override;
    [[nodiscard]] HRESULT ContextSensitiveHelp(bool enter) override;
    // IOleInPlaceObject
    [[nodiscard]] HRESULT InPlaceDeactivate() override;
    [[nodiscard]] HRESULT UIDeactivate() override;
    [[nodiscard]] HRESULT SetObjectRects(const gfx::Rect* position, const gfx::Rect* clip) override;
    [[nodiscard]] HRESULT ReactivateAndUndo() override;
    // IOleInPlaceActiveObject: no accelerators of its own (S_FALSE).
    [[nodiscard]] HRESULT TranslateAccelerator(const OleMessage* message) override;
    [[nodiscard]] HRESULT OnFrameWindowActivate(bool activate) override;
    [[nodiscard]] HRESULT OnDocWindowActivate(bool activate) override;
    [[nodiscard]] HRESULT ResizeBorder(const gfx::Rect* border, IOleInPlaceUIWindow* window, bool frameWindow) override;
    [[nodiscard]] HRESULT EnableModeless(bool enable) override;
    // IRunnableObject: CO_E_SERVER_EXEC_FAILURE for the refusing kind.
    [[nodiscard]] HRESULT Run() override;
    bool IsRunning() override { return running_; }
    // IOleLink (the link kind only). Naming the source binds to it: a picture file's picture
    // becomes the link's (a source that cannot be read leaves the picture as it was), and the
    // file's class its user class and type (its own until a source is read).
    [[nodiscard]] HRESULT SetSourceDisplayName(const char16_t* name) override;
    [[nodiscard]] HRESULT GetSourceDisplayName(std::u16string* out) override;

    // IPersistFile (the embedded kinds): Load takes the picture of a picture file
    // (picture_contents.h) into an object started with InitNew; the object's files are not
    // written (E_NOTIMPL).
    [[nodiscard]] HRESULT Load(const char16_t* path, uint32_t mode) override;
    [[nodiscard]] HRESULT Save(const char16_t* path, bool remember) override;
    [[nodiscard]] HRESULT SaveCompleted(const char16_t* path) override;
    [[nodiscard]] HRESULT GetCurFile(std::u16string* out) override;

    // IProvideClassInfo and IConnectionPointContainer (the control kind only): the class's type
    // has a plain default interface and IID_KeltoTestControlEvents as its default source.
    [[nodiscard]] HRESULT GetClassInfo(ITypeInfo** out) override;
    [[nodiscard]] HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override;

    // IDispatch (the control kind only): its one property "Colour" (kColourPropertyId), read
    // as the colour's number.
    [[nodiscard]] HRESULT GetTypeInfoCount(uint32_t* count) override;
    [[nodiscard]] HRESULT GetTypeInfo(uint32_t index, uint32_t locale, ITypeInfo** out) override;
    [[nodiscard]] HRESULT GetIDsOfNames(std::span<const char16_t* const> names, uint32_t locale,
                                        std::span<int32_t> ids) override;
    [[nodiscard]] HRESULT Invoke(int32_t id, uint32_t locale, uint16_t flags, std::span<const Variant> arguments,
                                 Variant* result) override;

    // IOleControl (the control kind only): keeps the ambient properties it is told changed.
    [[nodiscard]] HRESULT OnAmbientPropertyChange(int32_t dispid) override;

    // ---- what hosts and tests look at ----
    // The control kind's "Clicked" event to every event sink (x, y passed last first).
    void FireClicked(int32_t x, int32_t y);
    // The control kind's colour change as its property sinks see it: each is asked first and
    // told after; false (nothing changed) when one refuses.
    bool ChangeColourProperty(gfx::Colour colour);
    PictureKind Kind() const { return kind_; }
    const PictureContents& Contents() const { return contents_; }
    bool IsInPlaceActive() const { return inPlace_; }
    bool IsUIActive() const { return uiActive_; }
    bool IsOpen() const { return open_; }
    // The window of the container that the object is active in: its in-place site's, else the
    // one its verb named (0 when not in place).
    OleWindow InPlaceParent() const { return parent_; }
    const gfx::Rect& PositionRect() const { return position_; }
    const gfx::Rect& ClipRect() const { return clip_; }
    const std::u16string& HostApplication() const { return hostApplication_; }
    const std::u16string& HostObject() const { return hostObject_; }
    // The verb of the last DoVerb call (0 before any).
    int32_t LastVerb() const { return lastVerb_; }
    // The ambient properties the container said changed, in order.
    const std::vector<int32_t>& AmbientChanges() const { return ambientChanges_; }
    // The edit of verb 1: the next colour of the cycle; the object is dirty and tells its
    // advises.
    void Recolour();
    // An edit of the control kind's members: the object is dirty, tells its advises and asks
    // its site to save it, so that its container keeps the edit (as a server's data changed
    // outside an editing session reaches its container).
    void TellMembersEdited();
    // What the object shows changed without an edit (a control's selection): its view sink is
    // told; the object is not made dirty.
    void TellViewChanged();
    // The extent the object reports from now on (a control's picture file gave it), told to
    // its advises; nothing for a side below 1 or past the largest extent.
    void TakeNaturalExtent(gfx::Size extent);
    // The members a control kind was made with; null without.
    ControlMembers* Members() const { return members_.get(); }

private:
    CTestPicture(const CLSID& clsid, PictureKind kind, gfx::Size initialExtent) : clsid_(clsid), kind_(kind) {
        contents_.extent = initialExtent;
    }
    ~CTestPicture();

    bool DrawPanel(gfx::Device& device, const gfx::Rect& bounds) const;
    HRESULT Render(const FormatEtc& format, StgMedium* medium) const;
    HRESULT ActivateInPlace(IOleClientSite* site, bool withUserInterface);
    void NotifyChanged();
    // Takes the picture of the file (extent, colour, edits), keeping the name; false when the
    // file cannot be read.
    bool TakePictureOfFile(const char16_t* path);
    // The class the object shows to users: a link's source's class once known, else its own.
    CLSID UserClass() const;
    // A link learns the class of its source file; nothing when the file cannot be read.
    void LearnSourceClass();

    CRefCount refs_;
    CLSID clsid_;
    PictureKind kind_;
    std::unique_ptr<ControlMembers> members_;
    CLSID sourceClass_{};  // a link's source's class; GUID_NULL until known
    PictureContents contents_;
    // The picture a static picture made from data keeps (static_picture.h), and its replay.
    std::optional<StaticPicture> held_;
    std::shared_ptr<const gfx::Picture> heldPicture_;
    bool initialised_ = false;
    bool dirty_ = false;
    bool running_ = false;
    bool inPlace_ = false;
    bool uiActive_ = false;
    bool open_ = false;
    ComPtr<IStorage> storage_;
    ComPtr<IOleClientSite> site_;
    ComPtr<IOleInPlaceSite> inPlaceSite_;
    ComPtr<IOleInPlaceFrame> frame_;
    ComPtr<IOleInPlaceUIWindow> document_;
    OleWindow parent_ = 0;
    OleWindow verbParent_ = 0;  // the window DoVerb named, for a site that gives none
    gfx::Rect position_;
    gfx::Rect clip_;
    std::u16string hostApplication_;
    std::u16string hostObject_;
    int32_t lastVerb_ = 0;
    std::vector<int32_t> ambientChanges_;
    ComPtr<CRecordingAdviseHolder> adviseHolder_ = CRecordingAdviseHolder::Create();
    struct DataAdvise {
        FormatEtc format;
        uint32_t advf = 0;
        ComPtr<IAdviseSink> sink;
    };
    std::map<uint32_t, DataAdvise> dataAdvises_;
    uint32_t lastDataAdvise_ = 0;
    ComPtr<CConnectionPoint> eventPoint_ = CConnectionPoint::Create(IID_KeltoTestControlEvents);
    ComPtr<CConnectionPoint> propertyPoint_ = CConnectionPoint::Create(IID_IPropertyNotifySink);
    ComPtr<IAdviseSink> viewSink_;
    uint32_t viewAspects_ = 0;
    uint32_t viewAdvf_ = 0;
};

}  // namespace plat::objects
