// Arbitrary calls of the ruled-line cell object (IKeisenCell) of ranges over a table of three rows
// whose grid items and cell items the input damages, by DISPID through the range object's
// KeisenCell, on an engine with the table read from RTF and laid out. The input is a run of
// steps; the first byte of a step:
//   bits 0-1 the step: 0 a range, 1 a call of the cell object, 2 a damage, 3 every row's grid
//   item cut short;
//   a range: bit 2 a box range, then two bytes: for a range of characters the start and end
//   positions (each byte times the text's length / 255), for a box range its corner lines and
//   items (modulo the lines, item byte modulo 8);
//   a call: one byte DISPID (modulo the cell object's 10 members, from 1), then the call
//   (support/decoded_call.h);
//   a damage: one byte row (modulo 3), one byte kind: even, the row's grid item replaced by
//   (kind / 2) % 48 units read two bytes each; odd, one unit of the row's text overwritten (at a
//   byte offset modulo the row's length, the unit two bytes).
// Nothing may crash or hang; while no row's grid item can be read no call may change the text.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "control/automation/document/range_object.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/editing/text_pos.h"
#include "control/records/line_grid_item.h"
#include "control/rtf/rtf_import.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_attr_record.h"
#include "fuzz/support/decoded_call.h"
#include "fuzz/support/edit_engine.h"
#include "platform/storage/ole_moniker.h"
#include "platform/storage/storage.h"

namespace {

using namespace vlk;
using fuzz_support::Check;

constexpr size_t kMaxSteps = 48;
constexpr int32_t kCellMembers = 10;
constexpr int32_t kRows = 3;

constexpr std::string_view kTableRtf =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 IPAMincho;}}\r\n"
    "\\pard before\\par\r\n"
    "\\trowd\\trleft0\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx2000"
    "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx4000\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx6000"
    "\\pard\\intbl a\\cell  b \\cell c\\cell\\row\r\n"
    "\\pard\\intbl 1\\cell 2\\cell 3\\cell\\row\r\n"
    "\\pard\\intbl {\\b x}\\cell\\cell z\\cell\\row\r\n"
    "\\pard after\\par\r\n}";

// The body as the table left it: its units and records.
struct BodyImage {
    std::u16string units;
    std::vector<CTextAttrRecord> records;
    bool operator==(const BodyImage&) const = default;
};

BodyImage ReadBody(CTextStore& body) {
    BodyImage image;
    const int32_t count = body.GetCount();
    image.units.resize(static_cast<size_t>(count));
    image.records.resize(static_cast<size_t>(count));
    Check(body.GetChars(0, count, image.units.data()) == count);
    Check(body.GetCharAttrs(0, count, image.records.data()) == count);
    return image;
}

BodyImage ReadTable(fuzz_support::EditEngine& engine) {
    engine.SetText(u"");
    plat::ComPtr<plat::IStream> stream;
    Check(plat::Succeeded(plat::CreateMemoryStream(stream.Out())));
    uint32_t written = 0;
    Check(plat::Succeeded(stream->Write(kTableRtf.data(), static_cast<uint32_t>(kTableRtf.size()), &written)));
    Check(plat::Succeeded(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    CDocumentModel* model = GetDocumentModel(engine.Control());
    Check(ImportRtf(stream.Get(), engine.Body(), *model->GetFontTable()) == kRtfImported);
    return ReadBody(engine.Body());
}

// The body back to the table, laid out, with no ranges and the caret at the start.
void Restore(fuzz_support::EditEngine& engine, const BodyImage& table) {
    CEditPublic& root = engine.Edit();
    root.GetCaret().DropCurrentRange();
    root.GetRanges().ReleaseAll();
    CTextStore& body = engine.Body();
    const int32_t length = engine.TextLength();
    if (length > 0) Check(body.DeleteChars(0, length) == length);
    const auto count = static_cast<int32_t>(table.units.size()) - 1;  // the end unit stays
    Check(body.InsertCharsWithAttrs(0, count, table.units.data(), table.records.data()) == count);
    Check(engine.Layout().ResetLayout(0) == 1 && engine.Layout().LayoutAll() == 1);
    Check(root.ResetEditing() == 1);
}

// The start of every table row: the attribute blocks that hold a grid item.
std::vector<int32_t> RowStarts(CTextStore& body) {
    std::vector<int32_t> rows;
    for (int32_t pos = 0; pos + 1 < body.GetCount(); ++pos) {
        if (body.GetChar(pos) != 0x1C || body.GetChar(pos + 1) != 16) continue;
        CAttrBlock block(&body);
        int32_t valuePos = 0;
        int32_t count = 0;
        if (block.Attach(pos) == 1 && block.FindKeyPos(kLineGridItemKey, valuePos, count) == 1) rows.push_back(pos);
    }
    return rows;
}

// Whether no row's grid item can be read (a row whose grid item is gone is no row any more).
bool EveryGridItemDamaged(CTextStore& body) {
    for (const int32_t row : RowStarts(body)) {
        std::vector<LineGridEntry> entries;
        if (ReadLineGridItem(body, row, -1, entries)) return false;
    }
    return true;
}

void CutGridItem(CTextStore& body, int32_t rowStart, const std::vector<char16_t>& units) {
    CAttrBlock block(&body);
    int32_t delta = 0;
    if (block.Attach(rowStart) == 1) {
        static_cast<void>(block.SetValue(kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), delta));
    }
}

void Damage(CTextStore& body, const std::vector<int32_t>& rows, fuzz_support::Reader& in) {
    if (rows.empty()) return;
    const int32_t row = in.Byte() % static_cast<int32_t>(rows.size());
    const uint8_t kind = in.Byte();
    if ((kind & 1) == 0) {
        std::vector<char16_t> units(static_cast<size_t>((kind / 2) % 48));
        for (char16_t& unit : units) unit = static_cast<char16_t>(in.Byte() | (in.Byte() << 8));
        CutGridItem(body, rows[static_cast<size_t>(row)], units);
        return;
    }
    const int32_t start = rows[static_cast<size_t>(row)];
    const int32_t end = row + 1 < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(row) + 1] : body.GetCount() - 1;
    const int32_t at = start + in.Byte() % std::max(end - start, 1);
    const char16_t unit = static_cast<char16_t>(in.Byte() | (in.Byte() << 8));
    if (at < body.GetCount() - 1) static_cast<void>(body.SetChars(at, 1, &unit));
}

