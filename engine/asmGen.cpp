#include "asmGen.h"

#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>

#include "PathName.h"
#include "asmCPU.h"
#include "asmCode.h"
#include "asmEqu.h"
#include "asmError.h"
#include "asmHdr.h"
#include "asmIdent.h"
#include "asmMacro.h"
#include "asmMain.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmReg.h"
#include "asmSeg.h"
#include "asmSrc.h"

namespace engine {

Status ReadDirectiveItem(Engine& e, std::string_view directive, std::string& word) {
    if (!LineGetName(e, word)) return Status::Failed();
    if (word.empty()) return ReportAsmError(e, "Item expected [" + std::string(directive) + "]!");
    return Status::Ok();
}

void ReportInvalidItem(Engine& e, const std::string& word, std::string_view directive) {
    ReportAsmError(e, "Invalid Item [" + word + "] [" + std::string(directive) + "]!");
}

bool ReadDirectiveTarget(Engine& e, std::string& name, std::string_view directive) {
    if (!LineGetName(e, name)) return false;
    if (name.empty()) {
        ReportAsmError(e, "Target Equate expected [" + std::string(directive) + "]!");
        return false;
    }
    return true;
}

Status ReadDirectiveType(Engine& e, std::string_view directive, std::int32_t& code) {
    const std::string inDirective = " [" + std::string(directive) + "]!";
    return ReadTypeWord(e, "Type expected" + inDirective, "Invalid Type [", "]" + inDirective,
                        code);
}

Status ReadTypeWord(Engine& e, std::string_view missing, std::string_view invalidHead,
                    std::string_view invalidTail, std::int32_t& code) {
    code = SIZE_NONE;
    std::string word;
    if (!LineGetName(e, word)) return Status::Failed();
    if (word.empty()) return ReportAsmError(e, missing);
    code = TypeWordCode(word);
    if (code == SIZE_NONE)
        return ReportAsmError(e, std::string(invalidHead).append(word).append(invalidTail));
    return Status::Ok();
}

namespace {

void AssignInteger(Engine& e, const std::string& target, std::int64_t value) {
    if (!StatementFailed(e)) SetIntegerEquate(e, target, value);
}

// The run's current expansion, or nullptr (after the message) outside one.
const TSource* Expansion(Engine& e, const SourceModule& sources, std::string_view message) {
    const TSource& src = CurrentSource(sources);
    if (src.kind != SOURCE_EXPANSION) {
        ReportAsmError(e, message);
        return nullptr;
    }
    return &src;
}

} // namespace

bool ReadParameter(Engine& e, const SourceModule& sources, std::string& text) {
    const TSource* src = Expansion(e, sources, "Can only get Parameter from [MACRO/OBJECT]!");
    if (src == nullptr) return false;
    const std::int64_t count = src->argCount;
    std::int64_t index = 0;
    if (!EvalExpr(e, index)) return false;
    if (index < 0 || index >= count) {
        ReportAsmError(e, "Invalid Parameter Index [" + std::to_string(index) + "]!");
        return false;
    }
    text.assign(ExpansionArg(e, index));
    return true;
}

TimeLocale::~TimeLocale() {
    if (locale_ != locale_t{}) ::freelocale(locale_);
}

std::string TimeLocale::Now(const char* format) {
    if (!tried_) {
        tried_ = true;
        locale_ = ::newlocale(LC_TIME_MASK, "", locale_t{});
    }
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (localtime_r(&now, &parts) == nullptr) return {};
    char buf[128];
    const std::size_t n = locale_ != locale_t{}
                              ? ::strftime_l(buf, sizeof buf, format, &parts, locale_)
                              : std::strftime(buf, sizeof buf, format, &parts);
    return std::string(buf, n);
}

namespace {

// --- path parts: "\", "/" and ":" separate (zfs::IsNameSeparator) -------------------------

std::string ExtractFilePath(std::string_view path) {
    return std::string(path.substr(0, path.size() - zfs::FileNamePart(path).size()));
}

std::string ExtractFileDir(std::string_view path) {
    std::string dir = ExtractFilePath(path);
    const std::size_t n = dir.size();
    // A final folder separator goes, unless it ends a root ("C:\", "\\", "/").
    if (n > 0 && zfs::IsFolderSeparator(dir[n - 1])) {
        const bool root = n == 1 || zfs::IsNameSeparator(dir[n - 2]);
        if (!root) dir.pop_back();
    }
    return dir;
}

// --- .GET ----------------------------------------------------------------------------------

enum GetItem : int {
    GET_PARAMETER,
    GET_PARAMCOUNT,
    GET_ARRAYCOUNT,
    GET_MAINSOURCE,
    GET_INITDATASOURCE,
    GET_ENDDATASOURCE,
    GET_OUTPUTFILE,
    GET_CURRENTFILE,
    GET_EXTRACTFILEDIR,
    GET_EXTRACTFILEEXT,
    GET_EXTRACTFILENAME,
    GET_EXTRACTFILEPATH,
    GET_MAJORVERSION,
    GET_MINORVERSION,
    GET_RELEASE,
    GET_BUILD,
    GET_DATE,
    GET_TIME
};

using WordMap = std::unordered_map<std::string_view, int>;

const WordMap& GetItems() {
    static const WordMap m = {
        {"PARAMETER", GET_PARAMETER},
        {"PARAMCOUNT", GET_PARAMCOUNT},
        {"ARRAYCOUNT", GET_ARRAYCOUNT},
        {"MAINSOURCE", GET_MAINSOURCE},
        {"INITDATASOURCE", GET_INITDATASOURCE},
        {"ENDDATASOURCE", GET_ENDDATASOURCE},
        {"OUTPUTFILE", GET_OUTPUTFILE},
        {"CURRENTFILE", GET_CURRENTFILE},
        {"EXTRACTFILEDIR", GET_EXTRACTFILEDIR},
        {"EXTRACTFILEEXT", GET_EXTRACTFILEEXT},
        {"EXTRACTFILENAME", GET_EXTRACTFILENAME},
        {"EXTRACTFILEPATH", GET_EXTRACTFILEPATH},
        {"MAJORVERSION", GET_MAJORVERSION},
        {"MINORVERSION", GET_MINORVERSION},
        {"RELEASE", GET_RELEASE},
        {"BUILD", GET_BUILD},
        {"DATE", GET_DATE},
        {"TIME", GET_TIME},
    };
    return m;
}

int FindWord(const WordMap& m, const std::string& word) {
    const auto it = m.find(word);
    return it == m.end() ? -1 : it->second;
}

void GetArrayCount(Engine& e, const std::string& target) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Array Name expected [.GET]!");
        return;
    }
    const std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) {
        ReportAsmError(e, "Identifier not found [" + name + "]!");
        return;
    }
    const TIdent& id = Ident(e, idx);
    if (id.type != IdentType::MEMORY) {
        ReportAsmError(e, "Identifier is not an Array [" + name + "]!");
        return;
    }
    const std::int64_t element = SizeCodeBytes(id.memoryType);
    AssignInteger(e, target, element > 0 ? id.size / element : 0);
}

