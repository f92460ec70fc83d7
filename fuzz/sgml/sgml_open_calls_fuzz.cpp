// Arbitrary calls of the SGML library's callback interface (ISGMLOpen) on a short laid-out
// body, as an outside library could make them. The input is a run of calls:
//   byte 0: the slot, modulo the slots below;
//   then 32-bit little-endian arguments (positions, counts, ids, flags) and one byte that picks
//   the text the call passes: units of any value, as many as the call's count asks, in a buffer
//   that holds them (the interface cannot check the library's buffers; it checks everything
//   it is told about the document).
// Whatever the calls, the body keeps its end unit, the length the interface reports is the
// body's, a read inside the text succeeds, and the caret stays within the body.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "control/automation/sgml/sgml_control.h"
#include "control/automation/sgml/sgml_document_site.h"
#include "control/automation/sgml/sgml_open.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/fileio/doc_file.h"
#include "control/textstore/text_store.h"
#include "fuzz/support/call_arguments.h"
#include "fuzz/support/edit_engine.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr char16_t kText[] = u"タグを\t挟む本文。\n<p>短い行</p>\n最後の行には少し長い文を置く。";
constexpr size_t kMaxCalls = 48;
// Counts beyond the buffers are folded into them; negative ones stay.
constexpr int32_t kBufferUnits = 512;

class FuzzDocument final : public ISgmlDocumentSite {
public:
    int16_t GetSgmlMode() const override { return mode; }
    void SetSgmlMode(int16_t value) override { mode = value; }
    plat::HRESULT QueryDocumentInterface(const plat::IID&, void** out) override {
        *out = nullptr;
        return plat::E_NOINTERFACE;
    }
    CDocFile* GetSgmlFileObject() override { return nullptr; }
    int16_t mode = 0;
};

int32_t Count(fuzz_support::Reader& in) {
    const int32_t n = in.Word();
    return n < 0 ? n : n % (kBufferUnits + 1);
}

struct Buffers {
    std::array<char16_t, kBufferUnits> text{};
    std::array<char16_t, kBufferUnits> out{};
    std::array<plat::SgmlCharRecord, kBufferUnits> records{};
    plat::SgmlCharRecord record{};
    plat::SgmlFontPair fonts{};
    std::array<char16_t, 64> name{};
    plat::SgmlFieldDesc field{};
    std::array<plat::SgmlParamDesc, 4> params{};
    std::array<uint16_t, 4> itemValues{};
    plat::SgmlPageStyleRecord page{};
    plat::SgmlParaAttrs paraAttrs{};
    // Every value count an attribute block key can hold.
    std::vector<uint16_t> values = std::vector<uint16_t>(0x10000);

    void Fill(fuzz_support::Reader& in) {
        const uint8_t seed = in.Byte();
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>((seed * 131u + i * 7u) & 0xFFFF);
        for (size_t i = 0; i < sizeof(record.bytes); ++i) record.bytes[i] = in.Byte();
        fonts.wideFont = static_cast<uint16_t>(in.Word());
        fonts.narrowFlagA = in.Word();
        const size_t n = in.Byte() % name.size();
        for (size_t i = 0; i < n; ++i) name[i] = static_cast<char16_t>(in.Byte() | 0x100);
        name[n] = 0;
        // Descriptors whose lengths the buffers they name can back, or that are bad.
        field.kind = static_cast<uint16_t>(in.Word());
        field.value = in.Word();
        field.flags = static_cast<uint16_t>(in.Word());
        field.dataLength = Count(in);
        field.data = (seed & 1) != 0 ? text.data() : nullptr;
        field.record = (seed & 2) != 0 ? &record : nullptr;
        for (plat::SgmlParamDesc& param : params) {
            param.key = static_cast<uint16_t>(in.Word());
            param.value = static_cast<uint16_t>(in.Word());
            param.itemRecord = (seed & 4) != 0 ? &record : nullptr;
            param.itemValues = (seed & 8) != 0 ? itemValues.data() : nullptr;
            param.textLength = Count(in);
            param.text = (seed & 16) != 0 ? text.data() : nullptr;
            param.textRecord = (seed & 32) != 0 ? &record : nullptr;
        }
        for (size_t i = 0; i < sizeof(page.bytes); i += 97) page.bytes[i] = in.Byte();
    }
};

