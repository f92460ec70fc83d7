#pragma once
// What the setup objects of a pane (draft setup, image setup, grid) share: reading a value of
// the tile's view settings into a result, writing a put's value through a change of a copy,
// the colour members with their optional colour type, and the zoom puts' optional type.

#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/tile_view_link.h"
#include "platform/util/saturate.h"

namespace vlk {

// A value shown one above the value held (units, patterns), and a put's value brought back,
// held to the 32-bit range.
inline int32_t OneAbove(int32_t held) { return plat::SaturateInt32(int64_t{held} + 1); }
inline int32_t OneBelow(int32_t shown) { return plat::SaturateInt32(int64_t{shown} - 1); }
// A put's long as the colour it stands for (0x00BBGGRR and the bits above as given).
inline uint32_t ColourValue(int32_t value) { return static_cast<uint32_t>(value); }

// A switch of the settings as a boolean result; nothing without settings.
template <class Read>
void ReadSwitch(const CTileViewLink& view, kelto::CMacroValue& result, Read read) {
    if (const CViewSettings* settings = view.Settings()) result.SetBool(read(*settings));
}
// A number of the settings as a long result; nothing without settings.
template <class Read>
void ReadNumber(const CTileViewLink& view, kelto::CMacroValue& result, Read read) {
    if (const CViewSettings* settings = view.Settings()) result.SetLong(static_cast<int32_t>(read(*settings)));
}
// A put's boolean (1 or 0) handed to write(copy, on), and the copy applied. With `unchanged`,
// a value the settings already hold applies nothing.
template <class Write, class Read>
void WriteSwitch(const CTileViewLink& view, const kelto::CMacroArgs& args, Write write, Read unchanged) {
    const bool on = args.GetPutValue()->ToBool();
    if (const CViewSettings* settings = view.Settings(); settings != nullptr && unchanged(*settings, on)) return;
    view.Change([&](CViewSettings& copy) { write(copy, on ? 1 : 0); });
}
template <class Write>
void WriteSwitch(const CTileViewLink& view, const kelto::CMacroArgs& args, Write write) {
    WriteSwitch(view, args, write, [](const CViewSettings&, bool) { return false; });
}
// A put's long handed to write(copy, value), and the copy applied.
template <class Write>
void WriteNumber(const CTileViewLink& view, const kelto::CMacroArgs& args, Write write) {
    const int32_t value = args.GetPutValue()->ToLong();
    view.Change([&](CViewSettings& copy) { write(copy, value); });
}

// One colour of a block: its colour type (1: the system colour is used), the colour it shows
// (the system colour while the type is 1, else its own) and the setters of type and colour.
struct SetupColour {
    int32_t (*type)(const CViewSettings& settings, int32_t target);
    uint32_t (*shown)(const CViewSettings& settings, int32_t target);
    void (CViewSettings::*setType)(int32_t type, int32_t target);
    void (CViewSettings::*setColour)(uint32_t colour, int32_t target);
};
// Get(ColorType): 1 the colour type; 2 or none the colour shown; any other type nothing.
void ReadSetupColour(const CTileViewLink& view, const SetupColour& colour, int32_t target,
                     const kelto::CMacroArgs& args, kelto::CMacroValue& result);
// Put(ColorType, value): 1 sets the type, 2 the colour; without a type the type becomes 0 and
// the colour the value; any other type changes nothing.
void WriteSetupColour(const CTileViewLink& view, const SetupColour& colour, int32_t target,
                      const kelto::CMacroArgs& args);

// The handlers of a property of a setup's X-macro list X(property, read, write): declared in
// the class, and defined over its view link `view_` with `s` the settings, `value` the put's
// long and `on` a switch's 1 or 0.
#define VLK_DECLARE_SETUP_PROPERTY(name, read, write)                    \
    void Get##name(kelto::CMacroArgs& args, kelto::CMacroValue& result); \
    void Put##name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
#define VLK_DEFINE_SETUP_SWITCH(Class, name, read, write)                        \
    void Class::Get##name(kelto::CMacroArgs&, kelto::CMacroValue& result) {      \
        ReadSwitch(view_, result, [&](const CViewSettings& s) { return read; }); \
    }                                                                            \
    void Class::Put##name(kelto::CMacroArgs& args, kelto::CMacroValue&) {        \
        WriteSwitch(view_, args, [&](CViewSettings& s, int32_t on) { write; });  \
    }
#define VLK_DEFINE_SETUP_NUMBER(Class, name, read, write)                          \
    void Class::Get##name(kelto::CMacroArgs&, kelto::CMacroValue& result) {        \
        ReadNumber(view_, result, [&](const CViewSettings& s) { return read; });   \
    }                                                                              \
    void Class::Put##name(kelto::CMacroArgs& args, kelto::CMacroValue&) {          \
        WriteNumber(view_, args, [&](CViewSettings& s, int32_t value) { write; }); \
    }

// A zoom put's arguments: the value alone, or Type and the value. A Type other than 1 holds the
// tile while the change is applied.
struct ZoomPut {
    int32_t value = 0;
    bool held = false;
};
ZoomPut ReadZoomPut(const kelto::CMacroArgs& args);

}  // namespace vlk