// MAINSOURCE, INITDATASOURCE, ENDDATASOURCE, OUTPUTFILE, CURRENTFILE: that file's name.
std::string RunFileName(const MainState& m, const SourceModule& sources, int item) {
    switch (item) {
    case GET_MAINSOURCE:
        return m.MainSourceName;
    case GET_INITDATASOURCE:
        return m.InitSourceName;
    case GET_ENDDATASOURCE:
        return m.EndSourceName;
    case GET_OUTPUTFILE:
        return m.OutputFileName;
    default:
        return OuterSource(sources).name;
    }
}

// EXTRACTFILEDIR, EXTRACTFILEEXT, EXTRACTFILENAME, EXTRACTFILEPATH: that part of the path
// the statement gives.
void GetFilePart(Engine& e, ValuePoolModule& pool, int item, const std::string& target) {
    std::string path;
    if (!EvalString(e, path)) return;
    const std::string part = item == GET_EXTRACTFILEDIR    ? ExtractFileDir(path)
                             : item == GET_EXTRACTFILEEXT  ? std::string(zfs::ExtensionOf(path))
                             : item == GET_EXTRACTFILENAME ? std::string(zfs::FileNamePart(path))
                                                           : ExtractFilePath(path);
    SetStringEquateText(e, pool, target, part);
}

