// The control's one-time engine build, the build of a control without a window, and the
// creation of the control's window.

#include <memory>
#include <new>

#include "control/core/olebase/vl_client_doc.h"
#include "control/core/shell/engine_assembly.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/text_services_context.h"
#include "control/core/shell/vireon_control.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// The smallest first tile: narrower or lower windows get a tile reaching out left and up.
constexpr int32_t kMinTileWidth = 240;
constexpr int32_t kMinTileHeight = 140;
// Status flags of the build and the window creation.
constexpr int32_t kClearedByBuildFlag = 1;
constexpr int32_t kWindowCreatedFlag = 18;
constexpr int32_t kPersistentViewFlag = 66;

}  // namespace

void CVireonControl::InitEngine() {
    CVlControl::InitEngine();
    if (engineBuilt_) return;
    IEngineAssembly* assembly = GetEngineAssembly();
    if (assembly == nullptr) return;
    if (textServices_ == nullptr) {
        try {
            textServices_ = std::make_unique<CTextServicesContext>(deviceFontHandles_);
        } catch (const std::bad_alloc&) {
            throw plat::CMemoryException();
        }
    }
    if (journal_ == nullptr || model_ == nullptr) {
        auto site = std::make_unique<HeadlessUndoSite>(*this);
        const int32_t opened = CreateEngine(*site, assembly->ModelFactory());
        // The journal replays through the site from here on: the control keeps it.
        undoSite_ = std::move(site);
        if (opened != engine_result::kOk) throw plat::CMemoryException();
    }
    assembly->BuildDocumentObjects(*this);
    EnsureClientDoc(nullptr);
    ClearStatusFlag(kClearedByBuildFlag);
    if (IsPersistenceEnabled()) SetStatusFlag(kPersistentViewFlag);
    // Without an edit root object the build stays undone: the next window creation tries again.
    if (!assembly->BuildViewParts(*this) || editRoot_ == nullptr) return;
    // With the view parts there, a replay re-lays out, re-places the caret and redraws.
    InstallUndoSite(assembly->MakeUndoSite(*this));
    engineBuilt_ = true;
}

std::unique_ptr<CVlClientDoc> CVireonControl::CreateClientDoc() {
    IEngineAssembly* assembly = GetEngineAssembly();
    return assembly != nullptr ? assembly->CreateClientDoc(*this) : nullptr;
}

void CVireonControl::BuildHelperEngine(int32_t auxiliaryMode, CVireonControl* owner) {
    auxiliaryMode_ = auxiliaryMode;
    auxiliaryOwner_ = owner;
    InitEngine();
}

plat::gfx::Rect CVireonControl::FirstTileRect(int32_t width, int32_t height) {
    plat::gfx::Rect tile{0, 0, width, height};
    if (height < kMinTileHeight) tile.top = height - kMinTileHeight;
    if (width < kMinTileWidth) tile.left = width - kMinTileWidth;
    return tile;
}

int32_t CVireonControl::OnCreate(int32_t width, int32_t height) {
    try {
        if (!engineBuilt_) InitEngine();
        if (CVlControl::OnCreate() < 0) return -1;
        IEngineAssembly* assembly = GetEngineAssembly();
        // A window over no engine could show and edit nothing: it is refused, and the next
        // creation builds again.
        if (!engineBuilt_ || assembly == nullptr) return -1;
        assembly->CreateFirstTile(*this, FirstTileRect(width, height), IsPersistenceEnabled());
        windowCreated_ = true;
        SetStatusFlag(kWindowCreatedFlag);
        assembly->ConnectInputMethod(*this);
        static_cast<void>(SetFunctionMode(1));
        assembly->AnnounceWindow(*this);
        return 0;
    } catch (const plat::CException&) {
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void CVireonControl::StartWithoutWindow() {
    if (functionMode_ == 0) functionMode_ = 1;
}

}  // namespace vlk
