// Table calculation expressions: character classes, tokens with their sequence checks, the
// conversion into evaluation order by operator precedence, and the prompts of pointing mode.

#include "platform/text/code_page_932.h"

#include "control/keisen/table_calc.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

using Tokens = std::array<CalcToken, CTableCalc::kTokenCount>;

// Blanks are dropped by Tokenize and reach no operand or operator.
constexpr int kSkip = 0;

struct WideClass {
    uint16_t character;
    int cls;
};
constexpr WideClass kWideClasses[] = {
    {0x8169, CTableCalc::kOpen},  {0x816A, CTableCalc::kClose}, {0x8196, CTableCalc::kMultiply},
    {0x815E, CTableCalc::kDivide}, {0x817B, CTableCalc::kPlus}, {0x817C, CTableCalc::kMinus},
    {0x8181, CTableCalc::kEquals}, {0x8194, CTableCalc::kSum}, {0x8193, CTableCalc::kAverage},
    {0x8144, CTableCalc::kNumber}, {0x8140, kSkip},
};

// Relies on the operator codes from kOpen to kEquals being consecutive; the result sign, 1, lies
// outside.
bool IsOperatorClass(int cls) { return cls >= CTableCalc::kOpen && cls <= CTableCalc::kEquals; }
bool IsRangeClass(int cls) { return cls == CTableCalc::kSum || cls == CTableCalc::kAverage; }

// Precedence of an operator arriving from the text, compared with StackPrecedence for those
// waiting. The stacked value is one higher for the same arithmetic operator, so "Ａ－Ｂ－Ｃ" works from
// left to right: the first minus (2) beats the arriving one (1) and goes out first. "(" arrives
// with 5 and is pushed, then waits with 0 until its ")".
int IncomingPrecedence(int16_t code) {
    switch (code) {
        case CTableCalc::kOpen: return 5;
        case CTableCalc::kMultiply:
        case CTableCalc::kDivide: return 3;
        case CTableCalc::kPlus:
        case CTableCalc::kMinus: return 1;
        default: return 0;  // ")", the result sign and the sentinel
    }
}

int StackPrecedence(int16_t code) {
    switch (code) {
        case CTableCalc::kClose:
        case CTableCalc::kMultiply:
        case CTableCalc::kDivide: return 4;
        case CTableCalc::kPlus:
        case CTableCalc::kMinus: return 2;
        default: return 0;  // "(", the result sign and the sentinel
    }
}

// The operand being read while tokenizing.
enum class Operand { kNone, kName, kNumber, kRange };

// Collects the records from index 1 on; record 0 is the sentinel where the evaluation chain
// starts. An operand stays open until an operator closes it, and steps counts the cells to be
// pointed at on the way.
struct Tokenizer {
    std::string_view text;
    Tokens& tokens;
    int count = 0;  // records used after the sentinel
    int steps = 0;
    Operand operand = Operand::kNone;
    // A range needs two points: one is counted at its sign, the other at the first name character
    // after it.
    bool rangeNamed = false;
    bool equalsSeen = false;

    CalcToken& Last() { return tokens[static_cast<size_t>(count)]; }
    int16_t PreviousCode() const { return count == 0 ? 0 : tokens[static_cast<size_t>(count)].code; }

    bool Append(int16_t code, size_t offset) {
        // Room for the end record after the result name.
        if (count + 2 >= CTableCalc::kTokenCount) return false;
        ++count;
        Last() = CalcToken{code, static_cast<int16_t>(offset), 0, 0, 0};
        return true;
    }

    // An operator directly after an operand is binary and skips the sequence check, but "(" may
    // not follow an operand and a range must have a name by then. Otherwise the previous record
    // decides, and plus or minus may turn out to be a sign.
    bool Operator(int cls, size_t offset) {
        if (operand != Operand::kNone) {
            if (cls == CTableCalc::kOpen) return false;
            if (operand == Operand::kRange && Last().characters == 0) return false;
            operand = Operand::kNone;
        } else {
            int check = CTableCalc::CheckSequence(PreviousCode(), cls);
            if (check == 0) return false;
            if (check == 2) cls |= CTableCalc::kSignFlag;
        }
        // A second "=" makes the expression invalid.
        if (cls == CTableCalc::kEquals) {
            if (equalsSeen) return false;
            equalsSeen = true;
        }
        return Append(static_cast<int16_t>(cls), offset);
    }