int32_t Call(plat::ISGMLOpen& open, uint8_t slot, fuzz_support::Reader& in, Buffers& b) {
    const int32_t pos = in.Word();
    const int32_t n = Count(in);
    const int32_t flag = in.Word();
    int32_t count = 0;
    switch (slot % 50) {
        case 0:
            return open.GetChars(pos, n, b.out.data(), &count);
        case 1:
            return open.GetCharAttrs(pos, n, b.records.data(), &count);
        case 2:
            return open.GetCharsAndAttrs(pos, n, b.out.data(), b.records.data(), &count);
        case 3:
            return open.InsertAtCaret(n, b.text.data(), flag & 1, &count);
        case 4:
            return open.InsertAt(pos, n, b.text.data(), flag & 1);
        case 5:
            return open.InsertWithAttr(pos, n, b.text.data(), &b.record);
        case 6:
            return open.AppendChars(n, b.text.data());
        case 7:
            return open.AppendWithAttr(n, b.text.data(), &b.record);
        case 8:
            return open.DeleteChars(pos, n);
        case 9:
            return open.ResetCharAttrs(pos, n);
        case 10:
            return open.SetChars(pos, n, b.text.data());
        case 11:
            return open.SetCharFonts(pos, n, &b.record, &b.fonts, flag & 1);
        case 12:
            return open.SetCharsWithAttr(pos, n, b.text.data(), &b.record, flag & 1);
        case 13:
            return open.InsertTagPair(flag, b.text.data(), std::min(n, kBufferUnits / 2),
                                      (flag & 2) != 0 ? b.text.data() + kBufferUnits / 2 : nullptr,
                                      std::min(Count(in), kBufferUnits / 2));
        case 14:
            return open.InsertTextAtCaret(b.text.data(), n);
        case 15:
            return open.InsertPageStyleMark(pos, flag, &count);
        case 16:
            return open.DeletePageStyleMark(pos);
        case 17:
            return open.InsertPageStyleMarkByName(pos, b.name.data(), &count);
        case 18:
            return open.AppendPageStyleMarkByName(b.name.data(), &count);
        case 19:
            return open.RemovePageStyleMark(pos);
        case 20:
            open.SetCaretIndex(pos);
            return 0;
        case 21:
            open.Relayout(flag & 1);
            return 0;
        case 22:
            open.SetSGMLMode(static_cast<int16_t>(flag));
            return open.GetSGMLMode();
        case 23:
            return open.ResetAllCharAttrs();
        case 24:
            return open.GetCaretIndex();
        case 25: {
            uint16_t id = 0;
            return open.GetFontId(flag, b.name.data(), pos, n, &id);
        }
        case 26:
            return open.GoToText(static_cast<uint16_t>(flag));
        case 27: {
            int32_t end = 0;
            return open.GetGroupRange(pos, &count, &end);
        }
        case 28:
            return open.GetParaIndexInPage(pos);
        case 29:
            return open.RemoveAllPageStyleMarks();
        case 30:
            return open.StripParaAttrBlocks();
        case 31:
            return open.GetAttrBlockValues(pos, static_cast<uint16_t>(flag), b.values.data(), &count);
        case 32:
            return open.SetParaAttrValues(pos, static_cast<uint16_t>(flag), n, b.values.data(), &count);
        case 33:
            return open.DeleteAttrBlock(pos);
        case 34:
            return open.RemoveAttrBlockKey(pos, static_cast<uint16_t>(flag));
        case 35:
            return open.GetAttrBlockRecord(pos, &b.paraAttrs);
        case 36:
            return open.InsertFieldWithParams(pos, &b.field, flag & 3, b.params.data());
        case 37:
            return open.AppendFieldWithParams(&b.field, flag & 3, b.params.data());
        case 38:
            return open.InsertParamFirst(pos, &b.params[0]);
        case 39:
            return open.InsertParamLast(pos, &b.params[0]);
        case 40:
            return open.InsertParamAfter(pos, n, &b.params[0]);
        case 41:
            return open.InsertFieldItemAtCaret(&b.field);
        case 42:
            return open.SetParam(pos, flag, n, b.params[0].textLength, b.params[0].text, &b.record, 0, 0);
        case 43:
            return open.GetDefaultPageStyle(&b.page);
        case 44:
            return open.DefinePageStyle(&b.page, b.name.data(), 0, flag);
        case 45:
            return (flag & 1) != 0 ? open.DeletePageStyleById(pos) : open.DeletePageStyleByName(b.name.data());
        case 46:
            return open.RenamePageStyle(b.name.data(), b.name.data() + (flag & 7));
        case 47:
            return (flag & 1) != 0 ? open.ModifyPageStyleById(pos, &b.page)
                                   : open.ModifyPageStyleByName(b.name.data(), &b.page);
        case 48:
            return open.LoadTagList() + open.GetTagListEntry(pos);
        default:
            return open.GetTextLength();
    }
}

void CheckState(fuzz_support::EditEngine& engine, plat::ISGMLOpen& open) {
    const int32_t length = engine.TextLength();
    Check(open.GetTextLength() == length);
    std::array<char16_t, 1> last{};
    Check(open.GetChars(length, 1, last.data(), nullptr) == 0 && last[0] == CTextStore::kEndOfText);
    const int32_t caret = open.GetCaretIndex();
    Check(caret >= -1 && caret <= length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(kText);
    static FuzzDocument document;
    static CSGMLControl* const sgml = new CSGMLControl(&engine.Control(), &document);
    static CSGMLOpen* const open = [] {
        auto* made = new CSGMLOpen();
        made->SetOwner(sgml);
        return made;
    }();
    engine.SetText(kText);
    CEditPublic* root = GetEditRoot(engine.Control());
    Check(root != nullptr && root->ResetEditing() == 1);
    fuzz_support::Reader in(data, size);
    Buffers buffers;
    for (size_t call = 0; call < kMaxCalls && !in.Empty(); ++call) {
        const uint8_t slot = in.Byte();
        buffers.Fill(in);
        static_cast<void>(Call(*open, slot, in, buffers));
        CheckState(engine, *open);
    }
    return 0;
}