// A listed range from the input; null when the positions make none.
const CRangeUnit* MakeRange(fuzz_support::EditEngine& engine, uint8_t shape, fuzz_support::Reader& in) {
    CEditRange& list = engine.Edit().GetRanges();
    const uint8_t a = in.Byte();
    const uint8_t b = in.Byte();
    if ((shape & 4) == 0) {
        const int32_t length = engine.TextLength();
        const int32_t start = a * length / 255;
        const int32_t end = b * length / 255;
        if (list.AddSpan(CTextPos::kBodyText, std::min(start, end), std::max(start, end), CRangeUnit::kTypeCharacters) != 1) {
            return nullptr;
        }
        return list.GetItem(list.GetCount() - 1);
    }
    std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(engine.Edit());
    if (unit == nullptr) return nullptr;
    CTextPos anchor;
    anchor.Line = a % 8;
    anchor.Item = a / 32;
    CTextPos extent;
    extent.Line = b % 8;
    extent.Item = b / 32;
    unit->Begin(CRangeUnit::kTypeRectangle, anchor, extent);
    if (unit->Finish(false) != 1) return nullptr;
    const CRangeUnit* listed = unit.get();
    return list.Append(std::move(unit)) ? listed : nullptr;
}

// The cell object of a range, by name through its range object.
plat::ComPtr<kelto::CDispatchPart> CellObject(fuzz_support::EditEngine& engine, const CRangeUnit& range) {
    plat::ComPtr<kelto::CDispatchPart> rangeObject(CRangeObject::FaceOf(engine.Control(), range));
    if (!rangeObject) return nullptr;
    kelto::CMacroArgs none(0);
    kelto::CMacroValue value;
    rangeObject->InvokeByDispid(rangeObject->GetDispidOfName(u"KeisenCell"), u"KeisenCell",
                                kelto::invoke_flag::kPropertyGet, none, value);
    return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(value.GetObject()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::EditEngine engine(u"");
    static const BodyImage table = ReadTable(engine);
    Restore(engine, table);
    CTextStore& body = engine.Body();
    const std::vector<int32_t> rows = RowStarts(body);
    Check(static_cast<int32_t>(rows.size()) == kRows);
    std::vector<plat::ComPtr<kelto::CDispatchPart>> cells;
    fuzz_support::Reader in(data, size);
    for (size_t step = 0; step < kMaxSteps && !in.Empty(); ++step) {
        const uint8_t shape = in.Byte();
        switch (shape & 3) {
            case 0:
                if (const CRangeUnit* range = MakeRange(engine, shape, in)) {
                    if (auto cell = CellObject(engine, *range)) cells.push_back(std::move(cell));
                }
                break;
            case 1: {
                const int32_t dispid = 1 + in.Byte() % kCellMembers;
                if (cells.empty()) break;
                const bool refused = EveryGridItemDamaged(body);
                const BodyImage before = refused ? ReadBody(body) : BodyImage{};
                kelto::CMacroValue result;
                static_cast<void>(fuzz_support::InvokeDecodedCall(*cells[(shape >> 2) % cells.size()], dispid, in, result));
                if (refused) Check(ReadBody(body) == before);
                break;
            }
            case 2: Damage(body, RowStarts(body), in); break;
            default:
                for (const int32_t row : RowStarts(body)) CutGridItem(body, row, std::vector<char16_t>(5, u'\x1'));
                break;
        }
    }
    return 0;
}
