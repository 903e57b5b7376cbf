#pragma once
// The pair cursor: the group-code/value pairs a drawing is made of, as the scan and the entity
// readers read them. One place for what a code line is, where a pair ends, what a file that is
// not DXF looks like, and where the reading stands (before a code line or before the value of a
// code-0 pair, an entity's type). Inline: every pair of a drawing goes through here.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/TextUtil.h"
#include "detail/DxfNumber.h"
#include "detail/DxfLineReader.h"

namespace quarrow {

// Parses a trimmed group-code line: an optional minus sign and decimal digits, within 32 bits
// ("010" is 10, "00" is 0). Returns false for anything else: the file is then not DXF.
constexpr bool ParseGroupCode(std::string_view code, std::int32_t& value) noexcept {
    const bool negative = !code.empty() && code[0] == '-';
    if (negative)
        code.remove_prefix(1);
    if (code.empty())
        return false;
    std::int64_t magnitude = 0;
    for (const char c : code) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t(1) << 31)
            return false;  // also stops endless runs of digits from overflowing
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > std::int64_t(INT32_MAX))
        return false;
    value = static_cast<std::int32_t>(result);
    return true;
}

// ParseGroupCode of a code line as read, trimmed first. Code lines are mostly three bytes,
// right-aligned ("  0", " 10", "330"): those are read without a loop.
[[gnu::always_inline]] constexpr bool ParseGroupCodeLine(std::string_view line,
                                                         std::int32_t& value) noexcept {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (line.size() == 3 && digit(line[2])) {
        const int units = line[2] - '0';
        if (line[0] == ' ' && line[1] == ' ') {
            value = units;
            return true;
        }
        if (line[0] == ' ' && digit(line[1])) {
            value = (line[1] - '0') * 10 + units;
            return true;
        }
        if (digit(line[0]) && digit(line[1])) {
            value = (line[0] - '0') * 100 + (line[1] - '0') * 10 + units;
            return true;
        }
    }
    return ParseGroupCode(TrimText(line), value);
}

enum class PairStatus { Pair, EntityEnd, InputEnd };

struct Pair {
    std::int32_t Code = -1;
    std::string_view Value;  // trimmed; valid until the next read
    std::string_view Raw;    // the value line as written (MTEXT keeps its blanks)
    std::int64_t Line = 0;   // DXF line of the value
};

inline bool IsOne(std::string_view value) noexcept {
    std::int32_t number = 0;
    return ParseDxfInt32(value, number) && number == 1;
}

// An entity's type line: the value of a code-0 pair, untrimmed, with the line it stands on.
struct TypeLine {
    std::string_view Text;
    std::int64_t Line = 0;
};

class PairCursor {
public:
    explicit PairCursor(DxfLineReader& in) noexcept : in_(in) {}

    DxfLineReader& Lines() noexcept { return in_; }
    const DxfLineReader& Lines() const noexcept { return in_; }

    // The line of a complete pair whose code line is no group code: the file is not DXF. The
    // readers stop there as at the end of the input; 0 while none was met.
    std::int64_t BadCodeLine() const noexcept { return badCodeLine_; }
    void ForgetBadCode() noexcept { badCodeLine_ = 0; }
    // A read met the end of the input where a pair should be: the entity being read, if any,
    // is the one the end of the input cuts.
    bool InputCut() const noexcept { return inputCut_; }

    // True when the next thing to read is the value of a code-0 pair (an entity's type).
    bool AtTypeLine() const noexcept { return atTypeLine_ || held_; }
    // Goes on before the value of a code-0 pair (true) or before a code line: a part of the
    // drawing read from its middle, or taken from another cursor that read it.
    void SetAtTypeLine(bool atTypeLine) noexcept { atTypeLine_ = atTypeLine; }
    // True when a type line read by a reader is held back for the scan (see HoldTypeLine).
    bool HoldsTypeLine() const noexcept { return held_; }

