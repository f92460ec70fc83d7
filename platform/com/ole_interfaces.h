#pragma once
// The interfaces between an embedded object and its container: the object's own (IOleObject,
// the persistence interfaces, the in-place parts, the drop target), the container's (client
// site, in-place site, in-place frame and document window), monikers, advise sinks and the
// advise holder. Strings are UTF-16 and null-terminated unless a std::u16string is returned.
// Storages and streams are only passed through here (platform/storage defines them).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/connection_interfaces.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/gfx/geometry.h"
#include "platform/util/global_memory.h"

namespace plat {

class IStorage;
class IStream;
class IAdviseSink;

// A window handle as the window layer numbers its windows (plat::win::WindowHandle).
using OleWindow = uint32_t;
// A menu handle; the stand-in has no menus, so only 0 is passed.
using OleMenu = uintptr_t;

// A message as the window layer carries it (plat::win::Message).
struct OleMessage {
    OleWindow window = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The container frame's information for accelerators (cb = its size, 20).
struct OleInPlaceFrameInfo {
    uint32_t cb = 0;
    int32_t fMDIApp = 0;
    OleWindow frameWindow = 0;
    uintptr_t accelerators = 0;
    uint32_t acceleratorCount = 0;
};

struct OleMenuGroupWidths {
    int32_t width[6] = {};
};

// Format of a data transfer: the aspect, the medium kinds (bits) and the standard formats.
inline constexpr uint32_t DVASPECT_CONTENT = 1;
inline constexpr uint32_t DVASPECT_THUMBNAIL = 2;
inline constexpr uint32_t DVASPECT_ICON = 4;
inline constexpr uint32_t DVASPECT_DOCPRINT = 8;
inline constexpr uint32_t TYMED_NULL = 0;
inline constexpr uint32_t TYMED_HGLOBAL = 1;
inline constexpr uint32_t TYMED_FILE = 2;
inline constexpr uint32_t TYMED_ISTREAM = 4;
inline constexpr uint32_t TYMED_ISTORAGE = 8;
inline constexpr uint32_t TYMED_GDI = 16;
inline constexpr uint32_t TYMED_MFPICT = 32;
inline constexpr uint32_t TYMED_ENHMF = 64;
inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_BITMAP = 2;
inline constexpr uint32_t CF_METAFILEPICT = 3;
inline constexpr uint32_t CF_OEMTEXT = 7;
inline constexpr uint32_t CF_DIB = 8;
inline constexpr uint32_t CF_PALETTE = 9;
inline constexpr uint32_t CF_UNICODETEXT = 13;
inline constexpr uint32_t CF_ENHMETAFILE = 14;

// The device a rendering is made for (a printer by its names); held by whoever names it.
struct TargetDevice {
    std::u16string driver;
    std::u16string device;
    std::u16string port;
};

// A format description: the clipboard format, its aspect and index, the medium kinds (TYMED
// bits) that it may come in, and the device it is rendered for (null: the screen; borrowed).
struct FormatEtc {
    uint32_t format = 0;
    uint32_t aspect = DVASPECT_CONTENT;
    int32_t index = -1;
    uint32_t tymed = 0;
    const TargetDevice* targetDevice = nullptr;
};

// A transfer medium: one of its slots is used, as `tymed` says. The receiver owns what it holds.
struct StgMedium {
    uint32_t tymed = 0;
    GlobalHandle hGlobal = 0;   // TYMED_HGLOBAL and TYMED_MFPICT
    uintptr_t gdiObject = 0;    // TYMED_GDI and TYMED_ENHMF
    IStream* stream = nullptr;  // TYMED_ISTREAM, one reference
    IStorage* storage = nullptr;  // TYMED_ISTORAGE, one reference
    IUnknown* releaseObject = nullptr;
};

// OLEIVERB and OLECLOSE values, advise codes, misc status and moniker kinds.
inline constexpr int32_t OLEIVERB_PRIMARY = 0;
inline constexpr int32_t OLEIVERB_SHOW = -1;
inline constexpr int32_t OLEIVERB_OPEN = -2;
inline constexpr int32_t OLEIVERB_HIDE = -3;
inline constexpr int32_t OLEIVERB_UIACTIVATE = -4;
inline constexpr int32_t OLEIVERB_INPLACEACTIVATE = -5;
inline constexpr int32_t OLEIVERB_PROPERTIES = -7;
inline constexpr uint32_t OLECLOSE_SAVEIFDIRTY = 0;
inline constexpr uint32_t OLECLOSE_NOSAVE = 1;
inline constexpr uint32_t OLECLOSE_PROMPTSAVE = 2;
// Miscellaneous status bits of a class (what its objects need of their container).
inline constexpr uint32_t OLEMISC_RECOMPOSEONRESIZE = 0x1;
inline constexpr uint32_t OLEMISC_ONLYICONIC = 0x2;
inline constexpr uint32_t OLEMISC_STATIC = 0x8;
inline constexpr uint32_t OLEMISC_ISLINKOBJECT = 0x40;
inline constexpr uint32_t OLEMISC_INSIDEOUT = 0x80;
inline constexpr uint32_t OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
inline constexpr uint32_t OLEMISC_NOUIACTIVATE = 0x4000;
inline constexpr uint32_t OLEMISC_SETCLIENTSITEFIRST = 0x20000;
// Data advise flags.
inline constexpr uint32_t ADVF_NODATA = 1;
inline constexpr uint32_t ADVF_PRIMEFIRST = 2;
// GetMoniker assignment: only an existing moniker, or one assigned when there is none.
inline constexpr uint32_t OLEGETMONIKER_ONLYIFTHERE = 1;
inline constexpr uint32_t OLEGETMONIKER_FORCEASSIGN = 2;
inline constexpr uint32_t OLEWHICHMK_CONTAINER = 1;
inline constexpr uint32_t OLEWHICHMK_OBJREL = 2;
inline constexpr uint32_t OLEWHICHMK_OBJFULL = 3;
// Drop effects.
inline constexpr uint32_t DROPEFFECT_NONE = 0;

// {00000112-0000-0000-C000-000000000046} and the rest of the OLE family.
#define PLAT_OLE_IID(name, first) \
    inline constexpr IID name{first, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}}
PLAT_OLE_IID(IID_IMoniker, 0x0000000F);
PLAT_OLE_IID(IID_IPersist, 0x0000010C);
PLAT_OLE_IID(IID_IPersistStorage, 0x0000010A);
PLAT_OLE_IID(IID_IPersistFile, 0x0000010B);
PLAT_OLE_IID(IID_IDataObject, 0x0000010E);
PLAT_OLE_IID(IID_IAdviseSink, 0x0000010F);
PLAT_OLE_IID(IID_IOleAdviseHolder, 0x00000111);
PLAT_OLE_IID(IID_IOleObject, 0x00000112);
PLAT_OLE_IID(IID_IOleInPlaceObject, 0x00000113);
PLAT_OLE_IID(IID_IOleWindow, 0x00000114);
PLAT_OLE_IID(IID_IOleInPlaceUIWindow, 0x00000115);
PLAT_OLE_IID(IID_IOleInPlaceFrame, 0x00000116);
PLAT_OLE_IID(IID_IOleInPlaceActiveObject, 0x00000117);
PLAT_OLE_IID(IID_IOleClientSite, 0x00000118);
PLAT_OLE_IID(IID_IOleInPlaceSite, 0x00000119);
PLAT_OLE_IID(IID_IDropTarget, 0x00000122);
PLAT_OLE_IID(IID_IRunnableObject, 0x00000126);
PLAT_OLE_IID(IID_IOleLink, 0x0000011D);
#undef PLAT_OLE_IID
// {B196B288-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IOleControl{0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {7FD52380-4E07-101B-AE2D-08002B2EC713}
inline constexpr IID IID_IPersistStreamInit{0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
// {BD1AE5E0-A6AE-11CE-BD37-504200C10000}
inline constexpr IID IID_IPersistMemory{0xBD1AE5E0, 0xA6AE, 0x11CE, {0xBD, 0x37, 0x50, 0x42, 0x00, 0xC1, 0x00, 0x00}};
// The stand-in's interface of a container's ambient properties (what a control site answers
// through its dispatch interface elsewhere). {5E1A0C01-7B3D-4F2A-9C11-4B0D6A2E9F10}
inline constexpr IID IID_IAmbientProperties{0x5E1A0C01, 0x7B3D, 0x4F2A, {0x9C, 0x11, 0x4B, 0x0D, 0x6A, 0x2E, 0x9F, 0x10}};

// Ambient property numbers.
inline constexpr int32_t DISPID_AMBIENT_BACKCOLOR = -701;
inline constexpr int32_t DISPID_AMBIENT_DISPLAYNAME = -702;
inline constexpr int32_t DISPID_AMBIENT_FONT = -703;
inline constexpr int32_t DISPID_AMBIENT_FORECOLOR = -704;
inline constexpr int32_t DISPID_AMBIENT_LOCALEID = -705;
inline constexpr int32_t DISPID_AMBIENT_MESSAGEREFLECT = -706;
inline constexpr int32_t DISPID_AMBIENT_SCALEUNITS = -707;
inline constexpr int32_t DISPID_AMBIENT_TEXTALIGN = -708;
inline constexpr int32_t DISPID_AMBIENT_USERMODE = -709;
inline constexpr int32_t DISPID_AMBIENT_UIDEAD = -710;
inline constexpr int32_t DISPID_AMBIENT_SHOWGRABHANDLES = -711;
inline constexpr int32_t DISPID_AMBIENT_SHOWHATCHING = -712;
inline constexpr int32_t DISPID_AMBIENT_DISPLAYASDEFAULT = -713;
inline constexpr int32_t DISPID_AMBIENT_SUPPORTSMNEMONICS = -714;
inline constexpr int32_t DISPID_AMBIENT_AUTOCLIP = -715;
inline constexpr int32_t DISPID_AMBIENT_APPEARANCE = -716;

inline constexpr HRESULT DV_E_FORMATETC = MakeHResult(0x80040064);
inline constexpr HRESULT DV_E_TYMED = MakeHResult(0x80040069);
inline constexpr HRESULT DV_E_LINDEX = MakeHResult(0x80040068);
inline constexpr HRESULT DV_E_DVASPECT = MakeHResult(0x8004006B);
inline constexpr HRESULT CLIPBRD_E_CANT_OPEN = MakeHResult(0x800401D0);
inline constexpr HRESULT CLIPBRD_E_CANT_SET = MakeHResult(0x800401D2);
inline constexpr HRESULT CLIPBRD_E_CANT_CLOSE = MakeHResult(0x800401D4);

// Data offered in formats. Every answer that fills a medium hands it to the caller, who
// releases it (platform/transfer/stg_medium.h).
class IDataObject : public IUnknown {
public:
    // The data of a format in one of the medium kinds asked: DV_E_FORMATETC for a format not
    // offered, DV_E_TYMED for none of the kinds offered, DV_E_DVASPECT for another aspect,
    // E_FAIL when rendering failed.
    [[nodiscard]] virtual HRESULT GetData(const FormatEtc& format, StgMedium* medium) = 0;
    // The data of a format written into the caller's medium (a storage or stream it holds).
    [[nodiscard]] virtual HRESULT GetDataHere(const FormatEtc& format, StgMedium* medium) = 0;
    // S_OK when GetData would answer the format in one of the kinds asked, else the code it
    // would fail with.
    [[nodiscard]] virtual HRESULT QueryGetData(const FormatEtc& format) = 0;
    // The format descriptions offered, in the offerer's order.
    [[nodiscard]] virtual HRESULT EnumFormats(std::vector<FormatEtc>* out) = 0;
    // Gives the object data of a format; with `release` the object owns the medium on success.
    [[nodiscard]] virtual HRESULT SetData(const FormatEtc& format, StgMedium* medium, bool release) = 0;
    // Tells sink of every change of the data in format (with ADVF_PRIMEFIRST at once, too);
    // connections are numbered from 1. An offerer that tells no one answers
    // OLE_E_ADVISENOTSUPPORTED (the default).
    [[nodiscard]] virtual HRESULT DAdvise(const FormatEtc& format, uint32_t advf, IAdviseSink* sink,
                                          uint32_t* connection);
    // OLE_E_NOCONNECTION for a connection it does not know (every one, by default).
    [[nodiscard]] virtual HRESULT DUnadvise(uint32_t connection);

protected:
    ~IDataObject() = default;
};

// A name of an object; only file monikers exist here.
class IMoniker : public IUnknown {
public:
    // The moniker's class (stored ahead of its data by OleSaveToStream).
    [[nodiscard]] virtual HRESULT GetClassID(CLSID* out) = 0;
    [[nodiscard]] virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    [[nodiscard]] virtual HRESULT GetDisplayName(std::u16string* out) = 0;

protected:
    ~IMoniker() = default;
};

class IAdviseSink : public IUnknown {
public:
    // The data in format changed; medium holds the new data (TYMED_NULL for an advise made
    // with ADVF_NODATA) and stays the sender's: a sink that keeps it duplicates it.
    virtual void OnDataChange(const FormatEtc& format, const StgMedium& medium) = 0;
    virtual void OnViewChange(uint32_t aspect, int32_t index) = 0;
    virtual void OnRename(IMoniker* moniker) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;

protected:
    ~IAdviseSink() = default;
};

class IOleAdviseHolder : public IUnknown {
public:
    // E_INVALIDARG for a null sink or connection.
    [[nodiscard]] virtual HRESULT Advise(IAdviseSink* sink, uint32_t* connection) = 0;
    // OLE_E_NOCONNECTION for an unknown connection.
    [[nodiscard]] virtual HRESULT Unadvise(uint32_t connection) = 0;
    [[nodiscard]] virtual HRESULT SendOnRename(IMoniker* moniker) = 0;
    [[nodiscard]] virtual HRESULT SendOnSave() = 0;
    [[nodiscard]] virtual HRESULT SendOnClose() = 0;

protected:
    ~IOleAdviseHolder() = default;
};

inline constexpr HRESULT OLE_S_USEREG = MakeHResult(0x00040000);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHResult(0x80040003);
inline constexpr HRESULT OLE_E_NOCONNECTION = MakeHResult(0x80040004);
inline constexpr HRESULT OLE_E_NOTRUNNING = MakeHResult(0x80040005);
inline constexpr HRESULT OLE_E_BLANK = MakeHResult(0x80040007);
inline constexpr HRESULT OLE_E_STATIC = MakeHResult(0x8004000B);
inline constexpr HRESULT OLE_E_CANT_BINDTOSOURCE = MakeHResult(0x8004000A);
inline constexpr HRESULT OLEOBJ_E_NOVERBS = MakeHResult(0x80040180);
inline constexpr HRESULT CO_E_APPNOTFOUND = MakeHResult(0x800401F5);
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = MakeHResult(0x80080005);
inline constexpr HRESULT OLE_E_NOT_INPLACEACTIVE = MakeHResult(0x80040010);
inline constexpr HRESULT OLEOBJ_S_INVALIDVERB = MakeHResult(0x00040180);
inline constexpr HRESULT DRAGDROP_S_DROP = MakeHResult(0x00040100);

inline HRESULT IDataObject::DAdvise(const FormatEtc&, uint32_t, IAdviseSink*, uint32_t* connection) {
    if (connection) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}
inline HRESULT IDataObject::DUnadvise(uint32_t) { return OLE_E_NOCONNECTION; }

class IOleClientSite : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT SaveObject() = 0;
    [[nodiscard]] virtual HRESULT GetMoniker(uint32_t assign, uint32_t which, IMoniker** out) = 0;
    [[nodiscard]] virtual HRESULT ShowObject() = 0;
    [[nodiscard]] virtual HRESULT OnShowWindow(bool show) = 0;
    [[nodiscard]] virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

// A container's ambient properties: S_OK with the value, DISP_E_MEMBERNOTFOUND when the
// container does not know the property.
class IAmbientProperties : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT GetAmbientBool(int32_t dispid, bool* value) = 0;
    // The property as the container keeps it, of any type.
    [[nodiscard]] virtual HRESULT GetAmbientValue(int32_t dispid, Variant* value) = 0;

protected:
    ~IAmbientProperties() = default;
};

class IOleWindow : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT GetWindow(OleWindow* out) = 0;
    [[nodiscard]] virtual HRESULT ContextSensitiveHelp(bool enter) = 0;

protected:
    ~IOleWindow() = default;
};