// MAJORVERSION, MINORVERSION, RELEASE, BUILD: the version sources see, 1.9.10 build 41.
std::int64_t VersionPart(int item) {
    switch (item) {
    case GET_MAJORVERSION:
        return 1;
    case GET_MINORVERSION:
        return 9;
    case GET_RELEASE:
        return 10;
    default:
        return 41;
    }
}

// Stores the item's value in the target equate.
void GetItem(Engine& e, const MainState& m, const SourceModule& sources, ValuePoolModule& pool,
             TimeLocale& time, int item, const std::string& target) {
    switch (item) {
    case GET_PARAMETER: {
        std::string text;
        if (ReadParameter(e, sources, text)) SetStringEquateText(e, pool, target, text);
        return;
    }
    case GET_PARAMCOUNT: {
        const TSource* src =
            Expansion(e, sources, "Can only get Parameter Count from [MACRO/OBJECT]!");
        if (src != nullptr) AssignInteger(e, target, src->argCount);
        return;
    }
    case GET_ARRAYCOUNT:
        GetArrayCount(e, target);
        return;
    case GET_MAINSOURCE:
    case GET_INITDATASOURCE:
    case GET_ENDDATASOURCE:
    case GET_OUTPUTFILE:
    case GET_CURRENTFILE:
        SetStringEquateText(e, pool, target, RunFileName(m, sources, item));
        return;
    case GET_EXTRACTFILEDIR:
    case GET_EXTRACTFILEEXT:
    case GET_EXTRACTFILENAME:
    case GET_EXTRACTFILEPATH:
        GetFilePart(e, pool, item, target);
        return;
    case GET_MAJORVERSION:
    case GET_MINORVERSION:
    case GET_RELEASE:
    case GET_BUILD:
        AssignInteger(e, target, VersionPart(item));
        return;
    case GET_DATE:
    case GET_TIME:
        SetStringEquateText(e, pool, target, time.Now(item == GET_DATE ? "%x" : "%X"));
        return;
    default:
        return;
    }
}

} // namespace

void SetStringEquateText(Engine& e, ValuePoolModule& pool, std::string_view name,
                         std::string_view text) {
    const std::int64_t start = pool.ValuePoolCount();
    SetStringEquate(e, pool, name, true, static_cast<std::int64_t>(text.size()), start);
    if (StatementFailed(e)) return;
    for (char c : text) PutPoolValue(pool, static_cast<unsigned char>(c));
}

void HandleGet(Engine& e, const MainState& m, const SourceModule& sources, ValuePoolModule& pool,
               TimeLocale& time) {
    std::string word;
    if (!ReadDirectiveItem(e, ".GET", word)) return;
    const int item = FindWord(GetItems(), word);
    if (item < 0) {
        ReportInvalidItem(e, word, ".GET");
        return;
    }
    std::string target;
    if (!LineGetName(e, target)) return;
    if (target.empty()) {
        ReportAsmError(e, item == GET_PARAMETER ? "Source String Equate expected [.GET PARAMETER]!"
                                                : "Target Equate expected [.GET]!");
        return;
    }
    GetItem(e, m, sources, pool, time, item, target);
}

// --- .GEN ----------------------------------------------------------------------------------

