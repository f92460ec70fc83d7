#pragma once
// Test doubles of the OLE interfaces, kept on the stack (their references do not count): an
// embedded object that accepts a client site and answers every other member E_NOTIMPL but
// Update and IsUpToDate (a test overrides what it watches), such an object that answers the
// in-place interface and notes the rectangles it is given, and an advise sink that notes the
// notices it is sent.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/ole_interfaces.h"

namespace plat::test {

class StubOleObject : public IOleObject {
public:
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }

    HRESULT SetClientSite(IOleClientSite*) override { return S_OK; }
    HRESULT GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    HRESULT SetHostNames(const char16_t*, const char16_t*) override { return E_NOTIMPL; }
    HRESULT Close(uint32_t) override { return S_OK; }
    HRESULT SetMoniker(uint32_t, IMoniker*) override { return E_NOTIMPL; }
    HRESULT GetMoniker(uint32_t, uint32_t, IMoniker**) override { return E_NOTIMPL; }
    HRESULT InitFromData(IDataObject*, bool, uint32_t) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(uint32_t, IDataObject**) override { return E_NOTIMPL; }
    HRESULT DoVerb(int32_t, const OleMessage*, IOleClientSite*, int32_t, OleWindow, const gfx::Rect*) override {
        return E_NOTIMPL;
    }
    HRESULT EnumVerbs(std::vector<std::pair<int32_t, std::u16string>>*) override { return E_NOTIMPL; }
    HRESULT Update() override { return S_OK; }
    HRESULT IsUpToDate() override { return S_OK; }
    HRESULT GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT GetUserType(uint32_t, std::u16string*) override { return E_NOTIMPL; }
    HRESULT SetExtent(uint32_t, const gfx::Size*) override { return E_NOTIMPL; }
    HRESULT GetExtent(uint32_t, gfx::Size*) override { return E_NOTIMPL; }
    HRESULT Advise(IAdviseSink*, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Unadvise(uint32_t) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT SetColorScheme(const void*) override { return E_NOTIMPL; }

protected:
    ~StubOleObject() = default;
};

// An embedded object active in place: it answers the in-place interface, notes every pair of
// position and clip rectangles it is given and takes them unless told to refuse.
class InPlaceRectsObject final : public StubOleObject, public IOleInPlaceObject {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override {
        *out = iid == IID_IOleInPlaceObject ? static_cast<IOleInPlaceObject*>(this) : nullptr;
        return *out != nullptr ? S_OK : E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT GetWindow(OleWindow*) override { return E_NOTIMPL; }
    HRESULT ContextSensitiveHelp(bool) override { return E_NOTIMPL; }
    HRESULT InPlaceDeactivate() override { return S_OK; }
    HRESULT UIDeactivate() override { return S_OK; }
    HRESULT SetObjectRects(const gfx::Rect* position, const gfx::Rect* clip) override {
        given.push_back({*position, *clip});
        return refuse ? E_FAIL : S_OK;
    }
    HRESULT ReactivateAndUndo() override { return E_NOTIMPL; }

    struct Rects {
        gfx::Rect position;
        gfx::Rect clip;
    };
    std::vector<Rects> given;
    bool refuse = false;
};

// Notes each notice by name: "data", "view", "rename", "save", "close".
class NoticeLogSink final : public IAdviseSink {
public:
    HRESULT QueryInterface(const IID&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    void OnDataChange(const FormatEtc&, const StgMedium&) override { notices.emplace_back("data"); }
    void OnViewChange(uint32_t, int32_t) override { notices.emplace_back("view"); }
    void OnRename(IMoniker*) override { notices.emplace_back("rename"); }
    void OnSave() override { notices.emplace_back("save"); }
    void OnClose() override { notices.emplace_back("close"); }

    // How many of `notice` were sent.
    long Count(const std::string& notice) const { return std::count(notices.begin(), notices.end(), notice); }

    std::vector<std::string> notices;
};

}  // namespace plat::test
