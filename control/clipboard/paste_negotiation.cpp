/*
 * Picks the one format that a paste or drop will read, says which class of paste it makes, and
 * sorts the clipboard's content into a small code for menus. NegotiatePasteFormat settles the
 * document's state and the data source first, then hands the attached data to Negotiate, which
 * tries formats in a fixed order through a FormatTester. The tester remembers its last query, and
 * that is how the description gets back to the caller, so the order of the tests is part of the
 * result. ClipDataCheck has an order of its own.
 */
#include "control/clipboard/paste_negotiation.h"

#include <optional>
#include <string>
#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/core/olebase/clip_data_object.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/olebase/object_descriptor.h"
#include "control/core/shell/document_exchange.h"
#include "platform/com/class_registry.h"
#include "platform/transfer/stg_medium.h"
#include "platform/win/clipboard.h"

namespace vlk {

namespace {

constexpr uint32_t kStateMask = 0x20000003;
constexpr uint32_t kStateNoPaste = 1;
constexpr uint32_t kStateClipboardOnly = 2;
constexpr uint32_t kStateLocked = 0x20000000;

constexpr char16_t kDrawingFormatName[] = u"VLDrawing";

struct NativeFormat {
    const char16_t* name;
    int32_t pasteClass;
};
// The order is the preference: Negotiate takes the first entry offered as structured storage, so
// data that offers both the document and the frame object is pasted as a document.
constexpr NativeFormat kNativeFormats[] = {
    {kDocumentObjectFormatName, kPasteClassDocument},  {kBlockObjectFormatName, kPasteClassDocument},
    {kFrameObjectFormatName, kPasteClassFrame},        {kEarlierDocumentFormatName, kPasteClassDocument},
    {kEarlierBlockFormatName, kPasteClassDocument},    {kEarlierFrameFormatName, kPasteClassFrame},
    {kSpreadsheetDocumentFormatName, kPasteClassDocument},
};

// Tests formats one after another, keeping the last description tested.
class FormatTester {
public:
    explicit FormatTester(const CClipDataObject& data) : data_(data) {}