namespace {

enum GenItem : int {
    GEN_VALUE,
    GEN_TEXT,
    GEN_RELADDRESS,
    GEN_MEMADDRESS,
    GEN_SEGOFFSET,
    GEN_SEGSIZE,
    GEN_GETRELOCITEM,
    GEN_GETRELOCLEN,
    GEN_GETPROCESSORVALUE,
    GEN_GETREGCODE,
    GEN_GETREGVALUE
};

const WordMap& GenItems() {
    static const WordMap m = {
        {"VALUE", GEN_VALUE},
        {"TEXT", GEN_TEXT},
        {"RELADDRESS", GEN_RELADDRESS},
        {"MEMADDRESS", GEN_MEMADDRESS},
        {"SEGOFFSET", GEN_SEGOFFSET},
        {"SEGSIZE", GEN_SEGSIZE},
        {"GETRELOCITEM", GEN_GETRELOCITEM},
        {"GETRELOCLEN", GEN_GETRELOCLEN},
        {"GETPROCESSORVALUE", GEN_GETPROCESSORVALUE},
        {"GETREGCODE", GEN_GETREGCODE},
        {"GETREGVALUE", GEN_GETREGVALUE},
    };
    return m;
}

// RELADDRESS, MEMADDRESS, SEGOFFSET, SEGSIZE: type, name, tail.
void GenAddress(Engine& e, int item) {
    std::int32_t type = 0;
    if (!ReadDirectiveType(e, ".GEN", type)) return;
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Name expected [.GEN]!");
        return;
    }
    std::int64_t segment = -1;
    if (item == GEN_SEGOFFSET || item == GEN_SEGSIZE) {
        segment = FindSegment(e, name);
        if (segment < 0) {
            ReportAsmError(e, "Segment not found [" + name + "] [.GEN]!");
            return;
        }
    }
    std::int64_t constant = 0;
    const Status read = EvalOperatorTail(e, constant);
    const std::int32_t op = LastOperator(e);
    if (!read) return;
    switch (item) {
    case GEN_RELADDRESS:
        AddCodeItem(e, {name, type, op, constant, -1, CODE_RELATIVE});
        break;
    case GEN_MEMADDRESS:
        AddCodeItem(e, {name, type, op, constant, -1, CODE_MEMORY});
        break;
    case GEN_SEGOFFSET:
        AddCodeItem(e, {{}, type, op, constant, segment, CODE_SEG_OFFSET});
        break;
    default:
        AddCodeItem(e, {{}, type, op, constant, segment, CODE_SEG_SIZE});
        break;
    }
}

// GETREGCODE, GETREGVALUE: register name, target.
void GenRegister(Engine& e, const RegisterModule& regs, int item) {
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Register Name expected [.GEN]!");
        return;
    }
    const std::int64_t reg = FindRegister(regs, name);
    if (reg < 0) {
        ReportAsmError(e, "Register not found [" + name + "] [.GEN]!");
        return;
    }
    std::string target;
    if (!ReadDirectiveTarget(e, target, ".GEN")) return;
    AssignInteger(e, target,
                  item == GEN_GETREGCODE ? RegisterCode(regs, reg) : RegisterValue(regs, reg));
}

// VALUE: a type and a value of that size.
void GenValue(Engine& e) {
    std::int32_t type = 0;
    if (!ReadDirectiveType(e, ".GEN", type)) return;
    std::int64_t v = 0;
    if (EvalSized(e, type, v)) EmitValueItem(e, type, v);
}

// TEXT: a string, one byte a character.
void GenText(Engine& e) {
    std::string text;
    if (!EvalString(e, text)) return;
    for (char c : text)
        if (!EmitValueItem(e, SIZE_BYTE, static_cast<unsigned char>(c))) return;
}

// GETRELOCITEM: index, target.
void GenRelocItem(Engine& e, const std::vector<std::int64_t>& list) {
    std::int64_t index = 0;
    if (!EvalSized(e, SIZE_DWORD, index)) return;
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) {
        ReportAsmError(e, "Item Index out of range [.GEN]!");
        return;
    }
    std::string target;
    if (ReadDirectiveTarget(e, target, ".GEN"))
        AssignInteger(e, target, list[static_cast<std::size_t>(index)]);
}

// GETPROCESSORVALUE: target.
void GenProcessorValue(Engine& e, const ProcessorModule& cpu) {
    std::string target;
    if (!ReadDirectiveTarget(e, target, ".GEN")) return;
    std::int64_t value = 0;
    if (!CurrentProcessorValue(cpu, value)) {
        ReportAsmError(e, "No Processor selected [.GEN]!");
        return;
    }
    AssignInteger(e, target, value);
}

} // namespace