class IOleInPlaceActiveObject;

class IOleInPlaceUIWindow : public IOleWindow {
public:
    [[nodiscard]] virtual HRESULT GetBorder(gfx::Rect* out) = 0;
    [[nodiscard]] virtual HRESULT RequestBorderSpace(const gfx::Rect* widths) = 0;
    // A null widths asks for no border space of the object's own.
    [[nodiscard]] virtual HRESULT SetBorderSpace(const gfx::Rect* widths) = 0;
    [[nodiscard]] virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* object, const char16_t* name) = 0;

protected:
    ~IOleInPlaceUIWindow() = default;
};

class IOleInPlaceFrame : public IOleInPlaceUIWindow {
public:
    [[nodiscard]] virtual HRESULT InsertMenus(OleMenu menu, OleMenuGroupWidths* widths) = 0;
    [[nodiscard]] virtual HRESULT SetMenu(OleMenu shared, uintptr_t oleMenu, OleWindow activeObject) = 0;
    [[nodiscard]] virtual HRESULT RemoveMenus(OleMenu menu) = 0;
    [[nodiscard]] virtual HRESULT SetStatusText(const char16_t* text) = 0;
    [[nodiscard]] virtual HRESULT EnableModeless(bool enable) = 0;
    [[nodiscard]] virtual HRESULT TranslateAccelerator(const OleMessage* message, uint16_t id) = 0;

protected:
    ~IOleInPlaceFrame() = default;
};

