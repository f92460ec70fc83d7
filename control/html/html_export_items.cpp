// The in-text items of the HTML export's run walk: fields rewritten in the text (ruby, tabs with
// leaders, hyperlinks, fields that only show their result) and items that become solids (line
// rules, notes, embedded objects and their maps, named positions, kept elements).

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/link_records.h"
#include "control/html/html_export_objects.h"
#include "control/html/html_export_run_walk.h"
#include "control/html/html_map_converter.h"
#include "control/html/html_object_table.h"
#include "control/html/html_placeholder.h"
#include "control/links/note_table.h"
#include "control/rtf/conv_attr_resolver.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"
#include "platform/modules/html/html_map_datum.h"
#include "platform/modules/html/html_tag_data.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

namespace html = plat::html;

constexpr uint16_t kRunsRubyKind = 5;
constexpr uint16_t kRunsTabKind = 9;
constexpr uint16_t kRunsSpaceKind = 21;
constexpr uint16_t kRunsNoteKind = 25;
constexpr uint16_t kRunsFrameAnchorKind = 48;
constexpr uint16_t kRunsSecondTextKind = 71;
constexpr uint16_t kRunsHyperlinkKind = 72;
constexpr uint16_t kRunsKeptHeadKind = 74;
constexpr uint16_t kRunsKeptBodyKind = 75;
constexpr uint16_t kRunsScriptKind = 77;
// This and the next constant are kinds in the placeholder's own data, not field kinds like the
// ones above.
constexpr int32_t kRunsEmbeddedObjectKind = 1;
constexpr int32_t kRunsNamedPositionKind = 13;
constexpr uint16_t kRunsRubyTextKey = 1;
constexpr uint16_t kRunsLinkUrlKey = 1;
constexpr uint16_t kRunsLinkTargetKey = 2;
// A note's text goes out with at most this many units.
constexpr size_t kRunsMaxNoteUnits = 511;
// The leader's colour and shape in the data of a tab field.
constexpr int32_t kRunsTabDataUnits = 5;
// Tab data is used only at 5 to 16 units; with another length the leader is chosen from 0, 0 and
// the colour stays that of the text.
constexpr int32_t kRunsMaxTabData = 16;

