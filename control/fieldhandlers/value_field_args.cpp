// The IEdit arguments of the value field commands.

#include "control/fieldhandlers/value_field_args.h"

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"

namespace vlk::value_field {

namespace {

// Reads the arguments in order; a missing one reads as 0, "" or false.
class ArgReader {
public:
    // Keeps a reference, so the arguments must outlive the reader; the functions below use it as a
    // local.
    explicit ArgReader(const kelto::CMacroArgs& args) : args_(args) {}

    // Takes the argument at next_ and moves on, as Short and Bool do, so the order of the calls is
    // the order of the arguments. The text is copied out before the holder goes away.
    std::u16string Text() {
        kelto::CMacroString holder;
        args_.GetItem(next_++)->ToString(holder);
        return std::u16string(holder.View());
    }
    int16_t Short() { return args_.GetItem(next_++)->ToShort(); }
    bool Bool() { return args_.GetItem(next_++)->ToBool(); }
    // A 1-based member kept 0-based; 0 (or less) keeps 0.
    uint16_t OneBased() {
        // 3 is kept as 2. Both 1 and a missing argument are kept as 0, so the two cannot be told
        // apart afterwards.
        const int16_t value = Short();
        return value > 0 ? static_cast<uint16_t>(value - 1) : 0;
    }
    uint16_t AsKept() {
        const int16_t value = Short();
        // Negative values become 0 instead of wrapping to a large unsigned number.
        return value > 0 ? static_cast<uint16_t>(value) : 0;
    }

    // The field code and the placement, which every command's arguments begin with.
    template <class Settings>
    void CodeAndPlacement(Settings& settings) {
        settings.KeyWord = Text();
        settings.Assignment = Short();
        settings.Position = Short();
    }
    void Common(CTypedFieldSettings& settings) {
        CodeAndPlacement(settings);
        settings.InsertSpecification = Bool();
        settings.InsertItem = Short();
    }

private:
    const kelto::CMacroArgs& args_;
    uint32_t next_ = 0;
};

}  // namespace

CDateFieldSettings ReadDateArgs(const kelto::CMacroArgs& args) {
    ArgReader read(args);
    CDateFieldSettings settings;
    read.Common(settings);
    DateFormat& format = settings.Format;
    // Each line uses up one argument, so moving one shifts values into the wrong members. Common
    // has taken 0 to 4; Format is argument 5 and YearType 6.
    format.Format = read.OneBased();
    format.YearType = read.OneBased();
    format.WaRekiType = read.OneBased();
    format.MonthType = read.OneBased();
    format.PunctualMarkType = read.OneBased();
    format.PunctualMarkSize = read.OneBased();
    format.NumeralType = read.OneBased();
    format.NumeralSize = read.OneBased();
    // Not lowered by one, because the value is compared directly with kInputWayStored later.
    settings.InputWay = read.AsKept();
    return settings;
}

CTimeFieldSettings ReadTimeArgs(const kelto::CMacroArgs& args) {
    ArgReader read(args);
    CTimeFieldSettings settings;
    read.Common(settings);
    TimeFormat& format = settings.Format;
    format.Format = read.OneBased();
    format.PunctualMarkType = read.OneBased();
    format.PunctualMarkSize = read.OneBased();
    format.NumeralType = read.OneBased();
    format.NumeralSize = read.OneBased();
    // MaxDigit is argument 10 and InputWay 11, both without the 1-based shift of the members
    // above.
    format.MaxDigit = read.AsKept();
    settings.InputWay = read.AsKept();
    return settings;
}

CDocInfoFieldSettings ReadDocInfoArgs(const kelto::CMacroArgs& args) {
    ArgReader read(args);
    CDocInfoFieldSettings settings;
    // Common would not do here: it would read argument 3, the IDName, as the InsertSpecification
    // flag.
    read.CodeAndPlacement(settings);
    settings.IDName = read.Text();
    return settings;
}

CTypedFieldSettings ReadCharacterArgs(const kelto::CMacroArgs& args) {
    ArgReader read(args);
    CTypedFieldSettings settings;
    read.Common(settings);
    return settings;
}

CTypedFieldSettings ReadPageNumberArgs(const kelto::CMacroArgs& args) {
    ArgReader read(args);
    CTypedFieldSettings settings;
    // Reading stops after argument 2, so a Format given behind it has no effect.
    read.CodeAndPlacement(settings);
    return settings;
}

CNumeralFieldSettings ReadNumeralArgs(const kelto::CMacroArgs& args) {
    ArgReader read(args);
    CNumeralFieldSettings settings;
    read.Common(settings);
    NumeralFormat& format = settings.Format;
    format.Format = read.OneBased();
    format.NumeralType = read.OneBased();
    // A flag among 1-based members: true is kept as 1 and false as 0.
    format.CommaInsertion = read.Bool() ? 1 : 0;
    format.CommaPeriodSize = read.OneBased();
    format.SymbolSize = read.OneBased();
    format.PositiveSign = read.Bool() ? 1 : 0;
    format.NativeSign = read.AsKept();
    format.ZeroSuppress = read.OneBased();
    // Digit counts are stored as given, since OneBased would make 4 digits into 3.
    format.IntegerDigit = read.AsKept();
    format.DecimalDigit = read.AsKept();
    return settings;
}

}  // namespace vlk::value_field
