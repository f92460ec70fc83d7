/*
 * Answers macro questions about paper kinds by searching the edition's paper table, and converts
 * between its fixed-size records and macro arrays. A paper array holds papers numbered from 1,
 * each an array keyed by field name. RecordOfPaper turns one into a record, ReadPaperTable
 * searches with that record, and StorePaper writes a record back field by field. PaperFields
 * drives both directions, so a field's key, kind and size are taken from one place. The manuscript
 * test does not read the table but asks the paper informations object.
 */
#include "library/startup/paper_information.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/value_convert.h"
#include "common/runtime/value_kinds.h"
#include "library/frame/host_edition.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/local_path_of_name.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/folder_paths.h"
#include "library/startup/paper_table.h"
#include "library/startup/required_calls.h"
#include "library/startup/service_objects.h"
#include "platform/text/code_page_932.h"
#include "platform/util/file_io.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

std::string_view TableName() {
    return StoredHostEdition() == host_edition::kHome ? "KHOMPINF" : "KSCLPINF";
}

// The table's bytes; none when the file cannot be had (its path has no code page 932 form, it
// is missing, unreadable or larger than a table can be).
std::optional<std::vector<uint8_t>> ReadTableBytes() {
    const std::u16string path = PaperTablePath();
    // The conversion serves only as a test and its result is dropped; the file is opened through
    // the local path found below.
    if (!plat::Utf16ToCp932(path)) return std::nullopt;
    const std::optional<std::string> local = LocalPathOfName(path);
    if (!local) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (plat::ReadWholeFile(*local, kMaxPaperTableBytes, false, bytes) != 0) return std::nullopt;
    return bytes;
}

// Searches the edition's table; a table that cannot be read leaves the record as it is.
void ReadPaperTable(PaperSearch search, PaperRecord& record, const std::function<void(const PaperRecord&)>& visitMatch) {
    // An unreadable table raises nothing, so callers go on with the record they passed in and
    // visitMatch is not called.
    const std::optional<std::vector<uint8_t>> bytes = ReadTableBytes();
    if (bytes) SearchPaperTable(*bytes, TableName(), search, record, visitMatch);
}

// The keys of the record's fields in the paper array, in field order.
const std::vector<MacroArray::Key>& FieldKeys() {
    // Built once and indexed like PaperFields(), so FieldKeys()[i] belongs to field i; sorting
    // this list would break RecordOfPaper.
    static const std::vector<MacroArray::Key> keys = [] {
        std::vector<MacroArray::Key> list;
        for (const PaperField& field : PaperFields()) list.emplace_back(std::u16string(field.key));
        return list;
    }();
    return keys;
}

// The record's fields in the order of their keys, so that a new paper's keys are appended.
const std::vector<size_t>& FieldsInKeyOrder() {
    // Holds indexes into PaperFields(), not fields: keys "B", "C", "A" in field order give 2, 0,
    // 1.
    static const std::vector<size_t> order = [] {
        std::vector<size_t> list(PaperFields().size());
        for (size_t i = 0; i < list.size(); ++i) list[i] = i;
        const auto key = [](size_t i) { return std::u16string_view(PaperFields()[i].key); };
        std::sort(list.begin(), list.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
        return list;
    }();
    return order;
}

// Paper n of a paper array, created as an array (with room for every field) when absent or
// empty.
MacroArray& PaperAt(MacroArray& papers, int32_t n) {
    CMacroValue& paper = papers.Slot(MacroArray::Key{n});
    if (kelto::IsEmptyValue(paper)) {
        paper.MakeArray();
        paper.GetArray()->Reserve(static_cast<uint32_t>(PaperFields().size()), 0);
    }
    // An element that is neither empty nor an array is refused, not overwritten.
    if (paper.GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    return *paper.GetArray();
}

// The record starts zeroed, and a field that is absent or empty in the array stays that way; a
// null paper gives the zeroed record.
PaperRecord RecordOfPaper(const MacroArray* paper) {
    PaperRecord record{};
    if (!paper) return record;
    const std::span<const PaperField> fields = PaperFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const PaperField& field = fields[i];
        const CMacroValue* element = paper->Find(FieldKeys()[i]);
        if (!element || kelto::IsEmptyValue(kelto::Dereferenced(*element))) continue;
        const CMacroValue& value = kelto::Dereferenced(*element);
        switch (field.kind) {
            case PaperFieldKind::kType:
                // The type is cut to 16 bits, so 65537 becomes 1.
                SetPaperType(record, static_cast<int16_t>(kelto::runtime::ConvertToLong(value)));
                break;
            case PaperFieldKind::kText:
                // One byte of the field is held back from the text: a field of 32 bytes would take
                // at most 31. Characters without a code page 932 form do not stop the conversion.
                SetPaperText(record, field, plat::Utf16ToCp932Lossy(TextOf(value), field.size - 1u));
                break;
            case PaperFieldKind::kMeasure:
                SetPaperMeasure(record, field, kelto::runtime::ConvertToDouble(value));
                break;
        }
    }
    return record;
}

// A text field's UTF-16, converted in place (a text is never longer than its record).
void StorePaperText(CMacroValue& slot, const PaperRecord& record, const PaperField& field) {
    std::array<char16_t, kPaperRecordSize> units;
    // One unit for each byte of the record is enough, since no code page 932 character needs more
    // UTF-16 units than it has bytes. A conversion without a result stores an empty text.
    const std::optional<size_t> length = plat::Cp932ToUtf16(PaperTextOf(record, field), units, plat::Cp932Invalid::kReplace);
    SetTextValue(slot, std::u16string_view(units.data(), length.value_or(0)));
}

void StorePaper(MacroArray& paper, const PaperRecord& record) {
    for (const size_t i : FieldsInKeyOrder()) {
        const PaperField& field = PaperFields()[i];
        CMacroValue& slot = paper.SlotOfLastingKey(field.key);
        slot.Clear();
        switch (field.kind) {
            case PaperFieldKind::kType:
                slot.SetLong(PaperTypeOf(record));
                break;
            case PaperFieldKind::kText:
                StorePaperText(slot, record, field);
                break;
            case PaperFieldKind::kMeasure:
                slot.SetDouble(PaperMeasureOf(record, field));
                break;
        }
    }
}

}  // namespace

