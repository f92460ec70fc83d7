#pragma once
// One document engine of the demo: a control whose engine (undo journal and document model) is
// built around a headless undo site, with short ways to its body text and its marks.

#include <cstdint>
#include <functional>
#include <string_view>

#include "control/shell/core/headless_undo_site.h"
#include "control/shell/core/vireon_control.h"

namespace vlk {
class CDocumentModel;
class CLazyTextStore;
class CTextAreaContext;
struct AreaDescriptor;
class CTextPositionTable;
class CUndoJournal;
}  // namespace vlk

namespace khost::demo {

class DemoDocument {
public:
    // Builds the engine and makes the mark table; a memory shortage raises the class library's
    // memory exception.
    DemoDocument();
    // Lets the engine go while the site is still there.
    ~DemoDocument();
    DemoDocument(const DemoDocument&) = delete;
    DemoDocument& operator=(const DemoDocument&) = delete;

    // The result of building the engine: 1 when the model opened with its body text and its
    // mark table.
    int32_t GetOpenResult() const { return openResult_; }
    bool IsOpen() const { return openResult_ == 1; }

    // Only while open.
    vlk::CVireonControl& Control() { return control_; }
    vlk::CDocumentModel& Model() const;
    vlk::CUndoJournal& Journal() const { return *control_.GetUndoJournal(); }
    vlk::CLazyTextStore& Body() const { return *body_; }
    vlk::CTextPositionTable& Marks() const { return *marks_; }

private:
    vlk::CVireonControl control_;
    vlk::HeadlessUndoSite site_{control_};
    int32_t openResult_ = 0;
    vlk::CLazyTextStore* body_ = nullptr;
    vlk::CTextPositionTable* marks_ = nullptr;
};

// Opens the area context of `area`, prints the title, runs `show` on the context and releases
// it; false when the context cannot be opened or `show` fails.
[[nodiscard]] bool ShowInAreaContext(DemoDocument& document, std::string_view title, const vlk::AreaDescriptor& area,
                                     const std::function<bool(vlk::CTextAreaContext&)>& show);

}  // namespace khost::demo
