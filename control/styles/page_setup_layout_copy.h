#pragma once
// The page set-up automation object's working copy of a document page layout: filled by the
// object's loader on the first read of a property after it was made or forgotten, and read by
// the getters of the properties that the page-layout record itself answers.

#include <cstdint>
#include <functional>
#include <utility>

#include "control/styles/doc_page_layout.h"

namespace vlk {

class CPageSetupLayoutCopy {
public:
    // Fills the copy: from the style file's named layout or the document's own sheet.
    using Loader = std::function<void(CDocPageLayout&)>;

    explicit CPageSetupLayoutCopy(Loader load) : load_(std::move(load)) {}

    // __StartPageBothSide: StartPage + 1.
    int32_t StartPageBothSide() { return Layout().StartPage + 1; }
    // __SpreadPrint, CharSizeUnit, InterCharUnit, MarginUnit: the bytes as they are.
    int16_t SpreadPrint() { return Layout().SpreadPrint; }
    int16_t CharSizeUnit() { return Layout().CharSizeUnit; }
    int16_t InterCharUnit() { return Layout().InterCharUnit; }
    int16_t MarginUnit() { return Layout().MarginUnit; }
    // __Block2CharPitch, __Block3CharPitch: the character pitch of the two- or three-column
    // set-up in mm; 0 when it is unset.
    double Block2CharPitch() { return BlockPitchInMillimetres(2); }
    double Block3CharPitch() { return BlockPitchInMillimetres(3); }
    // __End: the next read loads the copy again.
    void End() { loaded_ = false; }

    bool IsLoaded() const { return loaded_; }

private:
    const CDocPageLayout& Layout();
    double BlockPitchInMillimetres(int32_t columns);

    Loader load_;
    CDocPageLayout layout_{};
    bool loaded_ = false;
};

}  // namespace vlk