std::u16string PaperTablePath() {
    if (StoredHostEdition() == host_edition::kHome) return SearchFolderPath(u"KELTOHWIN1") + u"KHOMPINF.TBL";
    return SearchFolderPath(u"KELTOSCLWIN1") + u"KSCLPINF.TBL";
}

// Paper 1 of the given array is both question and answer: its fields fill the record, the exact
// search may complete it, and all fields are then written back. Without a match or a readable
// table, paper 1 still comes back with every field present, those it lacked as zero or empty text.
// Other papers in the array are not touched here, and an empty argument starts a new array.
void LoadPaperInfoProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    CMacroValue papers;
    papers.Copy(kelto::Dereferenced(*args.GetItem(0)));
    if (kelto::IsEmptyValue(papers)) papers.MakeArray();
    if (papers.GetType() != kelto::macro_type::kArray) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    MacroArray& paper = PaperAt(*papers.GetArray(), 1);
    PaperRecord record = RecordOfPaper(&paper);
    ReadPaperTable(PaperSearch::kExact, record, [](const PaperRecord&) {});
    StorePaper(paper, record);
    result.Clear();
    kelto::runtime::MoveValue(result, papers);
}

void LoadIdPaperInfoProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const int32_t type = kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(0)));
    CMacroValue papers;
    papers.MakeArray();
    MacroArray& list = *papers.GetArray();
    // Paper 1 gets its TYPE before the search, so the answer names the type asked for even when
    // nothing matches.
    PaperAt(list, 1).Slot(MacroArray::Key{std::u16string(u"TYPE")}).SetLong(type);
    PaperRecord record{};
    SetPaperType(record, static_cast<int16_t>(type));
    int32_t next = 1;
    // Numbering starts at 1, so the first match fills the paper prepared above: three matches give
    // papers 1 to 3, none leaves paper 1 with TYPE alone.
    ReadPaperTable(PaperSearch::kByType, record, [&](const PaperRecord& match) { StorePaper(PaperAt(list, next++), match); });
    result.Clear();
    kelto::runtime::MoveValue(result, papers);
}

// Looks the paper up by name and compares its TYPE, answering 1 or 0. An answer that is no object
// does not count as 0 but goes to RequireObject.
void IsManuscriptProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string name = TextOf(*args.GetItem(0));
    CMacroValue answer;
    CallDefaultMember(GetPaperInformationsObject(), answer, CMacroArgSpec().SetWide(name.c_str()));
    const int32_t type = RequireLongProperty(*RequireObject(answer), u"TYPE");
    result.SetLong(type == kManuscriptPaperType ? 1 : 0);
}

}  // namespace klib