// The word is the address of the string's units, so the string must stay alive and unchanged at
// least until the call that takes the word has returned.
plat::ModuleWord RunsText(const std::u16string& text) { return reinterpret_cast<plat::ModuleWord>(text.c_str()); }
const char16_t* RunsTextOrNull(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

std::u16string RunsNoteTextForPage(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size() && out.size() < kRunsMaxNoteUnits; ++i) {
        // Of a CR LF pair only the LF goes out: a, CR, LF, b gives a, LF, b. A CR on its own
        // stays. The limit counts the units written, so a dropped CR does not use it up.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

// A target that cannot be normalised goes out as it stands.
std::u16string RunsLinkForPage(const std::u16string& url) { return NormalizeLinkTarget(url).value_or(url); }

}  // namespace

// Makes the item at pos into a place where a solid can stand. Outside a cell the item stays and
// its whole length is marked; in a cell it is replaced by the single unit cellUnit with a blank
// record. The caller must go on at pos + taken: an item of 12 units takes 12 outside a cell and 1
// inside.
bool CHtmlRunWalk::SolidInPlace(int32_t pos, int32_t length, char16_t cellUnit, int32_t& taken) {
    if (!cell_) {
        taken = length;
        return MarkNonChar(pos, length);
    }
    taken = 1;
    return Remove(pos, length) && Insert(pos, std::u16string_view(&cellUnit, 1), CTextAttrRecord::Blank()) &&
           MarkNonChar(pos, 1);
}

// Handles the item at pos and leaves in step where the walk goes on. A step.next equal to pos
// means that the text now standing there has still to be walked, as after a removal or when a
// field has given way to its result; a larger value goes past the item.
bool CHtmlRunWalk::Item(int32_t pos, ItemStep& step) {
    step.nonText = true;
    const char16_t unit = text_.GetChar(pos);
    // An item that starts in the paragraph is never cut: the paragraph reaches to its end.
    const auto whole = [this, pos](int32_t length) { end_ = std::max(end_, pos + length - 1); };
    if (unit == item_unit::kItemStart && text_.GetChar(pos + 1) == item_type::kField) {
        const uint16_t kind = fields_.GetFieldKind(pos);
        const int32_t end = fields_.SkipFieldAndParams(pos);
        // A field that cannot be read falls through to the last lines, which mark a single unit,
        // so the walk still moves forward.
        if (kind != 0xFFFF && end > pos) {
            // end_ is inclusive: a field of 5 units at 10 moves it to 14, unless it already lies
            // further on.
            whole(end - pos);
            return Field(pos, kind, end - pos, step);
        }
    } else {
        int32_t length = -1;
        if (unit == item_unit::kEndMarkStart) {
            const int32_t after = fields_.StepOverEndMark(pos);
            length = after > pos ? after - pos : -1;
        } else {
            length = fields_.GetItemLength(pos);
        }
        if (length > 0) whole(length);
        if (length > 0 && text_.GetChar(pos + 1) == item_type::kCode32 && unit == item_unit::kItemStart) {
            // After the removal the following text has moved up to pos, so the walk looks at the
            // same place again.
            step.next = pos;
            return Remove(pos, length);
        }
        if (length > 0) {
            // Attribute blocks, cell items, loose parameter frames and end marks show nothing.
            step.next = pos + length;
            return MarkNonChar(pos, length);
        }
    }
    // A unit that opens no item that can be read stands for nothing on the page.
    step.next = pos + 1;
    return MarkNonChar(pos, 1);
}

bool CHtmlRunWalk::Field(int32_t pos, int32_t kind, int32_t length, ItemStep& step) {
    switch (kind) {
        case kRunsRubyKind: return Ruby(pos, step);
        case kRunsTabKind:
        case kRunsSpaceKind: return LineField(pos, kind, length, step);
        case kRunsFrameAnchorKind:
            step.next = pos + length;
            return MarkNonChar(pos, length);
        case kRunsNoteKind: return Note(pos, length, step);
        case kRunsHyperlinkKind: return Hyperlink(pos, step);
        case kHtmlPlaceholderKind: return Placeholder(pos, length, step);
        case kRunsKeptHeadKind:
        case kRunsKeptBodyKind:
        case kRunsScriptKind: return KeptElement(pos, kind, length, step);
        default: break;
    }
    // Any other field shows its result text, which the walk then goes through.
    step.nonText = false;
    step.next = pos;
    return StripField(pos) >= 0;
}

// Takes the field's header and hidden parameters out of the text and leaves the content of the
// shown ones as plain text from pos on. Returns the number of units kept, or -1. The spans are all
// gathered before the first removal, so a parameter that cannot be read fails with the text
// unchanged; a removal that fails can leave the field half stripped.
int32_t CHtmlRunWalk::StripField(int32_t pos) {
    const int32_t itemEnd = fields_.SkipFieldHeader(pos);
    const int32_t codeEnd = fields_.SkipFieldAndParams(pos);
    if (itemEnd <= pos || codeEnd < itemEnd) return -1;
    const bool secondTextOnly = fields_.GetFieldKind(pos) == kRunsSecondTextKind;
    struct Span {
        int32_t pos, length;
    };
    std::vector<Span> spans{{pos, itemEnd - pos}};
    int32_t kept = 0;
    for (int32_t p = itemEnd, index = 0; p < codeEnd; ++index) {
        const int32_t length = fields_.GetParamLength(p);
        uint16_t flags = 0;
        if (length < kParamFrameLength || fields_.GetParamFlags(p, flags) == 0) return -1;
        // A field of kind 71 shows its second parameter whatever the flags say; other fields go by
        // the visible flag of each parameter.
        const bool shown = secondTextOnly ? index == 1 : (flags & CTextFieldAccess::kVisibleParam) != 0;
        if (shown) {
            spans.push_back({p, kParamItemLength});
            spans.push_back({p + length - kEndMarkLength, kEndMarkLength});
            // Only content counts, without the parameter's frame. Two shown parameters with 3 and
            // 4 units of content give 7, which then stand at pos to pos + 6.
            kept += length - kParamFrameLength;
        } else {
            spans.push_back({p, length});
        }
        p += length;
    }
    // From the back, so that the spans still to go keep their places.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        if (!Remove(span->pos, span->length)) return -1;
    }
    return kept;
}

