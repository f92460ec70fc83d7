#pragma once
// A document engine for the layout benchmarks: a control with its engine around a fake undo
// site (the control lets the engine go first), its layout manager and its body holding a given
// text. A load through the document object replaces the document's tables, so the body and the
// layout manager are found again through the control at every call.

#include <cstdint>
#include <memory>
#include <string_view>

#include "bench/support/sample_text.h"
#include "control/core/shell/vireon_control.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk {
class CALayoutManager;
class CTextStore;
}  // namespace vlk

namespace bench_support {

class SampleDocument {
public:
    // Empty when the engine, its body or the text could not be set up; an empty text gives an
    // empty body (a document to load into).
    static std::unique_ptr<SampleDocument> Create(std::u16string_view text);
    // The document of the generated sample text of that many pages (sample_text.h), built once
    // per program and page count; null when the text or the document cannot be made.
    static SampleDocument* Generated(int32_t pages = kSamplePages);
    SampleDocument(const SampleDocument&) = delete;
    SampleDocument& operator=(const SampleDocument&) = delete;

    vlk::CVireonControl& Control() { return control_; }
    // The document's current layout manager and body; SetUp made sure both exist, and every
    // document the control holds has them.
    vlk::CALayoutManager& Manager();
    vlk::CTextStore& Body();

private:
    SampleDocument() = default;
    [[nodiscard]] bool SetUp(std::u16string_view text);

    vlk::test::FakeUndoControlSite site_;
    vlk::CVireonControl control_;
};

}  // namespace bench_support
