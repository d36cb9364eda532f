// The expression evaluator, written once over a character reader so that the same grammar
// serves the current source line and the .PARSER buffer.
//
// A reader provides: char Char(); void Next(); void SkipBlanks(); std::int64_t Pos();
// void SetPos(std::int64_t); void GetName(std::string&); std::string GetQuoted();
// void SetLastOperator(std::int32_t); const ErrorCounters& Errors() (the statement's error
// state, which every step checks); const ValuePoolModule& Pool() (where STRING equates keep
// their characters); and static constexpr bool HashItem (whether string expressions accept
// "#" code items). Asking the reader, which has them at hand, keeps the evaluator itself two
// references wide on the per-line path.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "asmConv.h"
#include "asmError.h"
#include "asmIdent.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmScan.h"
#include "asmSeg.h"

namespace engine {

// A STRING equate's characters (the low byte of each pool entry) appended to out.
inline void AppendEquateChars(const ValuePoolModule& values, const TIdent& id, std::string& out) {
    const auto& pool = values.ValuePool;
    const TIdentMore& more = id.More();
    for (std::int64_t i = 0; i < more.length; ++i) {
        const std::int64_t at = more.poolStart + i;
        if (at < 0 || at >= static_cast<std::int64_t>(pool.size())) break;
        out += static_cast<char>(pool[static_cast<std::size_t>(at)] & 0xFF);
    }
}

template <class Reader> class Evaluator {
  public:
    Evaluator(Engine& e, Reader& r) : e_(e), r_(r) {}

    std::int64_t Expr() {
        std::int64_t v = Term();
        while (!Failed()) {
            r_.SkipBlanks();
            const char c = r_.Char();
            if (c != '+' && c != '-') break;
            r_.Next();
            const std::int64_t rhs = Term();
            if (Failed()) break;
            v = ApplyOperator(e_, c == '+' ? OP_ADD : OP_SUB, v, rhs);
        }
        return v;
    }

    std::int64_t Term() {
        std::int64_t v = Power();
        while (!Failed()) {
            r_.SkipBlanks();
            const char c = r_.Char();
            std::int32_t op = OP_NONE;
            if (c == '*' || c == '/') {
                op = c == '*' ? OP_MUL : OP_DIV;
                r_.Next();
            } else if (IsNameStart(c)) {
                const std::int64_t pos = r_.Pos();
                std::string word;
                r_.GetName(word);
                op = WordOperatorCode(word);
                if (op == OP_NONE) {
                    r_.SetPos(pos);
                    break;
                }
            } else {
                break;
            }
            const std::int64_t rhs = Power();
            if (Failed()) break;
            v = ApplyOperator(e_, op, v, rhs);
        }
        return v;
    }

    std::int64_t Power() {
        std::int64_t v = Unary();
        while (!Failed()) {
            r_.SkipBlanks();
            if (r_.Char() != '^') break;
            r_.Next();
            const std::int64_t rhs = Unary();
            if (Failed()) break;
            v = ApplyOperator(e_, OP_POW, v, rhs);
        }
        return v;
    }

    std::int64_t Unary() {
        if (Failed()) return 0;
        r_.SkipBlanks();
        if (r_.Char() == '+') {
            r_.Next();
            r_.SkipBlanks();
        }
        if (r_.Char() == '-') {
            r_.Next();
            const std::int64_t v = Primary();
            return Failed() ? 0 : static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v));
        }
        return Primary();
    }

    std::int64_t Primary() {
        if (Failed()) return 0;
        r_.SkipBlanks();
        if (r_.Char() != '(') return Factor();
        // Each "(" recurses through every grammar level; a bound keeps a hostile line from
        // exhausting the stack.
        if (depth_ >= kMaxNesting) {
            ReportAsmError(e_, "Expression nested too deeply!");
            return 0;
        }
        r_.Next();
        ++depth_;
        const std::int64_t v = Expr();
        --depth_;
        if (Failed()) return v;
        r_.SkipBlanks();
        if (r_.Char() == ')')
            r_.Next();
        else
            ReportAsmError(e_, "[ ) ] expected!");
        return v;
    }

    std::int64_t Factor() {
        if (Failed()) return 0;
        r_.SkipBlanks();
        const char c = r_.Char();
        if (IsDecDigit(c)) return NumberLiteral();
        if (IsNameStart(c)) return NameValue();
        if (c == '$') {
            r_.Next();
            if (r_.Char() == '$') {
                r_.Next();
                return SectionOffset(e_);
            }
            return CurrentSegmentSize(e_);
        }
        if (IsRadixPrefix(c)) {
            const bool binary = c == '%';
            r_.Next();
            std::string digits;
            for (char d = r_.Char(); binary ? IsBinDigit(d) : IsOctDigit(d); d = r_.Char()) {
                digits += d;
                r_.Next();
            }
            if (digits.empty()) {
                ReportAsmError(e_, binary ? "Binary number expected!" : "Octal number expected!");
                return 0;
            }
            return binary ? zfs::BinToInt64(digits) : zfs::OctToInt64(digits);
        }
        if (c == '"' || c == '\'') {
            const std::string s = r_.GetQuoted();
            if (Failed()) return 0;
            if (s.size() > 7) {
                ReportAsmError(e_, "String value too long!");
                return 0;
            }
            return PackChars(s);
        }
        ReportAsmError(e_, "Value expected!");
        return 0;
    }

    std::int64_t OperatorTail() {
        r_.SetLastOperator(OP_NONE);
        r_.SkipBlanks();
        std::int32_t op = OP_NONE;
        switch (r_.Char()) {
        case '+':
            op = OP_ADD;
            break;
        case '-':
            op = OP_SUB;
            break;
        case '*':
            op = OP_MUL;
            break;
        case '/':
            op = OP_DIV;
            break;
        case '^':
            op = OP_POW;
            break;
        default:
            break;
        }
        if (op != OP_NONE) {
            r_.Next();
        } else if (IsNameStart(r_.Char())) {
            const std::int64_t pos = r_.Pos();
            std::string word;
            r_.GetName(word);
            op = WordOperatorCode(word);
            if (op == OP_NONE) r_.SetPos(pos);
        }
        if (op == OP_NONE) return 0;
        r_.SetLastOperator(op);
        return Expr();
    }

    std::int64_t Sized(std::int32_t sizeCode) {
        r_.SetLastOperator(OP_NONE);
        const std::int64_t v = Expr();
        const SizeRange* range = SizeRangeOf(sizeCode);
        if (range != nullptr && (v < range->lo || v > range->hi))
            ReportAsmError(e_, range->message);
        return v;
    }

    std::string String() {
        std::string out;
        std::string name;
        for (;;) {
            r_.SkipBlanks();
            const char c = r_.Char();
            if (c == '"' || c == '\'') {
                out += r_.GetQuoted();
            } else if (IsNameStart(c)) {
                if (!NameItem(out, name)) return out;
            } else if (IsDecDigit(c)) {
                const std::int64_t v = Factor();
                if (!Failed()) out += std::to_string(v);
            } else if (c == '#' && Reader::HashItem) {
                r_.Next();
                const std::int64_t v = Factor();
                if (!Failed()) {
                    if (v < 0 || v > 255)
                        ReportAsmError(e_, "ASCII out of range (0-255)!");
                    else
                        out += static_cast<char>(static_cast<unsigned char>(v));
                }
            } else {
                ReportAsmError(e_, "Expected String!");
                return out;
            }
            if (Failed()) return out;
            r_.SkipBlanks();
            if (r_.Char() != '+') return out;
            r_.Next();
        }
    }

  private:
    bool Failed() const { return StatementFailed(r_.Errors()); }

    std::int64_t NumberLiteral() {
        std::string digits;
        bool hex = false;
        bool prefix = false;
        for (;;) {
            const char d = r_.Char();
            if (IsHexMark(d)) {
                if (prefix || digits != "0") break;
                prefix = hex = true;
                r_.Next();
                continue;
            }
            if (!IsHexDigit(d)) break;
            if (IsHexLetter(d)) hex = true;
            digits += d;
            r_.Next();
        }
        const char after = r_.Char();
        const bool hMark = after == 'h' || after == 'H';
        if (prefix) return zfs::HexToInt64(digits);
        if (hex || hMark) {
            if (!hMark) {
                ReportAsmError(e_, "Expected [h] after hexadecimal number!");
                return 0;
            }
            r_.Next();
            return zfs::HexToInt64(digits);
        }
        std::int64_t v = 0;
        for (char d : digits) {
            v = v * 10 + (d - '0');
            if (v > 2147483647) {
                ReportAsmError(e_, "Decimal number out of range (0 to 2147483647)!");
                return 0;
            }
        }
        return v;
    }

    // OFFSET or SIZE followed by a name: that identifier's offset or size field.
    bool OffsetOrSize(const std::string& word, std::int64_t& value) {
        std::string ref;
        r_.GetName(ref);
        if (Failed()) return false;
        if (ref.empty()) {
            ReportAsmError(e_, "Identifier expected after [" + word + "]!");
            return false;
        }
        const std::int64_t ri = LookupIdent(e_, ref);
        if (ri < 0) {
            ReportAsmError(e_, "Identifier not found [" + ref + "]!");
            return false;
        }
        const TIdent& id = Ident(e_, ri);
        value = word == "OFFSET" ? id.offset : id.size;
        return true;
    }

    std::int64_t NameValue() {
        std::string name;
        r_.GetName(name);
        if (Failed()) return 0;
        const std::int64_t idx = LookupIdent(e_, name);
        if (idx < 0) {
            if (name != "OFFSET" && name != "SIZE") {
                ReportAsmError(e_, "Identifier not found [" + name + "]");
                return 0;
            }
            std::int64_t v = 0;
            return OffsetOrSize(name, v) ? v : 0;
        }
        const TIdent& id = Ident(e_, idx);
        if (id.type != IdentType::EQUATE) {
            ReportAsmError(e_, "Identifier is not an equate [" + name + "]!");
            return 0;
        }
        if (id.equateType == EquateType::INTEGER) return id.value;
        if (id.equateType == EquateType::STRING) {
            if (id.More().length > 7) {
                ReportAsmError(e_, "String equate too long [" + name + "]");
                return 0;
            }
            std::string chars;
            AppendEquateChars(r_.Pool(), id, chars);
            return PackChars(chars);
        }
        ReportAsmError(e_, "Incompatible equate type [" + name + "]!");
        return 0;
    }

    // A name item of a string expression; false ends the expression.
    bool NameItem(std::string& out, std::string& name) {
        const std::int64_t pos = r_.Pos();
        r_.GetName(name);
        if (Failed()) return false;
        const std::int64_t idx = LookupIdent(e_, name);
        if (idx >= 0) {
            const TIdent& id = Ident(e_, idx);
            if (id.type != IdentType::EQUATE) {
                ReportAsmError(e_, "Identifier is not an Equate!");
                return false;
            }
            if (id.equateType == EquateType::STRING) {
                AppendEquateChars(r_.Pool(), id, out);
            } else {
                r_.SetPos(pos);
                const std::int64_t v = Factor();
                if (!Failed()) out += std::to_string(v);
            }
            return true;
        }
        if (name == "OFFSET" || name == "SIZE") {
            std::int64_t v = 0;
            if (!OffsetOrSize(name, v)) return false;
            out += std::to_string(v);
            return true;
        }
        ReportAsmError(e_, "Identifier not found [" + name + "]!");
        return false;
    }

    static constexpr int kMaxNesting = 256;

    Engine& e_;
    Reader& r_;
    int depth_ = 0;
};

} // namespace engine