bool CHtmlRunWalk::Ruby(int32_t pos, ItemStep& step) {
    step.nonText = false;
    step.next = pos;
    // The reading follows its base in parentheses: shown, between "(" and ")".
    const int32_t reading = fields_.FindParam(pos, kRunsRubyTextKey);
    if (reading > pos) {
        const int32_t length = fields_.GetParamLength(reading);
        uint16_t flags = 0;
        if (length < kParamFrameLength || fields_.GetParamFlags(reading, flags) == 0) return false;
        // The parentheses take the look of the reading's first character, or a blank record when
        // the reading is empty.
        CTextAttrRecord look = CTextAttrRecord::Blank();
        if (length > kParamFrameLength) static_cast<void>(text_.GetCharAttr(reading + kParamItemLength, look));
        // StripField decides by this flag what to keep, so it has to be in the text before
        // StripField runs; otherwise a hidden reading would go out with the frame.
        const char16_t shown = flags | CTextFieldAccess::kVisibleParam;
        sliceCount_ = 0;
        // The closing parenthesis goes in first. It stands behind the place of the opening one, so
        // that place is still right for the second insertion.
        if (text_.SetChars(reading + kParamFlagsUnit, 1, &shown) != 1 ||
            !Insert(reading + length - kEndMarkLength, u")", look) || !Insert(reading + kParamItemLength, u"(", look)) {
            return false;
        }
    }
    return StripField(pos) >= 0;
}

bool CHtmlRunWalk::LineField(int32_t pos, int32_t kind, int32_t length, ItemStep& step) {
    step.next = pos + length;
    // A rule is tried only while onlyNonText_ holds. When none comes of it, a tab goes on to
    // Leader and the other kind shows nothing.
    if (onlyNonText_) {
        const int32_t reference = context_.TextWidth > 0 ? context_.TextWidth : context_.Resolver.TextWidth();
        // A cell's range is a copy: the rest of the field's paragraph is read in the source.
        CTextFieldAccess source(&context_.Text, nullptr);
        CTextFieldAccess& fields = cell_ ? source : fields_;
        // Leads from a place in the cell's copy back to the source: with sourceStart_ 100 and
        // removed_ 3, pos 5 is read at 108.
        const int32_t at = cell_ ? sourceStart_ + pos + removed_ : pos;
        if (const auto rule = context_.Resolver.LineFieldRule(fields, at, reference, kind == kRunsSpaceKind)) {
            int32_t taken = 0;
            if (!SolidInPlace(pos, length, u'1', taken) ||
                !AddSolid(pos, html::kSolidRule, {rule->Alignment, rule->Width, 2, rule->Size, 1, rule->Colour, 0})) {
                return false;
            }
            rule_ = true;
            step.next = pos + taken;
            return true;
        }
    }
    if (kind == kRunsTabKind) return Leader(pos, length, step);
    return MarkNonChar(pos, length);
}

// Replaces the tab with a row of its leader's characters, which the walk then reads from pos as
// ordinary text.
bool CHtmlRunWalk::Leader(int32_t pos, int32_t length, ItemStep& step) {
    step.nonText = false;
    step.next = pos;
    const int32_t reference = context_.TextWidth > 0 ? context_.TextWidth : context_.Resolver.TextWidth();
    const auto width = context_.Resolver.LineFieldLength(fields_, pos, reference);
    std::array<char16_t, kRunsMaxTabData> data{};
    const int32_t dataLength = fields_.GetFieldDataLength(pos);
    const bool hasData = dataLength >= kRunsTabDataUnits && dataLength <= kRunsMaxTabData &&
                         fields_.ReadFieldData(pos, data.data(), kRunsMaxTabData) == dataLength;
    const HtmlLeader leader = LeaderCharsOf(hasData ? data[0] : 0, hasData ? data[1] : 0);
    // At least one unit stands for the tab, also when no width can be told. A length of 20
    // characters with a leader of width 2 gives 10 units.
    const int32_t count = std::max(width ? width->Characters / leader.Width : 0, 1);
    // The leader takes the look of the tab's own text, in the leader's colour.
    CTextAttrRecord look = CTextAttrRecord::Blank();
    const int32_t shown = fields_.FindParam(pos, 0);
    // Read before the removal below, which takes the tab's text and its look away. Without a
    // parameter 0 the record at pos itself serves.
    static_cast<void>(text_.GetCharAttr(shown > pos ? shown + kParamItemLength : pos, look));
    if (hasData) {
        look.CharColor = plat::JoinHalves(data[3], data[4]);
        look.Flags |= CTextAttrRecord::kNotBlank;
    }
    std::u16string units;
    units.reserve(static_cast<size_t>(count));
    // The pattern starts over when it is used up: two units A and B with a count of 5 give ABABA.
    for (int32_t i = 0; i < count; ++i) units.push_back(leader.Units[static_cast<size_t>(i) % leader.Units.size()]);
    return Remove(pos, length) && Insert(pos, units, look);
}

