#pragma once
// Making, loading, saving and running embedded objects through the class registry: the calls a
// container makes on an object whose server it knows only by class.
//
// An object's storage records its class (WriteClassStg); loading creates the class that the
// registry's emulation (TreatAs) names for it, so that a storage of a retired class opens in
// the class that took its place. Objects that have no IRunnableObject count as running.

#include <cstdint>

#include "platform/com/ole_interfaces.h"
#include "platform/objects/view_object.h"
#include "platform/storage/storage.h"

namespace plat {

// Render options of OleCreate.
inline constexpr uint32_t OLERENDER_NONE = 0;
inline constexpr uint32_t OLERENDER_DRAW = 1;
inline constexpr uint32_t OLERENDER_FORMAT = 2;

// Writes the object's class into storage, then has the object save itself into it. E_INVALIDARG
// for null arguments; else the first failure. The caller completes the save (SaveCompleted).
[[nodiscard]] HRESULT OleSave(IPersistStorage* persist, IStorage* storage, bool sameAsLoad);

// The object saved in storage, answering iid in *out: created as its class's emulation, given
// the client site (before loading when its class's status asks for it), loaded from storage.
// REGDB_E_CLASSNOTREG when the storage names no class or the class is not registered;
// E_NOINTERFACE when the object cannot load from a storage; the object's own failure otherwise.
// Nothing is left on failure.
[[nodiscard]] HRESULT OleLoad(IStorage* storage, const IID& iid, IOleClientSite* site, void** out);

// A new object of the class, initialised in storage (InitNew) and given the client site. The
// format (may be null) and render option are accepted and not used: a container asks the object
// for its presentation itself. Failures as OleLoad.
[[nodiscard]] HRESULT OleCreate(const CLSID& clsid, const IID& iid, uint32_t render, const FormatEtc* format,
                                IOleClientSite* site, IStorage* storage, void** out);

// Starts the object's server; S_OK for an object that is always running. E_INVALIDARG for null.
[[nodiscard]] HRESULT OleRun(IUnknown* object);
// Whether the object's server runs (false for null).
bool OleIsRunning(IUnknown* object);

// Draws the object's aspect through its view (IViewObject). OLE_E_BLANK without one.
[[nodiscard]] HRESULT OleDraw(IUnknown* object, uint32_t aspect, gfx::Device& device, const gfx::Rect& bounds);

}  // namespace plat
