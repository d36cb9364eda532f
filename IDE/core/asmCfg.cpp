// Configuration defaults, the value store and the text lists.
#include "asmCfg.h"

#include "Ascii.h"
#include "FileSys.h"
#include "RootFolder.h"
#include "TextLines.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <variant>

namespace ide {
namespace {

constexpr std::string_view kCRLF = "\r\n";

constexpr std::string_view kDefaultSourceFilters =
    "All Compatible Formats (*.asm; *.zds; *.inc; *.lib; *.txt)|*.asm; *.zds; *.inc; *.lib; "
    "*.txt|Assembler Source (*.asm)|*.asm|Data Source (*.zds)|*.zds|Include File "
    "(*.inc)|*.inc|Library File (*.lib)|*.lib|Text File (*.txt)|*.txt|All Files (*.*)|*.*";

constexpr std::string_view kDefaultExeFilters =
    "All Compatible Formats (*.bin; *.exe; *.com)|*.bin; *.exe; *.com|Binary File "
    "(*.bin)|*.bin|EXE File (*.exe)|*.exe|COM File (*.com)|*.com|All Files (*.*)|*.*";

// The text up to its first line break: a field must stay on its own line when written.
std::string_view OneLine(std::string_view s) {
    std::size_t cut = s.find_first_of("\r\n");
    return cut == std::string_view::npos ? s : s.substr(0, cut);
}

} // namespace

std::optional<std::int32_t> ParseDecimal(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::size_t start = s[0] == '-' ? 1 : 0;
    if (start == s.size()) return std::nullopt;
    for (std::size_t i = start; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

namespace {

// A list or store file larger than its limit, or with more entries, is none the IDE wrote:
// it is refused whole, before anything is built from it.
constexpr std::uintmax_t kMaxListFileBytes = 16u << 20;
constexpr std::uintmax_t kMaxStoreBytes = 4u << 20;
constexpr std::size_t kMaxStoreValues = 4096;

bool ReadLimitedFile(std::string_view path, std::uintmax_t limit, std::string& text) {
    if (!zfs::FileExists(path)) return false;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(zfs::ResolvePath(path), ec);
    return !ec && size <= limit && zfs::ReadWholeFile(path, text) && text.size() <= limit;
}

bool ReadListFile(std::string_view path, std::string& text) {
    return ReadLimitedFile(path, kMaxListFileBytes, text);
}

void AddLine(std::string& out, std::string_view field) {
    out += OneLine(field);
    out += kCRLF;
}

// The lines of a list file, read record by record: empty lines before a record are passed
// over, and lines missing at the end of the file read as given.
class RecordLines {
  public:
    explicit RecordLines(std::string_view text) : lines_(SplitLines(text)) {}
    // Moves to the next record's first line; false when there is none.
    bool NextRecord() {
        while (at_ < lines_.size() && lines_[at_].empty()) ++at_;
        return at_ < lines_.size();
    }
    std::string_view Next(std::string_view missing = {}) {
        return at_ < lines_.size() ? lines_[at_++] : missing;
    }

  private:
    std::vector<std::string_view> lines_;
    std::size_t at_ = 0;
};

// The lines of one record of Comp.dat and of Lib.dat, in their order.
constexpr std::string TCompiler::*kCompilerLines[] = {
    &TCompiler::name,       &TCompiler::ids,    &TCompiler::eds,      &TCompiler::filters,
    &TCompiler::exefilters, &TCompiler::stdext, &TCompiler::extrafile};
constexpr std::string TLib::*kLibLines[] = {&TLib::name, &TLib::description, &TLib::path};
// Ext.dat: these, then the action code and the image index.
constexpr std::string TFileType::*kFileTypeLines[] = {&TFileType::ext, &TFileType::name,
                                                      &TFileType::description, &TFileType::program};

template <class T, std::size_t N>
void ReadRecord(RecordLines& lines, T& record, std::string T::*const (&fields)[N]) {
    for (std::string T::*f : fields) record.*f = std::string(lines.Next());
}

template <class T, std::size_t N>
void AddRecord(std::string& out, const T& record, std::string T::*const (&fields)[N]) {
    for (std::string T::*f : fields) AddLine(out, record.*f);
}

template <std::size_t N> void AddRecent(std::array<std::string, N>& list, std::string_view path) {
    std::size_t hit = N;
    for (std::size_t i = 0; i < N; ++i)
        if (EqualsIgnoreCase(list[i], path)) {
            hit = i;
            break;
        }
    if (hit == 0) return;
    std::size_t last = hit == N ? N - 1 : hit;
    for (std::size_t j = last; j > 0; --j) list[j] = std::move(list[j - 1]);
    list[0] = std::string(path);
}

// One stored setting of a group (TDirCfg, TEditorCfg or TBuildCfg): its name in the store, its
// field, and the value SetDefaultConfig gives it. Loading, saving and the defaults all walk
// the tables below, whose order is the order of the stored file.
template <class S> struct Setting {
    std::string_view name;
    std::variant<std::string S::*, std::int32_t S::*, bool S::*> field;
    std::string_view text = {}; // a string's default, or its path below the root folder
    bool belowRoot = false;
    std::int32_t number = 0; // an integer's or a Boolean's default
};

template <class S>
constexpr Setting<S> Text(std::string_view name, std::string S::*f, std::string_view def = {}) {
    return {name, f, def};
}
template <class S>
constexpr Setting<S> UnderRoot(std::string_view name, std::string S::*f, std::string_view path) {
    return {name, f, path, true};
}
template <class S>
constexpr Setting<S> Number(std::string_view name, std::int32_t S::*f, std::int32_t def) {
    return {name, f, {}, false, def};
}
template <class S> constexpr Setting<S> Flag(std::string_view name, bool S::*f, bool def) {
    return {name, f, {}, false, def ? 1 : 0};
}

// rootdir's default is the root folder itself, which SetDefaultConfig sets.
constexpr Setting<TDirCfg> kDirSettings[] = {
    Text("rootdir", &TDirCfg::rootdir),
    UnderRoot("idsdir", &TDirCfg::idsdir, "IDS"),
    UnderRoot("edsdir", &TDirCfg::edsdir, "EDS"),
    UnderRoot("templatedir", &TDirCfg::templatedir, "Templates"),
    UnderRoot("tempdir", &TDirCfg::tempdir, "Temp"),
    UnderRoot("helpdir", &TDirCfg::helpdir, "Help"),
    UnderRoot("tooldir", &TDirCfg::tooldir, "Tools"),
    UnderRoot("projdir", &TDirCfg::projdir, "Projects"),
};

constexpr Setting<TEditorCfg> kEditorSettings[] = {
    Number("mainx", &TEditorCfg::mainx, 0),
    Number("mainy", &TEditorCfg::mainy, 0),
    Number("mainw", &TEditorCfg::mainw, 630),
    Number("mainh", &TEditorCfg::mainh, 460),
    Flag("mainmax", &TEditorCfg::mainmax, true),
    Number("prew", &TEditorCfg::prew, 640),
    Number("preh", &TEditorCfg::preh, 480),
    Number("actpage", &TEditorCfg::actpage, 0),
    Flag("projbox", &TEditorCfg::projbox, true),
    Flag("todobox", &TEditorCfg::todobox, false),
    Text("hpage", &TEditorCfg::hpage),
    Flag("weboff", &TEditorCfg::weboff, false),
    Number("printl", &TEditorCfg::printl, 400),
    Number("printt", &TEditorCfg::printt, 150),
    Number("printr", &TEditorCfg::printr, 4400),
    Number("printb", &TEditorCfg::printb, 6750),
    Number("cprintl", &TEditorCfg::cprintl, 1500),
    Number("cprintt", &TEditorCfg::cprintt, 1500),
    Number("cprintr", &TEditorCfg::cprintr, 1500),
    Number("cprintb", &TEditorCfg::cprintb, 1500),
    UnderRoot("urlfile", &TEditorCfg::urlfile, "URLs.dat"),
    UnderRoot("todofile", &TEditorCfg::todofile, "ToDo.dat"),
    UnderRoot("compfile", &TEditorCfg::compfile, "Comp.dat"),
    UnderRoot("extfile", &TEditorCfg::extfile, "Ext.dat"),
    UnderRoot("libfile", &TEditorCfg::libfile, "Lib.dat"),
    Number("updinterval", &TEditorCfg::updinterval, 0),
    Number("threadlv", &TEditorCfg::threadlv, 2),
    Number("realdelcnt", &TEditorCfg::realdelcnt, 1),
    Flag("rununreg", &TEditorCfg::rununreg, true),
};

// The settings the print dialogs' "Default" restores.
constexpr std::string_view kPrintMargins[] = {"printl",  "printt",  "printr",  "printb",
                                              "cprintl", "cprintt", "cprintr", "cprintb"};

constexpr Setting<TBuildCfg> kBuildSettings[] = {
    UnderRoot("ids", &TBuildCfg::ids, "IDS/init.zds"),
    UnderRoot("eds", &TBuildCfg::eds, "EDS/end.zds"),
    Text("dffilters", &TBuildCfg::dffilters, kDefaultSourceFilters),
    Text("defilters", &TBuildCfg::defilters, kDefaultExeFilters),
    Text("defext", &TBuildCfg::defext, "asm"),
    Flag("pmode", &TBuildCfg::pmode, true),
    Flag("autostart", &TBuildCfg::autostart, false),
    Number("asmspeed", &TBuildCfg::asmspeed, 2),
    Flag("displine", &TBuildCfg::displine, false),
    Flag("usecmd", &TBuildCfg::usecmd, false),
    Flag("asmdatafiles", &TBuildCfg::asmdatafiles, true),
    UnderRoot("asmpath", &TBuildCfg::asmpath, "asm.exe"),
    Text("asmparams", &TBuildCfg::asmparams, "-key"),
    Text("asmspacechr", &TBuildCfg::asmspacechr, "*"),
    Text("oswitch", &TBuildCfg::oswitch, "-opf:"),
};

// Calls f(name, field) for each setting of a group; Group is const for saving.
template <class Group, class S, std::size_t N, class F>
void VisitGroup(Group& group, const Setting<S> (&table)[N], F& f) {
    for (const Setting<S>& s : table) {
        std::visit([&](auto member) { f(s.name, group.*member); }, s.field);
    }
}

// root ends in a separator.
template <class S> void SetDefault(S& group, const Setting<S>& s, std::string_view root) {
    std::visit(
        [&](auto member) {
            auto& field = group.*member;
            using T = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::string>) {
                field = s.belowRoot ? std::string(root) + std::string(s.text) : std::string(s.text);
            } else if constexpr (std::is_same_v<T, bool>) {
                field = s.number != 0;
            } else {
                field = s.number;
            }
        },
        s.field);
}

template <class S, std::size_t N>
void SetDefaults(S& group, const Setting<S> (&table)[N], std::string_view root) {
    for (const Setting<S>& s : table) SetDefault(group, s, root);
}

// Defaults for the named settings alone; none of them lies below the root folder.
template <class S, std::size_t N, std::size_t M>
void SetDefaults(S& group, const Setting<S> (&table)[N], const std::string_view (&names)[M]) {
    for (const Setting<S>& s : table) {
        if (std::find(std::begin(names), std::end(names), s.name) != std::end(names)) {
            SetDefault(group, s, {});
        }
    }
}

// Calls f(name, field) for every stored value, in the stored order: the three groups, then
// the numbered entries of the recent lists, favourites and tools. Cfg is Config or const
// Config, so one walk serves loading and saving.
template <class Cfg, class F> void VisitValues(Cfg& c, F&& f) {
    VisitGroup(c.DirCfg, kDirSettings, f);
    VisitGroup(c.EditorCfg, kEditorSettings, f);
    VisitGroup(c.BuildCfg, kBuildSettings, f);
    std::string name;
    for (int k = 1; k <= kRecentFileCount; ++k) {
        name = "rec" + std::to_string(k);
        f(name, c.RecentFiles[static_cast<std::size_t>(k - 1)]);
    }
    for (int k = 1; k <= kRecentProjectCount; ++k) {
        name = "recprj" + std::to_string(k);
        f(name, c.RecentProjects[static_cast<std::size_t>(k - 1)]);
    }
    for (int k = 1; k <= kFavoriteCount; ++k) {
        auto i = static_cast<std::size_t>(k - 1);
        std::string n = std::to_string(k);
        f("favtitle" + n, c.Favorites[i].title);
        f("favurl" + n, c.Favorites[i].url);
        f("toolname" + n, c.Tools[i].name);
        f("toolpath" + n, c.Tools[i].path);
        f("toolimg" + n, c.Tools[i].image);
    }
}

struct ValueReader {
    const RegStore& store;
    void operator()(std::string_view name, std::string& v) const {
        if (auto x = store.RegReadStr(name)) v = std::move(*x);
    }
    void operator()(std::string_view name, std::int32_t& v) const {
        if (auto x = store.RegReadInt(name)) v = *x;
    }
    void operator()(std::string_view name, bool& v) const {
        if (auto x = store.RegReadBool(name)) v = *x;
    }
};

struct ValueWriter {
    RegStore& store;
    void operator()(std::string_view name, const std::string& v) const {
        store.RegWriteStr(name, v);
    }
    void operator()(std::string_view name, std::int32_t v) const { store.RegWriteInt(name, v); }
    void operator()(std::string_view name, bool v) const { store.RegWriteBool(name, v); }
};

std::string CouldNotWrite(std::string_view path) {
    return "Could not write [" + std::string(path) + "]!";
}

// A file of at most limit bytes that is there but cannot be read (a failing disk, no
// permission): unlike a missing one, it still holds the user's values.
bool ReadFails(std::string_view path, std::uintmax_t limit) {
    struct stat st {};
    std::string text;
    return !path.empty() && ::stat(zfs::ResolvePath(path).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) <= limit &&
           !zfs::ReadWholeFile(path, text);
}

} // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (zfs::UpperChar(a[i]) != zfs::UpperChar(b[i])) return false;
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    std::string_view line;
    while (zfs::NextLine(text, pos, line)) lines.push_back(line);
    return lines;
}

std::string_view FileActionName(std::uint8_t action) {
    static constexpr std::string_view kNames[] = {"[Execute]",     "Text File",
                                                  "Template",      "Assembler Source",
                                                  "Project",       "Package",
                                                  "DPF",           "DKI",
                                                  "DQF",           "Open in HEX-Viewer",
                                                  "ZELTO Library", "ZELTO Library Package"};
    return action <= kLastFileAction ? kNames[action] : std::string_view();
}

// ---- value store ----

bool RegStore::Load() {
    Clear();
    std::string text;
    if (path_.empty() || !ReadLimitedFile(path_, kMaxStoreBytes, text)) return false;
    for (std::string_view line : SplitLines(text)) {
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        RegWriteStr(line.substr(0, eq), line.substr(eq + 1));
        if (values_.size() > kMaxStoreValues) {
            Clear();
            return false;
        }
    }
    return true;
}

bool RegStore::Save() const {
    if (path_.empty()) return false;
    std::string text;
    for (const auto& [name, value] : values_) {
        text += name;
        text += '=';
        text += value;
        text += '\n';
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(zfs::ResolvePath(path_)).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return zfs::AtomicWriteFile(path_, text);
}

std::optional<std::string_view> RegStore::Find(std::string_view name) const {
    auto it = index_.find(name);
    if (it == index_.end()) return std::nullopt;
    return std::string_view(values_[it->second].second);
}

bool RegStore::RegValueExists(std::string_view name) const {
    return Find(name).has_value();
}

std::optional<std::string> RegStore::RegReadStr(std::string_view name) const {
    auto v = Find(name);
    if (!v) return std::nullopt;
    return std::string(*v);
}

std::optional<std::int32_t> RegStore::RegReadInt(std::string_view name) const {
    auto v = Find(name);
    if (!v) return std::nullopt;
    return ParseDecimal(*v);
}

std::optional<bool> RegStore::RegReadBool(std::string_view name) const {
    auto v = RegReadInt(name);
    if (!v) return std::nullopt;
    return *v != 0;
}

void RegStore::RegWriteStr(std::string_view name, std::string_view value) {
    name = OneLine(name);
    value = OneLine(value);
    auto it = index_.find(name);
    if (it != index_.end()) {
        values_[it->second].second.assign(value);
        return;
    }
    index_.emplace(std::string(name), values_.size());
    values_.emplace_back(std::string(name), std::string(value));
}

void RegStore::RegWriteInt(std::string_view name, std::int32_t value) {
    RegWriteStr(name, std::to_string(value));
}

void RegStore::RegWriteBool(std::string_view name, bool value) {
    RegWriteStr(name, value ? "1" : "0");
}

void RegStore::Clear() {
    values_.clear();
    index_.clear();
}

std::string ConfigStorePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/zelto/config";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/zelto/config";
    return {};
}

// ---- defaults ----

void Config::SetDefaultConfig() {
    std::string root = DefaultRootFolder();
    if (root.empty()) {
        std::error_code ec;
        std::string cwd = std::filesystem::current_path(ec).string();
        if (!ec) root = std::move(cwd);
    }
    SetDefaultConfig(root);
}

void Config::SetDefaultConfig(std::string_view rootFolder) {
    const std::string r = FolderWithSeparator(rootFolder);
    SetDefaults(DirCfg, kDirSettings, r);
    SetDefaults(EditorCfg, kEditorSettings, r);
    SetDefaults(BuildCfg, kBuildSettings, r);
    DirCfg.rootdir = std::string(rootFolder);
    // The fields that are not stored.
    DirCfg.curdir = DirCfg.rootdir;
    EditorCfg.clippath.clear();
    EditorCfg.clipmode = 0;

    for (auto& s : RecentFiles) s.clear();
    for (auto& s : RecentProjects) s.clear();
    URLHistory.assign(1, std::string(kDefaultHomePage));
    for (auto& f : Favorites) f = TFav{};
    for (auto& t : Tools) t = TTool{{}, {}, kDefaultToolImage};
    for (auto& c : Compilers) c = TCompiler{};
    const TBuildCfg& b = BuildCfg;
    Compilers[0] = TCompiler{
        std::string(kDefaultCompilerName), b.ids, b.eds, b.dffilters, b.defilters, "asm", ""};
    Libs.clear();
    LibIndex = 0;
    SetDefaultFileTypes();
}

void Config::SetDefaultPrintMargins() {
    SetDefaults(EditorCfg, kEditorSettings, kPrintMargins);
}

void Config::SetDefaultFileTypes() {
    static constexpr std::string_view kRunUnregistered[] = {"rununreg"};
    SetDefaults(EditorCfg, kEditorSettings, kRunUnregistered);
    FileTypes.clear();
    struct Row {
        std::string_view ext, name, description;
        std::int32_t image;
        std::uint8_t action;
    };
    static constexpr Row kRows[] = {
        {".ZPJ", "ZELTO Project", "Project File", 3, faProject},
        {".ZPK", "ZELTO Project Package", "Package", 70, faPackage},
        {".ASM", "Assembler Source", "Assembler File", 0, faSource},
        {".ZDS", "ZELTO Data Source", "Assembler File", 0, faSource},
        {".ZTM", "ZELTO Template", "Plain Text File", 23, faTemplate},
        {".INC", "Include File", "Assembler File", 0, faSource},
        {".ZLP", "ZELTO Library Package", "Library Package", 80, faLibPackage},
        {".ZLB", "ZELTO Library", "Library", 82, faLibrary},
        {".LIB", "Library", "Assembler File", 0, faSource},
        {".DPF", "DORV Picture Format", "Picture", 68, faDPF},
        {".DKI", "DORV Icon Format", "Icon", 18, faDKI},
        {".DQF", "DORV Encrypted File Format", "Encrypted File", 75, faDQF},
        {".TXT", "Text File", "Plain Text File", 0, faTextFile},
        {".HTM", "HTML", "HTML-Page", 32, faExecute},
        {".HTML", "HTML", "HTML-Page", 32, faExecute},
        {".PDF", "Adobe PDF", "PDF Format", 66, faExecute},
        {".EXE", "EXE-File", "Executable Format", 36, faExecute},
        {".COM", "COM-File", "DOS Executable Format", 36, faExecute},
        {".BAT", "BAT-File", "DOS BAT-File", 36, faExecute},
    };
    for (const Row& row : kRows)
        AddFileType(row.ext, row.name, row.description, row.image, "", row.action);
}

void Config::AddFileType(std::string_view ext, std::string_view name, std::string_view description,
                         std::int32_t image, std::string_view program, std::uint8_t action) {
    FileTypes.push_back(TFileType{std::string(ext), std::string(name), std::string(description),
                                  action, image, std::string(program)});
}

int Config::FindFileType(std::string_view ext, bool knownActionsOnly) const {
    for (std::size_t i = 0; i < FileTypes.size(); ++i) {
        const TFileType& t = FileTypes[i];
        if (knownActionsOnly && t.action > kLastFileAction) continue;
        if (EqualsIgnoreCase(t.ext, ext)) return static_cast<int>(i);
    }
    return -1;
}

// ---- loading and saving ----

std::vector<std::string> Config::LoadConfig(const RegStore& store) {
    VisitValues(*this, ValueReader{store});
    // Zero passes would delete without overwriting while claiming a wipe.
    if (EditorCfg.realdelcnt < 1) EditorCfg.realdelcnt = 1;
    if (EditorCfg.realdelcnt > 10) EditorCfg.realdelcnt = 10;
    if (EditorCfg.actpage < 0 || EditorCfg.actpage >= kProjectBoxPageCount) EditorCfg.actpage = 0;
    unreadFiles_.clear();
    std::vector<std::string> failures;
    const auto load = [&](bool (Config::*loader)(std::string_view), const std::string& path) {
        if ((this->*loader)(path) || !ReadFails(path, kMaxListFileBytes)) return;
        unreadFiles_.push_back(path);
        failures.push_back("Could not read [" + path + "]!");
    };
    load(&Config::LoadURLFile, EditorCfg.urlfile);
    load(&Config::LoadCompFile, EditorCfg.compfile);
    load(&Config::LoadExtFile, EditorCfg.extfile);
    load(&Config::LoadLibFile, EditorCfg.libfile);
    return failures;
}

std::vector<std::string> Config::LoadConfig(const std::string& storePath) {
    RegStore store(storePath);
    const bool unread = !store.Load() && ReadFails(storePath, kMaxStoreBytes);
    std::vector<std::string> failures = LoadConfig(store);
    if (unread) {
        unreadFiles_.insert(unreadFiles_.begin(), storePath);
        failures.insert(failures.begin(), "Could not read [" + storePath + "]!");
    }
    return failures;
}

void Config::WriteValues(RegStore& store) const {
    store.Clear();
    VisitValues(*this, ValueWriter{store});
}

std::vector<std::string> Config::SaveConfig(const std::string& storePath) const {
    std::vector<std::string> errors;
    // A file that could not be read at start is left alone: it would be replaced by defaults.
    const auto kept = [this](const std::string& path) {
        return std::find(unreadFiles_.begin(), unreadFiles_.end(), path) != unreadFiles_.end();
    };
    const auto save = [&](bool (Config::*saver)(std::string_view) const, const std::string& path) {
        if (!kept(path) && !(this->*saver)(path)) errors.push_back(CouldNotWrite(path));
    };
    if (!kept(storePath)) {
        RegStore store(storePath);
        WriteValues(store);
        if (!store.Save()) errors.push_back(CouldNotWrite(storePath));
    }
    save(&Config::SaveURLFile, EditorCfg.urlfile);
    save(&Config::SaveCompFile, EditorCfg.compfile);
    save(&Config::SaveExtFile, EditorCfg.extfile);
    save(&Config::SaveLibFile, EditorCfg.libfile);
    return errors;
}

// ---- list files ----

bool Config::LoadURLFile(std::string_view path) {
    std::string text;
    if (!ReadListFile(path, text)) return false;
    std::vector<std::string> urls;
    for (std::string_view line : SplitLines(text)) {
        if (line.empty()) continue;
        if (urls.size() == kMaxListEntries) return false;
        urls.emplace_back(line);
    }
    URLHistory = std::move(urls);
    return true;
}

bool Config::LoadCompFile(std::string_view path) {
    std::string text;
    if (!ReadListFile(path, text)) return false;
    RecordLines lines(text);
    // Slots are filled from the first; those past the file's records keep what they hold.
    for (std::size_t slot = 0; slot < Compilers.size() && lines.NextRecord(); ++slot) {
        TCompiler c;
        ReadRecord(lines, c, kCompilerLines);
        Compilers[slot] = std::move(c);
    }
    return true;
}

bool Config::LoadExtFile(std::string_view path) {
    std::string text;
    if (!ReadListFile(path, text)) return false;
    RecordLines lines(text);
    std::vector<TFileType> types;
    while (lines.NextRecord()) {
        if (types.size() == kMaxListEntries) return false;
        TFileType t;
        ReadRecord(lines, t, kFileTypeLines);
        // A number that is not a decimal byte names no action; a bad image index shows 0.
        auto action = ParseDecimal(lines.Next("0"));
        t.action = action && *action >= 0 && *action <= 255 ? static_cast<std::uint8_t>(*action)
                                                            : kNoFileAction;
        t.image = ParseDecimal(lines.Next("0")).value_or(0);
        types.push_back(std::move(t));
    }
    FileTypes = std::move(types);
    return true;
}

bool Config::LoadLibFile(std::string_view path) {
    std::string text;
    if (!ReadListFile(path, text)) return false;
    RecordLines lines(text);
    std::vector<TLib> libs;
    while (lines.NextRecord()) {
        if (libs.size() == kMaxListEntries) return false;
        TLib lib;
        ReadRecord(lines, lib, kLibLines);
        libs.push_back(std::move(lib));
    }
    Libs = std::move(libs);
    LibIndex = 0;
    return true;
}

std::string Config::URLFileText() const {
    std::string out;
    for (const auto& url : URLHistory) AddLine(out, url);
    return out;
}

std::string Config::CompFileText() const {
    std::string out;
    for (const TCompiler& c : Compilers) AddRecord(out, c, kCompilerLines);
    return out;
}

std::string Config::ExtFileText() const {
    std::string out;
    for (const TFileType& t : FileTypes) {
        AddRecord(out, t, kFileTypeLines);
        AddLine(out, std::to_string(t.action));
        AddLine(out, std::to_string(t.image));
    }
    return out;
}

std::string Config::LibFileText() const {
    std::string out;
    for (const TLib& lib : Libs) AddRecord(out, lib, kLibLines);
    return out;
}

bool Config::SaveURLFile(std::string_view path) const {
    return zfs::AtomicWriteFile(path, URLFileText());
}

bool Config::SaveCompFile(std::string_view path) const {
    return zfs::AtomicWriteFile(path, CompFileText());
}

bool Config::SaveExtFile(std::string_view path) const {
    return zfs::AtomicWriteFile(path, ExtFileText());
}

bool Config::SaveLibFile(std::string_view path) const {
    return zfs::AtomicWriteFile(path, LibFileText());
}

// ---- recent lists ----

void Config::AddRecentFile(std::string_view path) {
    AddRecent(RecentFiles, path);
}

void Config::AddRecentProject(std::string_view path) {
    AddRecent(RecentProjects, path);
}

} // namespace ide
