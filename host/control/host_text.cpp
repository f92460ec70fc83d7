// The host's view of a control's text: what the body or a frame's text shows, fields by their results.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/shown_text.h"
#include "control/frames/doc_frame_table.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "host/control/control_container.h"
#include "host/control/host_object.h"

namespace khost {

namespace {

// The longest text ShownText answers.
constexpr int32_t kMaxShownUnits = 4096;

// Lets CopyShownUnits read from a text store. It holds only a reference, so the store must outlive
// it.
class StoreUnits final : public vlk::IShownTextSource {
public:
    explicit StoreUnits(vlk::CTextStore& store) : store_(store) {}
    int32_t ReadUnits(int32_t pos, int32_t n, char16_t* units) override {
        // The store's last unit is never handed out. With a count of 10, a read of 5 units at 7
        // gives 2, and a read at 9 gives 0.
        const int32_t available = store_.GetCount() - 1 - pos;
        if (available <= 0 || n <= 0) return 0;
        const int32_t count = n < available ? n : available;
        // A failed read answers 0, the same as the end of the text.
        return store_.GetChars(pos, count, units) != 0 ? count : 0;
    }

private:
    vlk::CTextStore& store_;
};

// The body store of the focus control, or of control number `number` when given; null without one.
vlk::CTextStore* BodyStore(CControlContainer* container) {
    vlk::CDocumentModel* model =
        container != nullptr && container->Control() != nullptr ? vlk::GetDocumentModel(*container->Control()) : nullptr;
    vlk::CTextStore* body = nullptr;
    // The tests run in this order because each pointer is used by the next; a control without a
    // model or text stores ends here with null.
    if (model == nullptr || model->GetTextStores() == nullptr ||
        !model->GetTextStores()->FindStore(vlk::CDocTextStores::kBodyStoreId, body)) {
        return nullptr;
    }
    return body;
}

// One field item and its parameters as FieldItems writes them.
std::u16string DescribeField(vlk::CTextFieldAccess& fields, int32_t at) {
    vlk::FieldHeader header;
    // An unreadable header still gets its line, so FieldItems can go on to the next field.
    if (!fields.ReadFieldHeader(at, header)) return u"damaged field";
    char line[96];
    std::snprintf(line, sizeof line, "%d: kind %u, attribute 0x%X, width %u", at, header.kind, header.flags, header.word);
    std::u16string out(line, line + std::char_traits<char>::length(line));
    // The position must stay behind the field's own, so an answer at or before it ends the walk,
    // as does an item that is not a parameter.
    for (int32_t param = fields.AfterFieldHeader(at); param > at && fields.IsParamItemAt(param);
         param = fields.NextParam(param)) {
        uint16_t value = 0;
        if (fields.GetParamValue(param, value, -1) == 0) break;
        const std::optional<std::u16string> text = fields.ReadParamText(at, fields.GetParamKey(param));
        // A whole line can read "12: kind 3, attribute 0x10, width 2; key 1 value 5 [abc]".
        std::snprintf(line, sizeof line, "; key %u value %u ", fields.GetParamKey(param), value);
        out.append(line, line + std::char_traits<char>::length(line));
        out += u"[";
        // A parameter without readable text shows as [?]. The conditional makes a temporary
        // string, which the loop keeps alive until it ends.
        for (const char16_t unit : text ? *text : std::u16string(u"?")) {
            if (unit >= 0x20) {
                out += unit;
                continue;
            }
            std::snprintf(line, sizeof line, "\\u%04X", unit);
            out.append(line, line + std::char_traits<char>::length(line));
        }
        out += u"]";
    }
    return out;
}

}  // namespace

// Answers one line for each field found in the body, or empty text when the control or its body
// store is missing.
void CHostObject::FieldItems(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroString text;
    vlk::CTextStore* body = BodyStore(args.GetCount() > 0 ? ControlNumbered(args.GetItem(0)->ToLong()) : InputTarget());
    if (body != nullptr) {
        vlk::CTextFieldAccess fields(body, nullptr);
        std::u16string lines;
        // The step past the field just described keeps the next search from finding it again.
        for (int32_t at = 0; fields.NextFieldAt(at, -1) == 1; ++at) {
            if (!lines.empty()) lines += u"\n";
            lines += DescribeField(fields, at);
        }
        text.AssignWide(lines.c_str());
    }
    result.SetString(text);
}

// With one argument or none the body is read; a second argument picks a frame, whose text store is
// then read instead.
void CHostObject::ShownText(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroString text;
    CControlContainer* container = args.GetCount() > 0 ? ControlNumbered(args.GetItem(0)->ToLong()) : InputTarget();
    vlk::CDocumentModel* model =
        container != nullptr && container->Control() != nullptr ? vlk::GetDocumentModel(*container->Control()) : nullptr;
    int32_t textId = vlk::CDocTextStores::kBodyStoreId;
    if (args.GetCount() > 1) {
        const vlk::CDocFrameTable* frames = model != nullptr ? model->GetFrameTable() : nullptr;
        // Without a frame table the id becomes -1, which ends in empty text and not in the body's.
        textId = frames != nullptr ? frames->GetFrameTextStoreId(args.GetItem(1)->ToLong()) : -1;
    }
    vlk::CTextStore* shown = nullptr;
    // The sign is tested before the cast, since -1 as a uint16_t would become 65535 and look like
    // a real store id.
    if (model != nullptr && model->GetTextStores() != nullptr && textId >= 0 &&
        model->GetTextStores()->FindStore(static_cast<uint16_t>(textId), shown) && shown != nullptr) {
        StoreUnits units(*shown);
        std::vector<char16_t> buffer(kMaxShownUnits + 1, 0);
        const int32_t copied = vlk::CopyShownUnits(units, 0, kMaxShownUnits + 1, buffer.data());
        text.AssignWide(std::u16string(buffer.data(), static_cast<size_t>(copied)).c_str());
    }
    result.SetString(text);
}

}  // namespace khost
