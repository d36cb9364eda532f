#include "InstrMaker.h"

#include "OperandTypes.h"
#include "zelto/engine.h"

#include <algorithm>

namespace ide {

namespace {

// The written name: cut to the width of the line's name column.
constexpr std::int64_t NameWidth = 12;

char Digit(int item) {
    return item >= 0 && item <= 9 ? static_cast<char>('0' + item) : '0';
}

char Flag(bool on) {
    return on ? '1' : '0';
}

bool ValidItem(int item, int count) {
    return item >= 0 && item < count;
}

bool IsHexOrDash(char c) {
    return c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

void InstrForm::ChooseModRM(ModRMChoice choice) {
    modrm = choice;
    if (!ModRMValueEnabled()) modrmValue = "--";
}

bool InstrForm::ModRMValueEnabled() const {
    return modrm != ModRMChoice::None && modrm != ModRMChoice::Standard;
}

std::string FormatByteField(std::string_view text) {
    if (text.empty()) return "--";
    if (text.size() == 1) return "-" + std::string(text);
    return std::string(text);
}

std::string InstrFormData(const InstrForm& f) {
    std::string d;
    d.reserve(engine::InstrDataLength);
    d += FormatByteField(f.prefix);
    d += Digit(f.processor);
    d += Digit(f.bits[0]);
    d += Digit(f.bits[1]);
    d += {Flag(f.addr16), Flag(f.oper16), Flag(f.addr32), Flag(f.oper32)};
    d += FormatByteField(f.segOverride);
    d += FormatByteField(f.opCode1);
    d += FormatByteField(f.opCode2);
    d += Digit(static_cast<int>(f.modrm));
    d += FormatByteField(f.modrmValue);
    d += FormatByteField(f.sib);
    d += Flag(f.addReloc);
    d += {Flag(f.jump[0]), Flag(f.jump[1]), Flag(f.disp[0]), Flag(f.disp[1])};
    d += {Flag(f.immediate[0]), Flag(f.immediate[1])};
    d += {Digit(f.segAddr16), Digit(f.segAddr32)};
    d += {Flag(f.addRegCode[0]), Flag(f.addRegCode[1]), Flag(f.paragraphs)};
    return d;
}

std::string InstrFormError(const InstrForm& f) {
    const std::string_view written = std::string_view(f.name).substr(0, NameWidth);
    const std::size_t first = written.find_first_not_of(' ');
    if (first == std::string_view::npos) return "Instruction name expected!";
    const std::string_view name = written.substr(first, written.find_last_not_of(' ') + 1 - first);
    // A name as the directive reads it: "~" only in a scope prefix of one or two.
    const std::size_t tildes = std::min(name.find_first_not_of('~'), name.size());
    bool nameOk = engine::IsNameStartChar(name[0]) && tildes <= 2 && tildes < name.size() &&
                  name.find('~', tildes) == std::string_view::npos;
    for (char c : name) nameOk = nameOk && engine::IsNameChar(c);
    if (!nameOk) return "Invalid instruction name [" + std::string(name) + "]!";

    const std::pair<std::string_view, const std::string*> bytes[] = {
        {"Prefix", &f.prefix},     {"Seg. overide", &f.segOverride}, {"OP Code 1", &f.opCode1},
        {"OP Code 2", &f.opCode2}, {"ModRM Value", &f.modrmValue},   {"SIB", &f.sib}};
    for (const auto& [label, text] : bytes) {
        const std::string field = FormatByteField(*text);
        if (field.size() != 2 || !IsHexOrDash(field[0]) || !IsHexOrDash(field[1]))
            return "Hex byte expected [" + std::string(label) + "]!";
    }

    // The second type is not read beside the far-address pair.
    if (!ValidItem(f.type1, OperandTypeItemCount) ||
        (f.type1 != FarAddressItem && !ValidItem(f.type2, OperandType2ItemCount)) ||
        !ValidItem(f.processor, 7) || !ValidItem(f.bits[0], 7) || !ValidItem(f.bits[1], 7) ||
        !ValidItem(static_cast<int>(f.modrm), 6) || !ValidItem(f.segAddr16, 7) ||
        !ValidItem(f.segAddr32, 7))
        return "Invalid instruction data!";
    return {};
}

std::string InstrFormLine(const InstrForm& f) {
    std::uint16_t type1 = 0;
    std::uint16_t type2 = 0;
    if (f.type1 == FarAddressItem) {
        type1 = static_cast<std::uint16_t>(FarAddressTypeCode);
    } else {
        type1 = static_cast<std::uint16_t>(f.type1);
        type2 = static_cast<std::uint16_t>(f.type2);
    }
    return engine::InstrLineText(f.name, type1, type2, InstrFormData(f)) + "\r\n";
}

} // namespace ide