    bool StartOperand(int cls, size_t offset, size_t size) {
        int16_t previous = PreviousCode();
        if (previous == CTableCalc::kClose) return false;
        bool negated = false;
        if (count > 0 && (previous & CTableCalc::kSignFlag) && !(previous & CTableCalc::kOperandFlag)) {
            negated = (previous & 0x0F) == CTableCalc::kMinus;
            // The sign's record is given up and overwritten by its operand, which carries the
            // minus as a flag: in "-A" the sign 0x17 disappears and the name becomes 0x9A. A plus
            // sign leaves no trace.
            --count;
        }
        int16_t code = static_cast<int16_t>(CTableCalc::kOperandFlag | cls | (negated ? CTableCalc::kSignFlag : 0));
        if (IsRangeClass(cls)) {
            // The operand's text starts behind the range sign and is still empty, which lets
            // Operator detect a range without a name.
            if (!Append(code, offset + size)) return false;
            operand = Operand::kRange;
            rangeNamed = false;
            ++steps;
            return true;
        }
        if (!Append(code, offset)) return false;
        Last().characters = 1;
        Last().length = static_cast<int16_t>(size);
        operand = cls == CTableCalc::kName ? Operand::kName : Operand::kNumber;
        if (operand == Operand::kName) ++steps;
        return true;
    }

    bool Continue(int cls, size_t size) {
        if (IsRangeClass(cls)) return false;
        CalcToken& token = Last();
        // A number followed by a name character becomes a name as a whole, so "3A" is one operand,
        // and it now needs a cell to point at.
        if (operand == Operand::kNumber && cls == CTableCalc::kName) {
            token.code = static_cast<int16_t>((token.code & ~0x0F) | CTableCalc::kName);
            operand = Operand::kName;
            ++steps;
        } else if (operand == Operand::kRange && cls == CTableCalc::kName && !rangeNamed) {
            rangeNamed = true;
            ++steps;
        }
        ++token.characters;
        token.length = static_cast<int16_t>(token.length + size);
        // The limit of 12 counts characters, the decimal point included.
        return !(operand == Operand::kNumber && token.characters > CTableCalc::kMaxDigits);
    }

    // Accepts a text that ends in "=" and one name; a calculation on the right of "=" is refused.
    // For "Ａ＋Ｂ＝Ｚ" the result name is record 5, and the three names plus the last result cell make
    // four steps.
    bool Finish(int& resultIndex, int& stepCount) {
        if (operand != Operand::kName || count < 2 || tokens[static_cast<size_t>(count - 1)].code != CTableCalc::kEquals)
            return false;
        tokens[static_cast<size_t>(count - 1)].code = CTableCalc::kResultSign;
        resultIndex = count;
        tokens[static_cast<size_t>(count + 1)] = CalcToken{CTableCalc::kEnd, 0, 0, 0, 0};
        stepCount = steps + 1;
        return true;
    }
};

bool Tokenize(std::string_view text, Tokens& tokens, int& resultIndex, int& stepCount) {
    Tokenizer t{text, tokens};
    size_t at = 0;
    while (at < text.size() && text[at] != '\0') {
        auto byte = static_cast<uint8_t>(text[at]);
        size_t size = 1;
        int cls;
        if (plat::IsCp932LeadByte(byte)) {
            // A lead byte at the end of the text has no second half, and the expression is
            // invalid.
            if (at + 1 >= text.size() || text[at + 1] == '\0') return false;
            size = 2;
            cls = CTableCalc::ClassifyWideChar(plat::JoinBytes(static_cast<uint8_t>(text[at + 1]), byte));
        } else {
            cls = CTableCalc::ClassifyByte(byte);
        }
        if (cls != kSkip) {
            bool ok;
            if (IsOperatorClass(cls))
                ok = t.Operator(cls, at);
            else if (t.operand == Operand::kNone)
                ok = t.StartOperand(cls, at, size);
            else
                ok = t.Continue(cls, size);
            if (!ok) return false;
        }
        at += size;
    }
    return t.Finish(resultIndex, stepCount);
}

// Links the records into postfix order through their next fields, leaving them in place. Operands
// join the chain at once, operators wait on the stack until one of lower precedence arrives.
// "Ａ＋Ｂ＊Ｃ＝Ｚ" gives records 1, 3, 5, 4, 2: the product is formed before the sum, and the result name
// stays out.
bool BuildEvaluationOrder(Tokens& tokens, int resultIndex) {
    std::vector<int> stack{0};
    int tail = 0;
    auto append = [&](int i) {
        tokens[static_cast<size_t>(tail)].next = static_cast<int16_t>(i);
        tokens[static_cast<size_t>(i)].next = 0;
        tail = i;
    };
    for (int i = 1; i <= resultIndex; ++i) {
        int16_t code = tokens[static_cast<size_t>(i)].code;
        if (code & CTableCalc::kOperandFlag) {
            append(i);
            continue;
        }
        int incoming = IncomingPrecedence(code);
        while (StackPrecedence(tokens[static_cast<size_t>(stack.back())].code) > incoming && stack.back() != 0) {
            append(stack.back());
            stack.pop_back();
        }
        int top = stack.back();
        int onStack = top == 0 ? 0 : StackPrecedence(tokens[static_cast<size_t>(top)].code);
        if (onStack < incoming) {
            stack.push_back(i);
        } else if (onStack == incoming) {
            if (top == 0) return true;  // the chain is closed
            // The bracket has done its work once its contents are in the chain, so it is removed
            // without being appended.
            if (tokens[static_cast<size_t>(top)].code == CTableCalc::kOpen) stack.pop_back();
        }
    }
    // Reached when an open bracket takes up the result sign, as in "(A=Z": the sentinel is not met
    // and the expression is invalid.
    return false;
}

}  // namespace