    // The description is recorded before the answer is known, so Last() also reports a failed
    // test. A format number of 0 counts as not offered.
    bool Test(uint32_t format, uint32_t medium) {
        last_ = plat::FormatEtc{format, plat::DVASPECT_CONTENT, -1, medium};
        return format != 0 && data_.IsDataAvailable(format, &last_);
    }
    // Leaves last_ alone, which lets a marker format be probed without disturbing the description
    // handed back.
    bool TestAnyMedium(uint32_t format) const { return format != 0 && data_.IsDataAvailable(format); }
    const plat::FormatEtc& Last() const { return last_; }

private:
    // Held by reference: the data object must outlive the tester.
    const CClipDataObject& data_;
    plat::FormatEtc last_;
};

// The class the dropped data's object descriptor names; none without a readable one.
std::optional<plat::CLSID> DescribedClass(const CClipDataObject& data) {
    const plat::GlobalHandle block = data.GetGlobalData(data.ObjectDescriptorFormat());
    if (block == 0) return std::nullopt;
    // The bytes are copied out before the block is freed, so the descriptor is parsed from this
    // copy.
    const std::vector<uint8_t> bytes = plat::GlobalBytes(block);
    static_cast<void>(plat::GlobalFree(block));  // ours since GetGlobalData
    const std::optional<ObjectDescriptor> descriptor = ReadObjectDescriptor(bytes);
    if (!descriptor) return std::nullopt;
    return descriptor->classId;
}

// Whether the offered object is one of the word processor's own documents (by its class's ProgID).
bool IsOwnDocument(const CClipDataObject& data) {
    const std::optional<plat::CLSID> classId = DescribedClass(data);
    if (!classId) return false;
    // An empty ProgID matches neither prefix, so such an object counts as foreign.
    const std::u16string progId = plat::TheClassRegistry().ProgIdFromClsid(*classId);
    return progId.starts_with(u"QXW") || progId.starts_with(u"QXD.Document");
}

bool CanCreateObject(const CClipDataObject& data) {
    return data.CanCreateFrom(CClipDataObject::kStaticPicture) != 0 || data.CanCreateFrom(CClipDataObject::kEmbedding) != 0 ||
           data.CanCreateFrom(CClipDataObject::kLink) != 0;
}

// The choice over attached data; the steps after the state checks.
int32_t Negotiate(const CClipDataObject& data, bool dropped, uint32_t state, int32_t sgmlMode, FormatTester& tester,
                  int32_t* pasteClass) {
    // Sets the class and yields the result 1 in one step, so a branch cannot report success
    // without a class. The pointer must not be null; NegotiatePasteFormat sees to that.
    const auto choose = [pasteClass](int32_t chosenClass) {
        *pasteClass = chosenClass;
        return 1;
    };
    const auto textStep = [&]() {
        if (tester.Test(plat::CF_UNICODETEXT, plat::TYMED_HGLOBAL) || tester.Test(plat::CF_TEXT, plat::TYMED_HGLOBAL)) {
            return choose(kPasteClassDocument);
        }
        return 0;
    };
    if (state == kStateClipboardOnly) return textStep();
    if (sgmlMode != 0) {
        // Mode 2 takes the document object when the marker accompanies it; other non-zero modes go
        // straight to text. The marker is probed without recording, so the description kept is the
        // document object's.
        if (sgmlMode == 2 && tester.TestAnyMedium(RegisteredFormat(kSgmlMarkerFormatName)) &&
            tester.Test(RegisteredFormat(kDocumentObjectFormatName), plat::TYMED_ISTORAGE)) {
            return choose(kPasteClassDocument);
        }
        return textStep();
    }
    for (const NativeFormat& native : kNativeFormats) {
        if (tester.Test(RegisteredFormat(native.name), plat::TYMED_ISTORAGE)) return choose(native.pasteClass);
    }
    if (!dropped) {
        if (tester.Test(RegisteredFormat(kRtfFormatName), plat::TYMED_HGLOBAL)) return choose(kPasteClassDocument);
        // Text goes before objects here: a clipboard with both text and an embeddable object is
        // pasted as text. textStep has set the class already.
        if (textStep() != 0) return 1;
        // The last recorded test is then the failed one for CF_TEXT, so for an object the class is
        // what tells the caller what to do, not the description.
        return CanCreateObject(data) ? choose(kPasteClassOleObject) : 0;
    }
    if (tester.Test(data.EmbeddedObjectFormat(), plat::TYMED_ISTORAGE) && DescribedClass(data) == kNativeDocumentClassId) {
        return choose(kPasteClassDocument);
    }
    // A drop prefers an object to RTF and text, the reverse of the clipboard's order. The word
    // processor's own documents are passed over here and fall through to their text formats.
    if (CanCreateObject(data) && !IsOwnDocument(data)) return choose(kPasteClassOleObject);
    for (const uint32_t format : {uint32_t{RegisteredFormat(kRtfFormatName)}, plat::CF_UNICODETEXT, plat::CF_TEXT, plat::CF_OEMTEXT}) {
        if (tester.Test(format, plat::TYMED_HGLOBAL)) return choose(kPasteClassDocument);
    }
    return 0;
}

}  // namespace

int32_t NegotiatePasteFormat(plat::IDataObject* dropped, const PasteDocumentState& state, plat::FormatEtc* chosen,
                             int32_t* pasteClass) {
    int32_t ignoredClass = kPasteClassNone;
    // A local stands in for a missing output, so the code below can write the class without
    // checking.
    if (pasteClass == nullptr) pasteClass = &ignoredClass;
    *pasteClass = kPasteClassNone;
    // Other state bits are dropped first, because the comparisons test the whole value: flags of
    // 0x20000010 become 0x20000000 and still count as locked.
    const uint32_t masked = state.stateFlags & kStateMask;
    if (masked == kStateNoPaste || masked == kStateLocked) return 0;
    if (masked == kStateClipboardOnly && dropped != nullptr) return 0;
    CClipDataObject data;
    if (dropped != nullptr) {
        data.Attach(dropped);
    } else if (plat::win::GetClipboardFormats().empty() || !data.AttachClipboard()) {
        return 0;
    }
    FormatTester tester(data);
    const int32_t result = Negotiate(data, dropped != nullptr, masked, state.sgmlMode, tester, pasteClass);
    // Written even when nothing was chosen, but left untouched by the early returns above.
    if (chosen != nullptr) *chosen = tester.Last();
    if (result == 0) *pasteClass = kPasteClassNone;
    return result;
}

bool ClipboardHoldsOwnDocument() {
    CClipDataObject data;
    return data.AttachClipboard() && IsOwnDocument(data);
}

int32_t ClipDataCheck() {
    if (plat::win::GetClipboardFormats().empty()) return 0;
    CClipDataObject data;
    if (!data.AttachClipboard()) return 0;
    FormatTester tester(data);
    const bool picture = data.CanCreateFrom(CClipDataObject::kStaticPicture) != 0;
    const bool embedding = data.CanCreateFrom(CClipDataObject::kEmbedding) != 0;
    const bool text = tester.TestAnyMedium(plat::CF_TEXT);
    const bool drawingDocument = tester.TestAnyMedium(RegisteredFormat(kDrawingDocumentFormatName));
    const bool drawing = tester.TestAnyMedium(RegisteredFormat(kDrawingFormatName));
    // Frames win over whatever else is offered, so this comes before the text, picture and drawing
    // tests.
    if (tester.Test(RegisteredFormat(kFrameObjectFormatName), plat::TYMED_ISTORAGE) ||
        tester.Test(RegisteredFormat(kEarlierFrameFormatName), plat::TYMED_ISTORAGE)) {
        return 4;
    }
    if (!text && embedding) return 4;
    // Without text, a picture needs both drawing formats to count as a drawing. With text, either
    // one is enough: a picture with only VLDrawing answers 4, and the same with CF_TEXT added
    // answers 3.
    if (!text && picture) return drawingDocument && drawing ? 3 : 4;
    if (drawingDocument || drawing) return 3;
    if (tester.Test(RegisteredFormat(kBlockObjectFormatName), plat::TYMED_ISTORAGE) ||
        tester.Test(RegisteredFormat(kEarlierBlockFormatName), plat::TYMED_ISTORAGE)) {
        return 2;
    }
    return 1;
}

}  // namespace vlk