    // Reads the value of a code-0 pair: an entity's type, or the section's end. Only when
    // AtTypeLine().
    TypeLine TakeTypeLine() noexcept {
        atTypeLine_ = false;
        if (held_) {
            held_ = false;
            return {heldText_, heldLine_};
        }
        const std::string_view text = in_.NextLine();
        return {text, in_.LineNumber()};
    }
    // Gives back a type line a reader took but that is not its own (a POLYLINE without
    // SEQEND, block attributes followed by another entity): the scan reads it next.
    void HoldTypeLine(TypeLine type) {
        heldText_.assign(type.Text);
        heldLine_ = type.Line;
        held_ = true;
    }

    // Reads the next group-code/value pair; a code 0 ends the pair after its code line (the
    // value, the next entity's type, is left for TakeTypeLine). The end of the input is tested
    // before every read: past it, lines are empty and never "0", so a reader would never stop.
    PairStatus Next(Pair& pair) noexcept {
        DxfLineReader::TwoLines lines;
        if (in_.PeekTwoLines(lines)) {  // the common case, both lines at once
            if (!ParseGroupCodeLine(lines.First, pair.Code)) [[unlikely]]
                return BadCode(in_.LineNumber() + 1);
            if (pair.Code == 0) {
                in_.Skip(lines.FirstLength, 1);
                atTypeLine_ = true;
                return PairStatus::EntityEnd;
            }
            in_.Skip(lines.BothLength, 2);
            pair.Raw = lines.Second;
            pair.Value = TrimText(lines.Second);
            pair.Line = in_.LineNumber();
            return PairStatus::Pair;
        }
        if (in_.AtEnd())
            return InputEnded();
        const bool isCode = ParseGroupCodeLine(in_.NextLine(), pair.Code);
        if (isCode && pair.Code == 0) {
            atTypeLine_ = true;
            return PairStatus::EntityEnd;
        }
        if (in_.AtEnd())
            return InputEnded();  // a last code line without its value
        if (!isCode)
            return BadCode(in_.LineNumber());
        pair.Raw = in_.NextLine();
        pair.Value = TrimText(pair.Raw);
        pair.Line = in_.LineNumber();
        return PairStatus::Pair;
    }

    // Reads the next pair whole, also for code 0 (the POLYLINE reader reads VERTEX and SEQEND
    // so, and the search for the ENTITIES section every pair).
    PairStatus NextWhole(Pair& pair) noexcept {
        DxfLineReader::TwoLines lines;
        if (in_.PeekTwoLines(lines)) {  // the common case, both lines at once
            if (!ParseGroupCodeLine(lines.First, pair.Code)) [[unlikely]]
                return BadCode(in_.LineNumber() + 1);
            in_.Skip(lines.BothLength, 2);
            pair.Raw = lines.Second;
            pair.Value = TrimText(lines.Second);
            pair.Line = in_.LineNumber();
            return pair.Code == 0 ? PairStatus::EntityEnd : PairStatus::Pair;
        }
        if (in_.AtEnd())
            return InputEnded();
        const bool isCode = ParseGroupCodeLine(in_.NextLine(), pair.Code);
        if (in_.AtEnd())
            return InputEnded();
        if (!isCode)
            return BadCode(in_.LineNumber());
        pair.Raw = in_.NextLine();
        pair.Value = TrimText(pair.Raw);
        pair.Line = in_.LineNumber();
        return pair.Code == 0 ? PairStatus::EntityEnd : PairStatus::Pair;
    }

private:
    PairStatus BadCode(std::int64_t line) noexcept {
        badCodeLine_ = line;
        return PairStatus::InputEnd;
    }
    PairStatus InputEnded() noexcept {
        inputCut_ = true;
        return PairStatus::InputEnd;
    }

    DxfLineReader& in_;
    std::int64_t badCodeLine_ = 0;
    bool inputCut_ = false;
    bool atTypeLine_ = false;
    bool held_ = false;
    std::string heldText_;
    std::int64_t heldLine_ = 0;
};

}  // namespace quarrow
