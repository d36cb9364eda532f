// The instruction maker's state and the "instr" line it composes.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ide {

// The ModR/M choice, numbered as the data string writes it.
enum class ModRMChoice : int {
    None = 0,
    Standard = 1,
    DigitP1 = 2,
    DigitP2 = 3,
    SpecialP1 = 4,
    SpecialP2 = 5
};

// The fields of the maker, as the window shows them. List choices are item numbers.
struct InstrForm {
    std::string name = "NONAME";
    int type1 = 0; // item of the first type list (0-281; 281 stands for the pair 300, 0)
    int type2 = 0; // item of the second type list (0-280)
    std::string prefix = "--";
    int processor = 0;                   // "086" .. "586+": 0-6
    std::array<int, 2> bits{0, 0};       // "8-bit" .. "Force 8-bit": 0-6
    bool addr16 = false, oper16 = false; // 67h, 66h for a 16-bit segment
    bool addr32 = false, oper32 = false; // 67h, 66h for a 32-bit segment
    std::string segOverride = "--";
    std::string opCode1 = "--";
    std::string opCode2 = "--";
    ModRMChoice modrm = ModRMChoice::None;
    std::string modrmValue = "--";
    std::string sib = "--";
    bool addReloc = false;
    std::array<bool, 2> jump{false, false};
    std::array<bool, 2> disp{false, false};
    std::array<bool, 2> immediate{false, false};
    std::array<bool, 2> addRegCode{false, false};
    int segAddr16 = 0; // "[none]", "@CODE" .. "@GSEG": 0-6
    int segAddr32 = 0;
    bool paragraphs = false;

    // "Reset": every field as a fresh form.
    void Reset() { *this = InstrForm{}; }
    // A ModR/M button: "[None]" and "Standard" put "--" back into the value.
    void ChooseModRM(ModRMChoice choice);
    // The ModR/M value is edited only for a Digit or Special choice.
    bool ModRMValueEnabled() const;
};

// "--" for an empty text, "-" and the text for one character, else the text.
std::string FormatByteField(std::string_view text);

// The segment-address list items (display only; the engine looks up .CODE and so on).
inline constexpr std::array<std::string_view, 7> SegmentAddressItems = {
    "[none]", "@CODE", "@DATA", "@SSEG", "@BSS", "@FSEG", "@GSEG"};
inline constexpr std::array<std::string_view, 7> ProcessorItems = {"086", "186", "286", "386",
                                                                   "486", "586", "586+"};
inline constexpr std::array<std::string_view, 7> ParameterBitsItems = {
    "8-bit", "16-bit", "32-bit", "64-bit", "48-bit", "80-bit", "Force 8-bit"};

// The 32 characters of the entry's data string.
std::string InstrFormData(const InstrForm& form);

// Why INSTR would refuse the form's line (the error box text); empty when it is accepted.
std::string InstrFormError(const InstrForm& form);

// The line "ADD Instruction" inserts, ending in CR LF.
std::string InstrFormLine(const InstrForm& form);

} // namespace ide
