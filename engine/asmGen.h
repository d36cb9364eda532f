// Script directives: .GET and .GEN, the .PARSER buffer with its own evaluator, and dynamic
// arrays (.DYNARRAY).
#pragma once

#include <array>
#include <cstdint>
#include <locale.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "NamedTable.h"
#include "asmError.h"
#include "asmReg.h"

namespace engine {

struct AliasModule;
struct Engine;
struct ErrorCounters;
struct HeaderModule;
struct MainState;
struct ProcessorModule;
struct RegisterModule;
struct SourceModule;
struct ValuePoolModule;

// The one parse buffer of the run.
struct TParse {
    std::string bytes;
    std::int64_t length = 0;
    std::int64_t position = 0;
    std::string lastName;          // "@PARSENAME@"
    std::int32_t lastOperator = 0; // operator code of the buffer's last operator tail
};

enum DynArrayType : std::uint8_t {
    DYN_VALUE = 0,
    DYN_STRING = 1,
    DYN_NAME = 2,
    DYN_REAL = 3 // shown by the viewer, made by no directive
};

struct TDynArrayItem {
    std::string nameText;
    std::int64_t value = 0;
    std::int64_t textStart = 0; // value-pool run of a string item
    std::int64_t textLength = 0;
};

// Bound of a dynamic array's length.
inline constexpr std::int64_t MaxDynArrayLength = 16777216;

struct TDynArray {
    static constexpr std::int64_t ChunkItems = 1024;
    using Chunk = std::array<TDynArrayItem, ChunkItems>;

    std::string name;
    std::uint8_t type = DYN_VALUE;
    std::int64_t length = 0;
    // Items 0 .. length, in chunks made when an item in them is first written; an item of a
    // chunk not made is a cleared item. So a long array costs memory only for the parts the
    // source has written. Items above the length are always cleared.
    std::vector<std::unique_ptr<Chunk>> chunks;

    // Item i (0 <= i <= length), or a cleared item when it is not stored.
    const TDynArrayItem& ItemAt(std::int64_t i) const;
    // Item i for writing (0 <= i <= length).
    TDynArrayItem& ItemForWrite(std::int64_t i);
    // Sets the length; items above a smaller length are cleared.
    void SetLength(std::int64_t n);
};

// The user's date and time formats (LC_TIME as the environment sets it) for .GET DATE and
// TIME, loaded when first asked for: loading a locale takes longer than a short run. A locale
// object of its own leaves the process's locale alone, which another thread may be reading.
class TimeLocale {
  public:
    TimeLocale() = default;
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;
    ~TimeLocale();
    // The local time now in the strftime format; in the process's formats when the user's
    // cannot be loaded.
    std::string Now(const char* format);

  private:
    locale_t locale_ = locale_t{};
    bool tried_ = false;
};

struct GenModule {
    TParse ParseBuffer;
    TimeLocale Time;
    zfs::NamedTable<TDynArray> DynArrayTable;
    std::string ItemName;       // "@ITEMNAME@"