bool CHtmlRunWalk::Note(int32_t pos, int32_t length, ItemStep& step) {
    step.next = pos + length;
    std::u16string text;
    char16_t id = 0;
    ITextDocument* document = HtmlExportDocument(context_.Session);
    CNoteTable* notes = document != nullptr ? document->GetNoteTable(0) : nullptr;
    // A note that is not found still gets its solid, with an empty text and not a null one.
    if (notes != nullptr && fields_.GetFieldLinkData(pos, kRunsNoteKind, &id) != 0) {
        if (const vlk::Note* note = notes->Find(id)) text = RunsNoteTextForPage(note->text);
    }
    return AddSolid(pos, html::kSolidNote, {RunsText(text)}) && MarkNonChar(pos, length);
}

bool CHtmlRunWalk::Hyperlink(int32_t pos, ItemStep& step) {
    step.nonText = false;
    step.next = pos;
    // The address and the target are parameters of the field, so both are read before StripField
    // takes them out.
    const std::u16string url = RunsLinkForPage(fields_.ReadParamText(pos, kRunsLinkUrlKey).value_or(u""));
    const std::u16string target = fields_.ReadParamText(pos, kRunsLinkTargetKey).value_or(u"");
    const int32_t shown = StripField(pos);
    if (shown < 0) return false;
    // The range is inclusive: 4 shown units at 10 run from 10 to 13. With nothing shown there is
    // nothing to link, which is no failure.
    return shown == 0 ||
           rtlib::HteSetHyperLink(context_.Model, At(pos), At(pos + shown - 1), url.c_str(), RunsTextOrNull(target)) != 0;
}

bool CHtmlRunWalk::Placeholder(int32_t pos, int32_t length, ItemStep& step) {
    step.next = pos + length;
    step.character = true;
    HtmlPlaceholderData data;
    // The lookups that fail further down end in the same way: the item is marked as no characters,
    // true is returned and the export goes on.
    if (!ReadPlaceholderItem(text_, pos, data)) return MarkNonChar(pos, length);
    if (data.kind == kRunsEmbeddedObjectKind) {
        std::array<HtmlObjectWord, 1> frame{};
        CHtmlObjectTable* objects = context_.Session.objects;
        if (objects == nullptr || !objects->Get(data.kind, data.key, frame)) return MarkNonChar(pos, length);
        return EmbeddedObject(pos, length, static_cast<int32_t>(frame[0]));
    }
    if (data.kind == kRunsNamedPositionKind) {
        std::array<HtmlObjectWord, 1> id{};
        ITextDocument* document = HtmlExportDocument(context_.Session);
        CTextPositionTable* positions = document != nullptr ? document->GetPositionTable(0) : nullptr;
        const CWString* name = nullptr;
        if (context_.Session.objects != nullptr && context_.Session.objects->Get(data.kind, data.key, id) &&
            positions != nullptr) {
            name = positions->GetMarkName(static_cast<uint16_t>(id[0]));
        }
        if (name == nullptr) return MarkNonChar(pos, length);
        // A copy of the name that lasts until AddSolid, which gets its address, has returned.
        const std::u16string text(name->View());
        return MarkNonChar(pos, length) && AddSolid(pos, html::kSolidAnchor, {0, RunsText(text), 0, 0});
    }
    // Tables and footnote blocks stay for the writer.
    return true;
}

bool CHtmlRunWalk::EmbeddedObject(int32_t pos, int32_t length, int32_t frame) {
    std::optional<HtmlObjectSolid> solid = ObjectSolid(context_.Session, frame);
    // An object that gives no solid is left out of the page.
    if (!solid) return MarkNonChar(pos, length);
    const int32_t type = solid->Type;
    // From here on this method has to free the record, so no return may come before the
    // HteFreeTagData below. That is why failures are gathered in ok.
    const plat::ModuleWord record = solid->TakeRecord();
    bool ok = rtlib::HteAddSolid(context_.Model, At(pos), type, record) != 0 && MarkNonChar(pos, length);
    // Only an alignment of 0 or more makes the solid independent; a negative one skips the call.
    if (ok && solid->BlockAlignment >= 0) {
        ok = rtlib::HteIndependentSolid(context_.Model, At(pos), type, solid->BlockAlignment) != 0;
    }
    static_cast<void>(rtlib::HteFreeTagData(type, record, 1));
    if (!ok) return false;
    // A target alone is enough to set a link. The string that RunsLinkForPage returns lives until
    // the whole call is done, so its address may be passed directly.
    if ((!solid->Url.empty() || !solid->Target.empty()) &&
        rtlib::HteSetHyperLink(context_.Model, At(pos), At(pos + length - 1), RunsLinkForPage(solid->Url).c_str(),
                               RunsTextOrNull(solid->Target)) == 0) {
        return false;
    }
    return type != html::kSolidPicture || ClickableMap(pos, frame);
}

