#pragma once
// One document engine of the demo: a control whose engine (undo journal and document model) is
// built around a headless undo site, with short ways to its body text and its marks.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "platform/text/measuring_service.h"

namespace vlk {
class CDocumentModel;
class CLazyTextStore;
class CTextAreaContext;
struct AreaDescriptor;
class CTextPositionTable;
class CUndoJournal;
}  // namespace vlk

namespace khost::demo {

// The TextFlow of a page layout written vertically.
inline constexpr uint8_t kVerticalTextFlow = 1;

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

    // Only while open. The body and the marks are looked up on each call: a load makes the
    // document's tables anew.
    vlk::CVireonControl& Control() { return control_; }
    vlk::CDocumentModel& Model() const;
    vlk::CUndoJournal& Journal() const { return *control_.GetUndoJournal(); }
    vlk::CLazyTextStore& Body() const { return *FindBody(); }
    vlk::CTextPositionTable& Marks() const { return *FindMarks(); }

private:
    vlk::CVireonControl control_;
    vlk::HeadlessUndoSite site_{control_};
    // The body as a piece-table store, the only kind that saves the "QLST" form; null when the
    // store table made another kind.
    vlk::CLazyTextStore* FindBody() const;
    vlk::CTextPositionTable* FindMarks() const;

    int32_t openResult_ = 0;
};

// The fixed font metrics as the measuring service while it lives, when asked for; otherwise the
// machine's fonts measure.
class DemoMeasuring {
public:
    explicit DemoMeasuring(bool fixedFonts) {
        if (fixedFonts) scope_.emplace(measuring_);
    }

private:
    plat::FixedFontService fonts_;
    plat::FixedMeasuringService measuring_{fonts_};
    std::optional<plat::ScopedMeasuringService> scope_;
};

// The text repeated until it holds at least a few pages' worth of units; copies receives how
// many times. An empty text stays empty.
std::u16string FewPagesText(std::u16string_view text, int32_t& copies);
// Writes the document's page layout vertically; false when the style sheet refuses it.
[[nodiscard]] bool SetVerticalWriting(DemoDocument& document);
// Writes the document vertically and imports the text into its body; false when either fails.
// It is laid out as far as its drawing needs.
[[nodiscard]] bool MakeVerticalDocument(DemoDocument& document, std::u16string_view text);
// The few pages of the text imported into one document written horizontally and one written
// vertically; false when either cannot be built.
[[nodiscard]] bool MakeWritingPair(std::u16string_view text, DemoDocument& horizontal, DemoDocument& vertical);

// Opens the area context of `area`, prints the title, runs `show` on the context and releases
// it; false when the context cannot be opened or `show` fails.
[[nodiscard]] bool ShowInAreaContext(DemoDocument& document, std::string_view title, const vlk::AreaDescriptor& area,
                                     const std::function<bool(vlk::CTextAreaContext&)>& show);

}  // namespace khost::demo