class IOleInPlaceSite : public IOleWindow {
public:
    // S_OK allows in-place activation, S_FALSE refuses it.
    [[nodiscard]] virtual HRESULT CanInPlaceActivate() = 0;
    [[nodiscard]] virtual HRESULT OnInPlaceActivate() = 0;
    [[nodiscard]] virtual HRESULT OnUIActivate() = 0;
    // The frame and document window (each one reference, the document window may be null),
    // the object's position and clip rectangles and the frame's information.
    [[nodiscard]] virtual HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                   gfx::Rect* position, gfx::Rect* clip,
                                                   OleInPlaceFrameInfo* info) = 0;
    [[nodiscard]] virtual HRESULT Scroll(gfx::Size extent) = 0;
    [[nodiscard]] virtual HRESULT OnUIDeactivate(bool undoable) = 0;
    [[nodiscard]] virtual HRESULT OnInPlaceDeactivate() = 0;
    [[nodiscard]] virtual HRESULT DiscardUndoState() = 0;
    [[nodiscard]] virtual HRESULT DeactivateAndUndo() = 0;
    [[nodiscard]] virtual HRESULT OnPosRectChange(const gfx::Rect* position) = 0;

protected:
    ~IOleInPlaceSite() = default;
};

class IOleInPlaceObject : public IOleWindow {
public:
    [[nodiscard]] virtual HRESULT InPlaceDeactivate() = 0;
    [[nodiscard]] virtual HRESULT UIDeactivate() = 0;
    [[nodiscard]] virtual HRESULT SetObjectRects(const gfx::Rect* position, const gfx::Rect* clip) = 0;
    [[nodiscard]] virtual HRESULT ReactivateAndUndo() = 0;

protected:
    ~IOleInPlaceObject() = default;
};