// A missing document, table or map gives true, as does a map that cannot be converted: the picture
// then goes out without areas. False is left for a converted map whose datum is not found or which
// the model does not take.
bool CHtmlRunWalk::ClickableMap(int32_t pos, int32_t frame) {
    ITextDocument* document = HtmlExportDocument(context_.Session);
    void* object = nullptr;
    if (document == nullptr || document->CreateAreaObject(area_object_type::kFrameTable, object, nullptr) == 0 ||
        object == nullptr) {
        return true;
    }
    const auto* table = static_cast<CDocFrameTable*>(object);
    const CClickableMapRecord* map = table->GetClickableMapRecord(frame);
    if (map == nullptr || !map->IsPresent()) return true;
    // The map's coordinates lie in the object's natural extent; the page shows it at the frame's size.
    int32_t width = 0;
    int32_t height = 0;
    table->GetFrameSize(frame, width, height);
    // Starts as the frame's size, so without an OLE item the converter gets the same size on both
    // sides.
    plat::gfx::Size natural{width, height};
    const auto* embedded = dynamic_cast<const CEmbedDocFrame*>(table->GetFrame(frame));
    if (const CVadFrameInfo* item = embedded != nullptr ? embedded->GetOleItem(false) : nullptr) {
        natural = item->GetNaturalExtent();
    }
    uint32_t handle = 0;
    if (CHtmlMapConverter().MapToModel(map->GetBlock(), handle, width, height, natural.width, natural.height) == 0) {
        return true;  // a damaged map is left out, the picture stays
    }
    auto* datum = html::TheHtmlTagData().FindAs<html::HtmlMapDatum>(handle);
    bool ok = datum != nullptr;
    if (ok) {
        for (html::HtmlMapDatum::AreaTexts& area : datum->texts) {
            if (!area.link.empty()) area.link = RunsLinkForPage(area.link);
        }
        // Comes after the loop, since giving a string a new text may move its units, and before
        // Data is passed on.
        datum->Link();
        ok = rtlib::HteSetClickableMapData(context_.Model, At(pos), &datum->Data()) != 0;
    }
    // The converted map is freed whether or not the model took it; datum must not be used after
    // this.
    static_cast<void>(rtlib::HteGlobalFreeTagUniqueDataALL(handle));
    return ok;
}

// Turns a kept element into a solid of its type. The texts are held in local strings, because the
// solid's record carries their addresses and the item itself may be removed before AddSolid runs.
bool CHtmlRunWalk::KeptElement(int32_t pos, int32_t kind, int32_t length, ItemStep& step) {
    step.character = true;
    const auto param = [this, pos](int32_t key) { return fields_.ReadParamText(pos, key).value_or(u""); };
    const std::u16string first = param(0);
    int32_t type = html::kSolidKept;
    std::u16string second;
    std::u16string third;
    if (kind == kRunsScriptKind) {
        // The name is compared exactly, capitals included: "script" in small letters gives type 0
        // like any unknown name.
        type = first == u"STYLE" ? html::kSolidStyle : first == u"SCRIPT" ? html::kSolidScript : 0;
        second = param(1);
        third = param(2);
    }
    int32_t taken = 0;
    // Also runs for type 0, so an element without a place on the page does not show its units as
    // text.
    if (!SolidInPlace(pos, length, u'\u3042', taken)) return false;
    step.next = pos + taken;
    // A kept element of another name has no place on the page.
    if (type == 0) return true;
    // The first value tells the two kept kinds apart: 1 for kind 74 and 0 for kind 75.
    if (type == html::kSolidKept) return AddSolid(pos, type, {kind == kRunsKeptHeadKind ? 1 : 0, RunsText(first)});
    return AddSolid(pos, type, {RunsText(second), RunsText(third)});
}

}  // namespace vlk