    std::int64_t DynArrayCount() const { return static_cast<std::int64_t>(DynArrayTable.size()); }
};

// Empties the parse buffer, the dynamic arrays and the item-name text.
void ResetGenState(GenModule& g);

// Names the line scanner replaces: "@PARSENAME@" and "@ITEMNAME@".
std::string ParserLastName(const GenModule& g);
std::string DynArrayItemName(const GenModule& g);
// The two on the engine's (Engine.cpp), for the readers that replace @PARSENAME@ and @ITEMNAME@.
std::string ParserLastName(const Engine& e);
std::string DynArrayItemName(const Engine& e);

// Stores text as a STRING equate (a new pool run), defining the name when unknown. The form
// without the pool is for units that are not given it (bound at the top, Engine.cpp).
void SetStringEquateText(Engine& e, ValuePoolModule& pool, std::string_view name,
                         std::string_view text);
void SetStringEquateText(Engine& e, std::string_view name, std::string_view text);

// Dynamic arrays. The getters report "Dynamic Array not found [" name "]!" for an unknown
// name and yield 0 or a cleared item.
bool NewDynArray(Engine& e, GenModule& g, std::string_view name, std::uint8_t type,
                 std::int64_t length);
std::int64_t FindDynArray(const GenModule& g, std::string_view name);
// The array at an index FindDynArray gave.
const TDynArray& DynArrayAt(const GenModule& g, std::int64_t index);
TDynArray& DynArrayAt(GenModule& g, std::int64_t index);
bool SetDynArrayLength(Engine& e, GenModule& g, std::string_view name, std::int64_t length);
std::int64_t GetDynArrayLength(Engine& e, GenModule& g, std::string_view name);
std::int64_t GetDynArrayType(Engine& e, GenModule& g, std::string_view name);
// A copy of the item; also makes its name text the item-name text. An index outside
// 0 .. length reports "Index of out limit [" name "]!".
TDynArrayItem GetDynArrayItem(Engine& e, GenModule& g, std::string_view name, std::int64_t index);

// The parse buffer's character routines; it reads through the character aliases.
void ParserLoad(TParse& b, const ValuePoolModule& values, std::int64_t length,
                std::int64_t poolStart);
void ParserLoadText(TParse& b, std::string_view text);
void ParserSetPos(TParse& b, std::int64_t position);
void ParserNextChar(TParse& b);
bool ParserAtEnd(const TParse& b);
char ParserChar(const TParse& b, const AliasModule& a);
char ParserCharAt(const TParse& b, const AliasModule& a, std::int64_t position);
void ParserSkipBlanks(TParse& b, const AliasModule& a);
void ParserIgnoreChar(TParse& b, const AliasModule& a, std::int64_t code);
// The name also becomes the buffer's last name; "@ITEMNAME@" reads as the item-name text.
void ParserGetNameInto(Engine& e, GenModule& g, const AliasModule& a, std::string& out);
std::string ParserGetName(Engine& e, GenModule& g, const AliasModule& a);
std::string ParserGetQuoted(Engine& e, TParse& b, const AliasModule& a);

// The words of .GET, .GEN and .PARSER; directive names the statement in messages.
// The item word; empty after the message.
Status ReadDirectiveItem(Engine& e, std::string_view directive, std::string& word);
void ReportInvalidItem(Engine& e, const std::string& word, std::string_view directive);
// The target equate's name; false after the message when there is none.
bool ReadDirectiveTarget(Engine& e, std::string& name, std::string_view directive);
// A type word BYTE .. TENBYTE; 0 after the message.
Status ReadDirectiveType(Engine& e, std::string_view directive, std::int32_t& code);
// The same with the messages given: missing when there is no word, invalidHead, the word and
// invalidTail when it is no type.
Status ReadTypeWord(Engine& e, std::string_view missing, std::string_view invalidHead,
                    std::string_view invalidTail, std::int32_t& code);
// The argument of the current expansion that the statement's index picks, as text; false
// after the message. The form without the sources is bound at the top (Engine.cpp).
bool ReadParameter(Engine& e, const SourceModule& sources, std::string& text);
bool ReadParameter(Engine& e, std::string& text);

// Directives.
void HandleGet(Engine& e);
void HandleGet(Engine& e, const MainState& m, const SourceModule& sources, ValuePoolModule& pool,
               TimeLocale& time);
void HandleGen(Engine& e);
void HandleGen(Engine& e, const RegisterModule& regs, const HeaderModule& hdr,
               const ProcessorModule& cpu);
void HandleParser(Engine& e);
void HandleParser(Engine& e, const ErrorCounters& errors, GenModule& g, const AliasModule& aliases,
                  const ValuePoolModule& pool);
void HandleDynArray(Engine& e);
void HandleDynArray(Engine& e, GenModule& g, ValuePoolModule& pool);

} // namespace engine