class IOleInPlaceActiveObject : public IOleWindow {
public:
    // S_OK when the message was translated, S_FALSE when not.
    [[nodiscard]] virtual HRESULT TranslateAccelerator(const OleMessage* message) = 0;
    [[nodiscard]] virtual HRESULT OnFrameWindowActivate(bool activate) = 0;
    [[nodiscard]] virtual HRESULT OnDocWindowActivate(bool activate) = 0;
    [[nodiscard]] virtual HRESULT ResizeBorder(const gfx::Rect* border, IOleInPlaceUIWindow* window,
                                               bool frameWindow) = 0;
    [[nodiscard]] virtual HRESULT EnableModeless(bool enable) = 0;

protected:
    ~IOleInPlaceActiveObject() = default;
};

class IOleObject : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    [[nodiscard]] virtual HRESULT GetClientSite(IOleClientSite** out) = 0;
    [[nodiscard]] virtual HRESULT SetHostNames(const char16_t* application, const char16_t* object) = 0;
    [[nodiscard]] virtual HRESULT Close(uint32_t saveOption) = 0;
    [[nodiscard]] virtual HRESULT SetMoniker(uint32_t which, IMoniker* moniker) = 0;
    [[nodiscard]] virtual HRESULT GetMoniker(uint32_t assign, uint32_t which, IMoniker** out) = 0;
    [[nodiscard]] virtual HRESULT InitFromData(IDataObject* data, bool creation, uint32_t reserved) = 0;
    [[nodiscard]] virtual HRESULT GetClipboardData(uint32_t reserved, IDataObject** out) = 0;
    [[nodiscard]] virtual HRESULT DoVerb(int32_t verb, const OleMessage* message, IOleClientSite* site, int32_t index,
                                         OleWindow parent, const gfx::Rect* position) = 0;
    // The verbs as (number, name) pairs.
    [[nodiscard]] virtual HRESULT EnumVerbs(std::vector<std::pair<int32_t, std::u16string>>* out) = 0;
    [[nodiscard]] virtual HRESULT Update() = 0;
    [[nodiscard]] virtual HRESULT IsUpToDate() = 0;
    [[nodiscard]] virtual HRESULT GetUserClassID(CLSID* out) = 0;
    [[nodiscard]] virtual HRESULT GetUserType(uint32_t form, std::u16string* out) = 0;
    [[nodiscard]] virtual HRESULT SetExtent(uint32_t aspect, const gfx::Size* size) = 0;
    [[nodiscard]] virtual HRESULT GetExtent(uint32_t aspect, gfx::Size* size) = 0;
    [[nodiscard]] virtual HRESULT Advise(IAdviseSink* sink, uint32_t* connection) = 0;
    [[nodiscard]] virtual HRESULT Unadvise(uint32_t connection) = 0;
    [[nodiscard]] virtual HRESULT GetMiscStatus(uint32_t aspect, uint32_t* status) = 0;
    [[nodiscard]] virtual HRESULT SetColorScheme(const void* palette) = 0;

