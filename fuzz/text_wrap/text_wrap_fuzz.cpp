// Lays out a body whose text flows around frames of any shape from arbitrary bytes: each record
// of 12 bytes makes a frame (its type, wrap mode, alignment, offsets, size and where its anchor
// stands in the text), the rest makes paragraphs of the body, every fifth length with an inline
// group. Whatever the bytes, the layout reaches the end of the text, every laid-out line's
// segments stand in order inside its box, none overlapping, each with its text edges inside its
// own, and every line's inline groups lay their text out.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"

namespace {

using namespace vlk;

// Byte 0 gives the type and the anchor's place, byte 1 the text alignment, byte 2 both frame
// alignments, byte 3 the margin, bytes 4 to 7 the offsets, bytes 8 to 11 the size.
constexpr size_t kFrameBytes = 12;
constexpr size_t kMaxFrames = 8;
constexpr size_t kMaxParagraphs = 200;
constexpr uint16_t kFrameAnchorKind = 48;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Members are destroyed in reverse order, so the scopes end before the services they refer to.
struct Environment {
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuring{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuring};
    plat::Registry registry;
    Environment() { plat::InstallRegistry(&registry); }
};

// High byte first, giving 0 to 65535; the caller must keep at + 1 inside the span.
int32_t Word(std::span<const uint8_t> bytes, size_t at) { return (bytes[at] << 8) | bytes[at + 1]; }

// The running edge is 64-bit so that left plus width cannot overflow, and its start at INT64_MIN
// lets the first segment have any left, negative ones included.
void CheckSegments(CALineTable& table) {
    for (int32_t n = 0; n <= table.LastLaidOutLine && n < table.LineCount(); ++n) {
        const CALayoutLine& line = *table.GetLine(n);
        int64_t edge = INT64_MIN;
        for (const CALineSegment& segment : line.Segments) {
            Check(segment.FrameWidth >= 0 && segment.FrameLeft >= edge);
            edge = int64_t{segment.FrameLeft} + segment.FrameWidth;
            // A skipped segment has already moved the edge, so later ones may not overlap it; only
            // its text edges go unchecked.
            if (segment.IsSkipped()) continue;
            Check(segment.FrameLeft <= segment.Left && segment.Left <= segment.Right && segment.Right <= edge);
        }
    }
}

void CheckGroups(CALineTable& table) {
    for (int32_t n = 0; n <= table.LastLaidOutLine && n + 1 < table.LineCount(); ++n) {
        if (table.LoadLine(n, 2, 0) != 1) continue;
        const int32_t groups = table.ItemArray->InlineObjects;
        // The loop goes one past the last group: at g == groups only a null result passes the
        // check.
        for (int32_t g = 0; g <= groups; ++g) {
            const CALineItemArray* inner = table.LoadGroupText(g);
            Check(inner == nullptr || (g < groups && inner->ItemCount == 2 && inner->HalfSize == 2));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment environment;
    if (size < 1) return 0;
    const std::span<const uint8_t> input(data, size);
    // With data[0] = 20 and size 13, 20 % 9 asks for 2 frames but (13 - 1) / 12 finds 1 whole
    // record, so one frame is made. The cap also keeps the start of the text below inside the
    // input.
    const size_t frameCount = std::min<size_t>(data[0] % (kMaxFrames + 1), (size - 1) / kFrameBytes);

    CVireonControl control;
    HeadlessUndoSite site{control};
    Check(CreateEngine(control, site) == 1);
    CDocumentModel* model = GetDocumentModel(control);
    CTextStore* body = model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
    CDocFrameTable* frames = model->GetFrameTable();
    Check(body != nullptr && frames != nullptr);

    const std::span<const uint8_t> text = input.subspan(1 + frameCount * kFrameBytes);
    for (size_t at = 0; at < text.size() && at < kMaxParagraphs; ++at) {
        std::u16string paragraph;
        // One byte makes one paragraph: 0x85 has low bits 5, so it gives 6 characters, then a
        // group because 5 % 5 is 0, then a form feed because the top bit is set.
        for (int32_t i = 0; i < 1 + (text[at] & 0x7F); ++i) paragraph.push_back(static_cast<char16_t>(u'亜' + (at + i) % 60));
        // The literal is split after \x06 because the digits 1 and 2 would otherwise join the hex
        // escape, and the null is a string of its own because a literal converted to a string ends
        // at its first null.
        if ((text[at] & 0x7F) % 5 == 0) paragraph += u"\x06" u"12\x1E\x05" + std::u16string(1, u'\0') + u"\x01\x1F";
        paragraph.push_back((text[at] & 0x80) != 0 ? u'\f' : u'\n');
        // Inserting before the store's last unit keeps that unit last and the paragraphs in input
        // order.
        Check(body->InsertChars(body->GetCount() - 1, static_cast<int32_t>(paragraph.size()), paragraph.data()) ==
              static_cast<int32_t>(paragraph.size()));
    }

    CTextFieldAccess fields(body, model);
    for (size_t f = 0; f < frameCount; ++f) {
        const std::span<const uint8_t> record = input.subspan(1 + f * kFrameBytes, kFrameBytes);
        const int32_t frame = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(-1));
        if (frame < 0) continue;
        frames->SetType(frame, static_cast<int16_t>(record[0] % 3));
        frames->SetTextAlign(frame, static_cast<int16_t>(record[1] % 7));
        frames->SetHAlign(frame, static_cast<int16_t>(record[2] & 3));
        frames->SetVAlign(frame, static_cast<int16_t>((record[2] >> 2) & 3));
        frames->SetTextMargin(frame, record[3] * 10);
        frames->SetOffset(frame, FramePoint{Word(record, 4) - 8000, Word(record, 6) - 8000});
        frames->SetSize(frame, Word(record, 8), Word(record, 10));
        // Anchored in the text at a place the first byte's high bits choose.
        const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
        // The upper six bits give 0 to 63 sixty-fourths of the text: byte 0x82 gives 32, so with a
        // count of 201 the anchor goes to 32 * 200 / 64 = 100. The count is read afresh for each
        // frame.
        const int32_t at = static_cast<int32_t>((record[0] >> 2) * int64_t{body->GetCount() - 1} / 64);
        (void)fields.InsertField(at, kFrameAnchorKind, CTextFieldAccess::kHasParams, 0xFFFF, nullptr, 0, 0, 0, 2,
                                 number.data(), nullptr, nullptr);
    }

    CALayoutManager* manager = GetLayoutManager(control);
    Check(manager != nullptr && manager->ResetLayout(0) == 1);
    Check(manager->LayoutAll() == 1);
    Check(manager->IsMainTextComplete() == 1);
    Check(manager->GetMainArea() != nullptr);
    CheckSegments(manager->GetMainArea()->Table());
    CheckGroups(manager->GetMainArea()->Table());
    // The engine goes while the site it was created with still exists; as the later local, the
    // site is destroyed before the control.
    control.DestroyEngine();
    return 0;
}
