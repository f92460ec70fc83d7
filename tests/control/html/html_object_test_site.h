#pragma once
// A site for the HTML import's object builders over a body text store: frames hold real
// stand-in HTML controls made by ProgID (platform/objects), and what the builders ask of the
// document (named positions, notes, frame settings, the host's question) is recorded.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "control/html/html_import_site.h"
#include "platform/objects/ole_persistence.h"
#include "platform/storage/memory_storage.h"

namespace vlk {

class CHtmlObjectTestSite final : public IHtmlImportSite {
public:
    // The request is kept as it stood at creation, with its sizes filled in, while size follows
    // later changes.
    struct Frame {
        plat::ComPtr<plat::IOleObject> control;
        HtmlControlFrameRequest request;
        std::u16string progId;
        // Empty until a state is set, which lets a test tell "never set" from a state of 0.
        std::optional<int32_t> oleState;
        int32_t option = 0;
        std::u16string url, target, source;
        std::vector<uint8_t> map;
        plat::gfx::Size size;
        int32_t updates = 0;
    };

    CDocTextStores* TextStores() override { return nullptr; }
    IHtmlDocumentPart* DocumentPart() override { return nullptr; }

    bool CanMakeControlFrames() override { return framesHere; }
    bool AddNamedPosition(std::u16string_view name, int32_t pos) override {
        // Refusing records nothing, so the lists hold only what was accepted.
        if (refuse) return false;
        positions.emplace_back(std::u16string(name), pos);
        return true;
    }
    bool AddNote(std::u16string_view text, int32_t pos) override {
        if (refuse) return false;
        notes.emplace_back(std::u16string(text), pos);
        return true;
    }
    std::optional<plat::gfx::Size> ControlNaturalExtent(std::u16string_view progId) override {
        // The control is made just to be measured and is dropped on return. No frame number is
        // used up.
        const auto control = Make(progId);
        if (!control) return std::nullopt;
        plat::gfx::Size extent;
        static_cast<void>(control->GetExtent(plat::DVASPECT_CONTENT, &extent));
        return extent;
    }
    // Returns the new frame's number, or -1 when refused or when the ProgID is unknown. A width or
    // height of 0 asks for the control's natural one, and the value used is written back into the
    // caller's request. A request of 16000 x 0 keeps its width and gets only its height filled in.
    int32_t CreateControlFrame(HtmlControlFrameRequest& request) override {
        auto control = refuse ? plat::ComPtr<plat::IOleObject>() : Make(request.progId);
        if (!control) return -1;
        plat::gfx::Size extent;
        static_cast<void>(control->GetExtent(plat::DVASPECT_CONTENT, &extent));
        if (request.size.width == 0) request.size.width = extent.width;
        if (request.size.height == 0) request.size.height = extent.height;
        Frame frame;
        // Moved only after GetExtent() was called, since the local pointer is empty from here on.
        frame.control = std::move(control);
        frame.progId = std::u16string(request.progId);
        frame.request = request;
        frame.size = request.size;
        frames.emplace(nextFrame, std::move(frame));
        // The counter only goes up, so the number of a deleted frame is not given out again.
        return nextFrame++;
    }
    // Drops the frame's reference to the control. An unknown number is ignored here, while the
    // setters below throw for one through at().
    void DeleteControlFrame(int32_t frame) override { frames.erase(frame); }
    void SetFrameOleState(int32_t frame, int32_t state) override { frames.at(frame).oleState = state; }
    void SetFrameOption(int32_t frame, int32_t value) override { frames.at(frame).option = value; }
    bool SetFrameHyperlink(int32_t frame, std::u16string_view url, std::u16string_view target) override {
        frames.at(frame).url = url;
        frames.at(frame).target = target;
        return true;
    }
    bool SetFrameSourceUrl(int32_t frame, std::u16string_view url) override {
        frames.at(frame).source = url;
        return true;
    }
    bool SetFrameClickableMap(int32_t frame, std::span<const uint8_t> record) override {
        frames.at(frame).map.assign(record.begin(), record.end());
        return true;
    }
    plat::ComPtr<plat::IDispatch> FrameControlDispatch(int32_t frame) override {
        const auto found = frames.find(frame);
        if (found == frames.end()) return {};
        void* out = nullptr;
        if (found->second.control->QueryInterface(plat::IID_IDispatch, &out) != plat::S_OK) return {};
        // QueryInterface has already added a reference for the caller, so the pointer is attached
        // and not counted again.
        return plat::ComPtr<plat::IDispatch>::Attach(static_cast<plat::IDispatch*>(out));
    }
    plat::ComPtr<plat::IUnknown> FrameControlObject(int32_t frame) override {
        const auto found = frames.find(frame);
        if (found == frames.end()) return {};
        // Get() adds no reference, so this pointer is constructed and not attached. The frame
        // keeps its own.
        return plat::ComPtr<plat::IUnknown>(found->second.control.Get());
    }
    plat::gfx::Size FrameNaturalExtent(int32_t frame) override {
        // The starting value is the answer if the control does not supply an extent.
        plat::gfx::Size extent{300, 300};
        static_cast<void>(frames.at(frame).control->GetExtent(plat::DVASPECT_CONTENT, &extent));
        return extent;
    }
    void UpdateFrameItem(int32_t frame) override { ++frames.at(frame).updates; }
    // Only the recorded size changes. The control itself is not told.
    void SizeControlFrame(int32_t frame, plat::gfx::Size size) override { frames.at(frame).size = size; }
    void SetBackgroundImageFile(std::u16string_view file) override { backgroundFile = file; }
    // Each question is noted with its code and kind and answered with 0, so a test can count how
    // often the host was asked.
    int32_t FireInquireInstruction(uint32_t code, int32_t kind) override {
        inquiries.emplace_back(code, kind);
        return 0;
    }

    // Setting a link, source or map on an existing frame still succeeds.
    bool refuse = false;  // named positions, notes and frames fail
    bool framesHere = true;
    std::vector<std::pair<std::u16string, int32_t>> positions;
    std::vector<std::pair<std::u16string, int32_t>> notes;
    std::map<int32_t, Frame> frames;
    std::u16string backgroundFile;
    std::vector<std::pair<uint32_t, int32_t>> inquiries;

    // A stand-in control of the ProgID on a storage of its own; null for an unknown one.
    static plat::ComPtr<plat::IOleObject> Make(std::u16string_view progId) {
        // Each step can fail on its own, and each failure ends in a null pointer that the callers
        // test: an unknown ProgID, a storage that cannot be made, or a control that cannot be
        // created on it.
        plat::CLSID clsid{};
        if (plat::Failed(plat::TheClassRegistry().ClsidFromProgId(progId, clsid))) return {};
        plat::ComPtr<plat::IStorage> storage;
        if (plat::Failed(plat::CreateMemoryStorage(storage.Out()))) return {};
        plat::ComPtr<plat::IOleObject> object;
        if (plat::Failed(plat::OleCreate(clsid, plat::IID_IOleObject, plat::OLERENDER_DRAW, nullptr, nullptr,
                                                  storage.Get(), reinterpret_cast<void**>(object.Out())))) {
            return {};
        }
        return object;
    }

private:
    int32_t nextFrame = 1;
};

}  // namespace vlk
