/*
 * Carries out a late-bound call in stages, each of which must pass before the next: find the
 * record, pick its descriptor, check the argument count, convert the arguments, run the handler.
 * Conversion works inside the caller's frame, so the handler reads slots that already have the
 * declared type wherever a conversion exists. CMacroArgScope marks the argument being worked on,
 * so that an error raised meanwhile can name it. Errors found before the last stage leave as
 * exceptions, and the handler is then not entered.
 */
#include "common/dispatch/member_invoke.h"

#include "common/runtime/macro_error.h"
#include "common/dispatch/member_lookup.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"

namespace kelto {
namespace {

// A record at DISPID 0 itself wins; the default-member entry stands in only when that place is
// empty or outside the table.
const MemberRecord* FindCalledRecord(const MemberTableDesc& table, int32_t dispid) {
    const MemberRecord* record = FindMemberRecord(table, dispid);
    if (!record && dispid == kDispidValue) {
        record = FindMemberRecord(table, GetSpecialMember(table, special_member::kDefault));
    }
    return record;
}

// Flags 1, 2 and 3 all give false, since methods and gets share one descriptor.
bool IsPutCall(uint32_t flags) {
    return (flags & (invoke_flag::kPropertyPut | invoke_flag::kPropertyPutRef)) != 0;
}

// Where parameter `parameter` sits in a frame of `count` arguments: a put's new value is always
// the last argument, whatever index arguments were left out. -1 when it was not passed.
int32_t FramePosition(const MemberArgList& list, bool isPut, uint16_t parameter, uint16_t count) {
    if (isPut) {
        // With a total of 3 and two arguments passed, the new value (parameter 2) is at position
        // 1, parameter 0 at position 0, and parameter 1 gives -1 because 2 < 2 fails.
        if (parameter + 1 == list.total) return count - 1;
        return parameter + 1 < count ? parameter : -1;
    }
    return parameter < count ? parameter : -1;
}

// A value reference passes without a look at what it refers to.
void RequireArrayValue(const CMacroValue& slot) {
    const uint32_t type = slot.GetType();
    if (type != macro_type::kArray && type != macro_type::kFixedArray && type != macro_type::kValueRef) {
        RaiseMacroError(MacroErrorCode::kTypeMismatch);
    }
}

// Replaces the argument in `slot` by its conversion to `type`. Types without a conversion of
// the runtime (dates, times, byte data) and values of any type reach the handler as passed.
void ConvertArgument(CMacroValue& slot, uint32_t type) {
    // The converting cases read the value into a local before Clear, because clearing first would
    // lose the source; a conversion that raises never reaches Clear.
    switch (type) {
        case macro_type::kBool: {
            const bool value = slot.ToBool();
            slot.Clear();
            slot.SetBool(value);
            break;
        }
        case macro_type::kShort: {
            const int16_t value = slot.ToShort();
            slot.Clear();
            slot.SetShort(value);
            break;
        }
        case macro_type::kLong:
        case member_type::kColor: {
            const int32_t value = slot.ToLong();
            slot.Clear();
            slot.SetLong(value);
            break;
        }
        case macro_type::kDouble: {
            const double value = slot.ToDouble();
            slot.Clear();
            slot.SetDouble(value);
            break;
        }
        case macro_type::kString: {
            CMacroString text;
            slot.ToString(text);
            slot.Clear();
            slot.SetString(text);
            break;
        }
        case macro_type::kObject: {
            CMacroObjectRef object;
            object.SetFromValue(slot);
            slot.Clear();
            // The slot takes a reference of its own here, independent of the local `object`.
            slot.SetObject(object.Get(), macro_ref::kAddRef);
            break;
        }
        case macro_type::kUnknown: {
            CMacroObjectRef object;
            object.SetUnknownFromValue(slot);
            slot.Clear();
            slot.SetUnknown(object.Get(), macro_ref::kAddRef);
            break;
        }
        case macro_type::kArray:
            RequireArrayValue(slot);
            break;
        default:
            break;
    }
}

void ConvertArguments(const MemberArgList& list, bool isPut, CMacroArgs& args) {
    const uint16_t count = args.GetCount();
    // A null pointer ends the list. Each word names its parameter, so a parameter without a word
    // is left unconverted.
    for (const MemberSpecWord* const* spec = list.SpecWords(); *spec; ++spec) {
        const MemberSpecWord word = **spec;
        const int32_t position = FramePosition(list, isPut, SpecParameter(word), count);
        if (position < 0) continue;
        CMacroValue& slot = *args.GetItemAt(static_cast<uint32_t>(position));
        // An optional argument the caller marked as omitted stays empty.
        if (SpecMode(word) != spec_mode::kRequired && slot.GetType() == macro_type::kEmpty) continue;
        CMacroArgScope scope(static_cast<uint32_t>(position));
        ConvertArgument(slot, SpecType(word));
    }
}

}  // namespace

void InvokeMember(plat::CCmdTarget& outer, const MemberTableDesc& table, int32_t dispid, uint32_t flags,
                  CMacroArgs& args, CMacroValue& result) {
    const MemberRecord* record = FindCalledRecord(table, dispid);
    const bool isPut = IsPutCall(flags);
    // A property without a put handler has a null `put`, so assigning to it ends in the same error
    // as an unknown DISPID.
    const MemberHandlerDesc* descriptor = record ? (isPut ? record->put : record->getOrMethod) : nullptr;
    if (!descriptor) RaiseMacroError(MacroErrorCode::kMemberNotFound);

    const MemberArgList& list = *descriptor->args;
    const uint16_t count = args.GetCount();
    if (count < list.required) {
        // Positions count from 0, so `count` is the first missing argument: with 1 passed and 2
        // required, position 1 is marked.
        CMacroArgScope scope(count);
        RaiseMacroError(MacroErrorCode::kArgumentNotOptional);
    }
    if (count > list.total) RaiseMacroError(MacroErrorCode::kWrongArgumentCount);
    // Both count checks come first, so a call with a wrong count leaves its arguments unconverted.
    // When a later argument fails, those converted before it stay converted.
    ConvertArguments(list, isPut, args);
    descriptor->handler(outer, args, result);
}

}  // namespace kelto
