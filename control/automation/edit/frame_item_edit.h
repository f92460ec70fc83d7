#pragma once
// The editing side of a frame item's Delete, Cut, Copy and GetLeafContent, installed with the
// edit controller: the document model keeps it and lends it to each frame controller it makes.

namespace vlk {

class CEditPublic;

// Gives the root's document model the frame item edit: false when memory runs out (true with
// nothing done for a control without a model).
[[nodiscard]] bool InstallFrameItemEdit(CEditPublic& root);

}  // namespace vlk