int CTableCalc::ClassifyWideChar(uint16_t character) {
    for (const auto& w : kWideClasses)
        if (w.character == character) return w.cls;
    if (character >= 0x824F && character <= 0x8258) return kNumber;  // full-width digits
    // Characters outside the table and the digit range can all be part of a name.
    return kName;
}

int CTableCalc::ClassifyByte(uint8_t byte) {
    switch (byte) {
        case '(': return kOpen;
        case ')': return kClose;
        case '*': return kMultiply;
        case '/': return kDivide;
        case '+': return kPlus;
        case '-': return kMinus;
        case '=': return kEquals;
        case '#': return kSum;
        case '%': return kAverage;
        case ' ': return kSkip;
        case '.': return kNumber;
        default: return byte >= '0' && byte <= '9' ? kNumber : kName;
    }
}

// A sign is allowed at the start and after "(", so "(-A)" passes while "A*-B" does not. After ")"
// an operator other than "(" may follow; after an arithmetic operator the one choice is "(".
// previous is 0 at the start of the expression.
int CTableCalc::CheckSequence(int16_t previous, int operatorClass) {
    const bool sign = operatorClass == kPlus || operatorClass == kMinus;
    switch (previous) {
        case 0: return operatorClass == kOpen || operatorClass == kEquals ? 1 : sign ? 2 : 0;
        case kOpen: return operatorClass == kOpen ? 1 : sign ? 2 : 0;
        case kClose: return operatorClass == kOpen ? 0 : 1;
        case kMultiply:
        case kDivide:
        case kPlus:
        case kMinus: return operatorClass == kOpen ? 1 : 0;
        default: return 0;  // "=", a sign or anything else
    }
}

// Tokenizing comes first because the ordering needs the result sign that Finish puts in place of
// "=". On failure the outputs may be partly filled and must not be used.
int CTableCalc::ParseExpression(std::string_view expression, std::array<CalcToken, kTokenCount>& tokens,
                                int& resultIndex, int& stepCount) {
    tokens.fill(CalcToken{});
    resultIndex = 0;
    stepCount = 0;
    if (!Tokenize(expression, tokens, resultIndex, stepCount)) return 0;
    return BuildEvaluationOrder(tokens, resultIndex) ? 1 : 0;
}

// right comes before left in the parameters, matching the order in which Evaluate takes them off
// its stack. error is set on a zero divisor and otherwise left alone.
double CTableCalc::ApplyOperator(int op, double right, double left, int& error) {
    switch (op) {
        case kMultiply: return left * right;
        case kDivide:
            if (right == 0) {
                error = 1;
                return left;
            }
            return left / right;
        case kPlus: return left + right;
        default: return left - right;
    }
}

// Prompts come in the order in which Point takes the cells, so a prompt's index is its step.
// Ranges and the result ask for a first and a last cell, other names for one, and numbers for
// none; "Ａ＋Ｂ＝Ｚ" gives four.
std::vector<std::u16string> CTableCalc::MakePrompts(std::string_view expression,
                                                    const std::array<CalcToken, kTokenCount>& tokens, int resultIndex) {
    std::vector<std::u16string> prompts;
    bool afterResult = false;
    for (int i = 1; i <= resultIndex && i < kTokenCount; ++i) {
        const CalcToken& token = tokens[static_cast<size_t>(i)];
        if (token.code == kResultSign) afterResult = true;
        if (!(token.code & kOperandFlag)) continue;
        const int kind = token.code & ~(kOperandFlag | kSignFlag);
        if (kind != kName && !IsRangeClass(kind)) continue;
        std::string_view bytes = expression.substr(static_cast<size_t>(token.offset), static_cast<size_t>(token.length));
        std::u16string name = plat::Cp932ToUtf16(bytes, plat::Cp932Invalid::kReplace).value_or(u"");
        if (name.size() > 59) name.resize(59);
        const std::u16string head = u"［" + name + u"］の";
        if (IsRangeClass(kind) || afterResult) {
            prompts.push_back(head + u"始点を指定してください");
            prompts.push_back(head + u"終点を指定してください");
        } else {
            prompts.push_back(head + u"位置を指定してください");
        }
    }
    return prompts;
}

}  // namespace vlk
