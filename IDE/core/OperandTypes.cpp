#include "OperandTypes.h"

#include <array>

namespace ide {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::vector<std::string> BuildItems() {
    static constexpr std::array<std::string_view, 6> segRegs = {"ES", "CS", "SS", "DS", "FS", "GS"};
    static constexpr std::array<std::string_view, 3> indexRegs = {"SI", "DI", "BX"};
    static constexpr std::array<std::string_view, 4> basePairs = {"BX+SI", "BX+DI", "BP+SI",
                                                                  "BP+DI"};
    static constexpr std::array<std::string_view, 8> bases = {"BX+SI", "BX+DI", "BP+SI", "BP+DI",
                                                              "SI",    "DI",    "BP",    "BX"};
    std::vector<std::string> items;
    items.reserve(OperandTypeItemCount);
    auto add = [&items](std::string text) { items.push_back(std::move(text)); };
    auto cat = [](std::initializer_list<std::string_view> parts) {
        std::string s;
        for (std::string_view p : parts) s += p;
        return s;
    };

    add("[none]");
    for (std::string_view t :
         {"8-bit register", "16-bit register", "32-bit register", "Segment register",
          "Control register", "Debug register", "Test register"})
        add(std::string(t));
    for (std::string_view r : {"AL", "AX", "EAX", "CL", "DX", "SI", "DI", "BX"})
        add(cat({r, " register"}));
    for (std::string_view s : {"BYTE", "WORD", "DWORD"})
        for (std::string_view r : indexRegs) add(cat({s, " PTR [", r, "]"}));
    for (std::string_view g : segRegs) add(cat({g, " register"}));
    for (std::string_view g : segRegs)
        for (std::string_view r : indexRegs) add(cat({g, ":", r}));
    for (std::string_view g : segRegs) add(cat({g, ":memory"}));
    for (std::string_view g : segRegs) add(cat({g, ":value"}));
    for (std::string_view t : {"Memory", "BYTE memory", "WORD memory", "DWORD memory", "Value",
                               "BYTE value", "WORD value", "DWORD value"})
        add(std::string(t));
    add("Value = " + Quoted("1"));
    for (std::string_view s : {"@CODE", "@DATA", "@SSEG", "@BSS", "@FSEG", "@GSEG"}) add(Quoted(s));
    for (std::string_view b : {"INS", "MOVS", "OUTS", "LODS", "STOS", "CMPS", "SCAS"})
        for (std::string_view suffix : {"", "B", "W", "D"}) add(Quoted(cat({b, suffix})));
    for (std::string_view m : basePairs) add(std::string(m));
    for (std::string_view m : bases) add(cat({m, "+memory"}));
    for (std::string_view m : bases) add(cat({m, "+value"}));
    for (std::string_view r :
         {"DL",  "BL",  "AH",  "CH",  "DH",  "BH",  "CX",  "SP",  "BP",  "ECX", "EDX",
          "EBX", "ESP", "EBP", "ESI", "EDI", "CR0", "CR2", "CR3", "CR4", "DR0", "DR1",
          "DR2", "DR3", "DR6", "DR7", "TR3", "TR4", "TR5", "TR6", "TR7"})
        add(cat({r, " register"}));
    for (std::string_view t : {"[SI]", "[DI]", "[BX]", "[name]", "[value]"}) add(std::string(t));
    for (std::string_view g : segRegs) {
        for (std::string_view m : basePairs) add(cat({"[", g, ":", m, "]"}));
        for (std::string_view m : bases) add(cat({"[", g, ":", m, "+Memory]"}));
        for (std::string_view m : bases) add(cat({"[", g, ":", m, "+Value]"}));
    }
    add("Value " + Quoted("7"));
    add(Quoted("seg:offset"));
    return items;
}

} // namespace

const std::vector<std::string>& OperandTypeItems() {
    static const std::vector<std::string> items = BuildItems();
    return items;
}

std::string_view OperandTypeText(std::int64_t code) {
    const std::vector<std::string>& items = OperandTypeItems();
    if (code == FarAddressTypeCode) return items[FarAddressItem];
    if (code < 0 || code >= FarAddressItem) return "---";
    return items[static_cast<std::size_t>(code)];
}

} // namespace ide
