#pragma once
// The editing side of a frame item's Delete, Cut, Copy and GetLeafContent, installed on the
// document's frame controller with the edit controller.

namespace vlk {

class CEditPublic;

// Gives the frame controller of the root's document the frame item edit: false when memory runs
// out (no frame controller: nothing to do, true).
[[nodiscard]] bool InstallFrameItemEdit(CEditPublic& root);

}  // namespace vlk