protected:
    ~IOleObject() = default;
};

// What a container tells a control it embeds: here only that an ambient property changed.
class IOleControl : public IUnknown {
public:
    // dispid: the ambient property whose value changed (DISPID_UNKNOWN: several or unknown).
    [[nodiscard]] virtual HRESULT OnAmbientPropertyChange(int32_t dispid) = 0;

protected:
    ~IOleControl() = default;
};

class IPersist : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT GetClassID(CLSID* out) = 0;

protected:
    ~IPersist() = default;
};

class IPersistFile : public IPersist {
public:
    [[nodiscard]] virtual HRESULT IsDirty() = 0;
    [[nodiscard]] virtual HRESULT Load(const char16_t* path, uint32_t mode) = 0;
    [[nodiscard]] virtual HRESULT Save(const char16_t* path, bool remember) = 0;
    [[nodiscard]] virtual HRESULT SaveCompleted(const char16_t* path) = 0;
    [[nodiscard]] virtual HRESULT GetCurFile(std::u16string* out) = 0;

protected:
    ~IPersistFile() = default;
};

class IPersistStreamInit : public IPersist {
public:
    [[nodiscard]] virtual HRESULT IsDirty() = 0;
    [[nodiscard]] virtual HRESULT Load(IStream* stream) = 0;
    [[nodiscard]] virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    [[nodiscard]] virtual HRESULT GetSizeMax(uint64_t* size) = 0;
    [[nodiscard]] virtual HRESULT InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

class IPersistMemory : public IPersist {
public:
    [[nodiscard]] virtual HRESULT IsDirty() = 0;
    [[nodiscard]] virtual HRESULT Load(const void* memory, uint32_t size) = 0;
    [[nodiscard]] virtual HRESULT Save(void* memory, bool clearDirty, uint32_t size) = 0;
    [[nodiscard]] virtual HRESULT GetSizeMax(uint32_t* size) = 0;
    [[nodiscard]] virtual HRESULT InitNew() = 0;

protected:
    ~IPersistMemory() = default;
};

class IPersistStorage : public IPersist {
public:
    [[nodiscard]] virtual HRESULT IsDirty() = 0;
    [[nodiscard]] virtual HRESULT InitNew(IStorage* storage) = 0;
    [[nodiscard]] virtual HRESULT Load(IStorage* storage) = 0;
    [[nodiscard]] virtual HRESULT Save(IStorage* storage, bool sameAsLoad) = 0;
    [[nodiscard]] virtual HRESULT SaveCompleted(IStorage* storage) = 0;
    [[nodiscard]] virtual HRESULT HandsOffStorage() = 0;

protected:
    ~IPersistStorage() = default;
};

// An object whose server may be started and stopped apart from its loading (OleRun).
class IRunnableObject : public IUnknown {
public:
    // Starts the server; its failure when the server cannot run.
    [[nodiscard]] virtual HRESULT Run() = 0;
    virtual bool IsRunning() = 0;

protected:
    ~IRunnableObject() = default;
};

// A linked object: the display name of the source it shows.
class IOleLink : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT SetSourceDisplayName(const char16_t* name) = 0;
    [[nodiscard]] virtual HRESULT GetSourceDisplayName(std::u16string* out) = 0;

protected:
    ~IOleLink() = default;
};

class IDropTarget : public IUnknown {
public:
    [[nodiscard]] virtual HRESULT DragEnter(IDataObject* data, uint32_t keyState, gfx::Point point,
                                            uint32_t* effect) = 0;
    [[nodiscard]] virtual HRESULT DragOver(uint32_t keyState, gfx::Point point, uint32_t* effect) = 0;
    [[nodiscard]] virtual HRESULT DragLeave() = 0;
    [[nodiscard]] virtual HRESULT Drop(IDataObject* data, uint32_t keyState, gfx::Point point, uint32_t* effect) = 0;

protected:
    ~IDropTarget() = default;
};

}  // namespace plat