void HandleGen(Engine& e, const RegisterModule& regs, const HeaderModule& hdr,
               const ProcessorModule& cpu) {
    std::string word;
    if (!ReadDirectiveItem(e, ".GEN", word)) return;
    const int item = FindWord(GenItems(), word);
    if (item < 0) {
        ReportInvalidItem(e, word, ".GEN");
        return;
    }
    switch (item) {
    case GEN_VALUE:
        GenValue(e);
        return;
    case GEN_TEXT:
        GenText(e);
        return;
    case GEN_RELADDRESS:
    case GEN_MEMADDRESS:
    case GEN_SEGOFFSET:
    case GEN_SEGSIZE:
        GenAddress(e, item);
        return;
    case GEN_GETRELOCITEM:
        GenRelocItem(e, hdr.RelocationList);
        return;
    case GEN_GETRELOCLEN: {
        std::string target;
        if (ReadDirectiveTarget(e, target, ".GEN"))
            AssignInteger(e, target, static_cast<std::int64_t>(hdr.RelocationList.size()));
        return;
    }
    case GEN_GETPROCESSORVALUE:
        GenProcessorValue(e, cpu);
        return;
    default:
        GenRegister(e, regs, item);
        return;
    }
}

// --- dynamic arrays ------------------------------------------------------------------------

const TDynArrayItem& TDynArray::ItemAt(std::int64_t i) const {
    static const TDynArrayItem cleared{};
    if (i < 0) return cleared;
    const auto c = static_cast<std::size_t>(i / ChunkItems);
    if (c >= chunks.size() || !chunks[c]) return cleared;
    return (*chunks[c])[static_cast<std::size_t>(i % ChunkItems)];
}

TDynArrayItem& TDynArray::ItemForWrite(std::int64_t i) {
    const auto c = static_cast<std::size_t>(i / ChunkItems);
    if (c >= chunks.size()) chunks.resize(c + 1);
    if (!chunks[c]) chunks[c] = std::make_unique<Chunk>();
    return (*chunks[c])[static_cast<std::size_t>(i % ChunkItems)];
}

void TDynArray::SetLength(std::int64_t n) {
    if (n < length) {
        const auto last = static_cast<std::size_t>(n / ChunkItems);
        if (chunks.size() > last + 1) chunks.resize(last + 1);
        if (last < chunks.size() && chunks[last]) {
            Chunk& chunk = *chunks[last];
            for (auto k = static_cast<std::size_t>(n % ChunkItems) + 1; k < chunk.size(); ++k)
                chunk[k] = TDynArrayItem{};
        }
    }
    length = n;
}

void ResetGenState(GenModule& g) {
    g.ParseBuffer = TParse{};
    g.DynArrayTable.Clear();
    g.ItemName.clear();
}

std::string ParserLastName(const GenModule& g) {
    return g.ParseBuffer.lastName;
}

std::string DynArrayItemName(const GenModule& g) {
    return g.ItemName;
}

std::int64_t FindDynArray(const GenModule& g, std::string_view name) {
    return g.DynArrayTable.Find(name);
}

const TDynArray& DynArrayAt(const GenModule& g, std::int64_t index) {
    return g.DynArrayTable[static_cast<std::size_t>(index)];
}

TDynArray& DynArrayAt(GenModule& g, std::int64_t index) {
    return g.DynArrayTable[static_cast<std::size_t>(index)];
}

namespace {

// The array's index, or -1 after "Dynamic Array not found".
std::int64_t FindDynArrayOrReport(Engine& e, const GenModule& g, std::string_view name) {
    const std::int64_t idx = FindDynArray(g, name);
    if (idx < 0) ReportAsmError(e, "Dynamic Array not found [" + std::string(name) + "]!");
    return idx;
}

bool ValidDynArrayLength(Engine& e, std::string_view name, std::int64_t length) {
    if (length >= 0 && length <= MaxDynArrayLength) return true;
    ReportAsmError(e, "Invalid Dynamic Array length [" + std::string(name) + "]!");
    return false;
}

} // namespace

bool NewDynArray(Engine& e, GenModule& g, std::string_view name, std::uint8_t type,
                 std::int64_t length) {
    if (FindDynArray(g, name) >= 0) {
        ReportAsmError(e, "Dynamic Array already exists [" + std::string(name) + "]!");
        return false;
    }
    if (!ValidDynArrayLength(e, name, length)) return false;
    TDynArray a;
    a.name.assign(name);
    a.type = type;
    a.SetLength(length);
    g.DynArrayTable.Add(std::move(a));
    return true;
}

bool SetDynArrayLength(Engine& e, GenModule& g, std::string_view name, std::int64_t length) {
    const std::int64_t idx = FindDynArrayOrReport(e, g, name);
    if (idx < 0 || !ValidDynArrayLength(e, name, length)) return false;
    DynArrayAt(g, idx).SetLength(length);
    return true;
}

std::int64_t GetDynArrayLength(Engine& e, GenModule& g, std::string_view name) {
    const std::int64_t idx = FindDynArrayOrReport(e, g, name);
    return idx < 0 ? 0 : DynArrayAt(g, idx).length;
}

std::int64_t GetDynArrayType(Engine& e, GenModule& g, std::string_view name) {
    const std::int64_t idx = FindDynArrayOrReport(e, g, name);
    return idx < 0 ? 0 : DynArrayAt(g, idx).type;
}

TDynArrayItem GetDynArrayItem(Engine& e, GenModule& g, std::string_view name, std::int64_t index) {
    const std::int64_t idx = FindDynArrayOrReport(e, g, name);
    if (idx < 0) return {};
    const TDynArray& a = DynArrayAt(g, idx);
    if (index < 0 || index > a.length) {
        ReportAsmError(e, "Index of out limit [" + std::string(name) + "]!");
        return {};
    }
    TDynArrayItem item = a.ItemAt(index);
    g.ItemName = item.nameText;
    return item;
}

// --- .DYNARRAY -----------------------------------------------------------------------------

namespace {

enum DynItem : int {
    DYNI_NEW,
    DYNI_SETLENGTH,
    DYNI_GETLENGTH,
    DYNI_GETTYPE,
    DYNI_SETITEM,
    DYNI_GETITEM,
    DYNI_GETNAME
};

const WordMap& DynItems() {
    static const WordMap m = {
        {"NEW", DYNI_NEW},         {"SETLENGTH", DYNI_SETLENGTH}, {"GETLENGTH", DYNI_GETLENGTH},
        {"GETTYPE", DYNI_GETTYPE}, {"SETITEM", DYNI_SETITEM},     {"GETITEM", DYNI_GETITEM},
        {"GETNAME", DYNI_GETNAME},
    };
    return m;
}

void DynNew(Engine& e, GenModule& g, const std::string& name) {
    std::string word;
    if (!LineGetName(e, word)) return;
    if (word.empty()) {
        ReportAsmError(e, "Dynamic Array Type expected [.DYNARRAY]!");
        return;
    }
    std::uint8_t type;
    if (word == "VALUE")
        type = DYN_VALUE;
    else if (word == "STRING")
        type = DYN_STRING;
    else if (word == "NAME")
        type = DYN_NAME;
    else {
        ReportAsmError(e, "Invalid Dynamic Array Type [" + word + "]!");
        return;
    }
    std::int64_t length = 0;
    if (EvalSized(e, SIZE_DWORD, length)) NewDynArray(e, g, name, type, length);
}

// The index of SETITEM, GETITEM and GETNAME: 0 .. length; -1 after the message.
std::int64_t ReadItemIndex(Engine& e, const TDynArray& a) {
    std::int64_t index = 0;
    if (!EvalSized(e, SIZE_DWORD, index)) return -1;
    if (index < 0 || index > a.length) {
        ReportAsmError(e, "Dynamic Array Index out of limit [" + a.name + "]!");
        return -1;
    }
    return index;
}

void DynSetItem(Engine& e, GenModule& g, ValuePoolModule& pool, std::int64_t idx) {
    const std::int64_t index = ReadItemIndex(e, DynArrayAt(g, idx));
    if (index < 0) return;
    TDynArrayItem item;
    switch (DynArrayAt(g, idx).type) {
    case DYN_VALUE:
        if (!EvalExpr(e, item.value)) return;
        break;
    case DYN_STRING: {
        std::string text;
        if (!EvalString(e, text)) return;
        item.textStart = StartPoolRun(pool);
        item.textLength = static_cast<std::int64_t>(text.size());
        for (char c : text) PutPoolValue(pool, static_cast<unsigned char>(c));
        break;
    }
    default:
        if (!LineGetName(e, item.nameText)) return;
        if (item.nameText.empty()) {
            ReportAsmError(e, "Name expected [.DYNARRAY]");
            return;
        }
        break;
    }
    DynArrayAt(g, idx).ItemForWrite(index) = std::move(item);
}

void DynGetItem(Engine& e, const GenModule& g, ValuePoolModule& pool, std::int64_t idx) {
    const std::int64_t index = ReadItemIndex(e, DynArrayAt(g, idx));
    if (index < 0) return;
    std::string target;
    if (!ReadDirectiveTarget(e, target, ".DYNARRAY")) return;
    const TDynArray& a = DynArrayAt(g, idx);
    const TDynArrayItem& item = a.ItemAt(index);
    switch (a.type) {
    case DYN_VALUE:
        AssignInteger(e, target, item.value);
        break;
    case DYN_STRING: {
        // The equate shares the item's run: no copy.
        const std::int64_t start = item.textStart, length = item.textLength;
        SetStringEquate(e, pool, target, true, length, start);
        break;
    }
    default:
        ReportAsmError(e, "[GETITEM] is not allowed in Name-Array, use [GETNAME] instead "
                          "[.DYNARRAY]!");
        break;
    }
}

void DynGetName(Engine& e, GenModule& g, std::int64_t idx) {
    const std::int64_t index = ReadItemIndex(e, DynArrayAt(g, idx));
    if (index < 0) return;
    const TDynArray& a = DynArrayAt(g, idx);
    if (a.type != DYN_NAME) {
        ReportAsmError(e, "[GETNAME] is not allowed in Value-/String-Array, use [GETITEM] "
                          "instead [.DYNARRAY]!");
        return;
    }
    g.ItemName = a.ItemAt(index).nameText;
}

} // namespace

void HandleDynArray(Engine& e, GenModule& g, ValuePoolModule& pool) {
    std::string word;
    if (!ReadDirectiveItem(e, ".DYNARRAY", word)) return;
    const int item = FindWord(DynItems(), word);
    if (item < 0) {
        ReportInvalidItem(e, word, ".DYNARRAY");
        return;
    }
    std::string name;
    if (!LineGetName(e, name)) return;
    if (name.empty()) {
        ReportAsmError(e, "Dynamic Array Name expected [.DYNARRAY]!");
        return;
    }
    if (item == DYNI_NEW) {
        DynNew(e, g, name);
        return;
    }
    if (item == DYNI_SETLENGTH) {
        std::int64_t length = 0;
        if (EvalExpr(e, length)) SetDynArrayLength(e, g, name, length);
        return;
    }
    const std::int64_t idx = FindDynArrayOrReport(e, g, name);
    if (idx < 0) return;
    std::string target;
    switch (item) {
    case DYNI_GETLENGTH:
        if (ReadDirectiveTarget(e, target, ".DYNARRAY"))
            AssignInteger(e, target, DynArrayAt(g, idx).length);
        return;
    case DYNI_GETTYPE:
        if (ReadDirectiveTarget(e, target, ".DYNARRAY"))
            AssignInteger(e, target, DynArrayAt(g, idx).type);
        return;
    case DYNI_SETITEM:
        DynSetItem(e, g, pool, idx);
        return;
    case DYNI_GETITEM:
        DynGetItem(e, g, pool, idx);
        return;
    default:
        DynGetName(e, g, idx);
        return;
    }
}

} // namespace engine
