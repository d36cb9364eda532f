// The whole configuration of ZeltoIDE: folders, editor and build settings, the recent lists,
// favourites, tools, compiler slots, the file-type table and the library list; their defaults,
// the value store that stands for the registry key "ZELTO", and the four text lists. The
// stored name and the default of each folder, editor and build setting are in one table in
// asmCfg.cpp, which loading, saving and the defaults walk.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "PathName.h"
#include "RootFolder.h"

namespace ide {

inline constexpr int kRecentFileCount = 9;
inline constexpr int kRecentProjectCount = 4;
inline constexpr int kFavoriteCount = 15;
inline constexpr int kToolCount = 15;
inline constexpr int kCompilerCount = 64;
// Tabs of the main window's project box: "Project", "Files", "Lib", "IM".
inline constexpr int kProjectBoxPageCount = 4;
// Image of a tool without its own picture.
inline constexpr std::int32_t kDefaultToolImage = 35;
// The one entry of a fresh URL history: the product's web site, which the about window links.
inline constexpr std::string_view kDefaultHomePage = "https://zelto.example.org/";
inline constexpr std::string_view kDefaultCompilerName = "ZELTO (Assembler)";
// Most entries a list file may hold; a longer one is refused whole when read.
inline constexpr std::size_t kMaxListEntries = 65536;

// Folders. Every field starts empty; SetDefaultConfig fills them.
struct TDirCfg {
    std::string rootdir;
    std::string curdir; // file browser's folder; not stored
    std::string idsdir;
    std::string edsdir;
    std::string templatedir;
    std::string tempdir;
    std::string helpdir;
    std::string tooldir;
    std::string projdir;

    DataFolders Seeded() const { return {rootdir, idsdir, edsdir}; }
};

// Window, printer, list-file and thread settings. Zero/empty until SetDefaultConfig.
struct TEditorCfg {
    std::string clippath;      // not stored
    std::int32_t clipmode = 0; // not stored: 0 nothing, 1 cut, 2 copy
    std::int32_t mainx = 0;
    std::int32_t mainy = 0;
    std::int32_t mainw = 0;
    std::int32_t mainh = 0;
    bool mainmax = false;
    std::int32_t prew = 0;
    std::int32_t preh = 0;
    std::int32_t actpage = 0;
    bool projbox = false;
    bool todobox = false;
    std::string hpage;
    bool weboff = false;
    std::int32_t printl = 0;
    std::int32_t printt = 0;
    std::int32_t printr = 0;
    std::int32_t printb = 0;
    std::int32_t cprintl = 0;
    std::int32_t cprintt = 0;
    std::int32_t cprintr = 0;
    std::int32_t cprintb = 0;
    std::string urlfile;
    std::string todofile; // kept and stored, never read or written
    std::string compfile;
    std::string extfile;
    std::string libfile;
    std::int32_t updinterval = 0;
    std::int32_t threadlv = 0;
    std::int32_t realdelcnt = 0;
    bool rununreg = false;
};

// Build settings. Zero/empty until SetDefaultConfig.
struct TBuildCfg {
    std::string ids;
    std::string eds;
    std::string dffilters;
    std::string defilters;
    std::string defext;
    bool pmode = false;
    bool autostart = false;
    std::int32_t asmspeed = 0;
    bool displine = false;
    bool usecmd = false;
    std::string asmpath;
    std::string asmparams;
    std::string asmspacechr;
    bool asmdatafiles = false;
    std::string oswitch;
};

struct TFav {
    std::string title;
    std::string url;
};

struct TTool {
    std::string name;
    std::string path;
    std::int32_t image = 0;
};

// One compiler slot; an empty name marks a free slot.
struct TCompiler {
    std::string name;
    std::string ids;     // initial data source
    std::string eds;     // end data source
    std::string filters; // file filters
    std::string exefilters;
    std::string stdext;    // standard extension
    std::string extrafile; // carried into a project made from the slot
};

// Action codes of a file-type row.
enum TFileAction : std::uint8_t {
    faExecute = 0,
    faTextFile = 1,
    faTemplate = 2,
    faSource = 3,
    faProject = 4,
    faPackage = 5,
    faDPF = 6,
    faDKI = 7,
    faDQF = 8,
    faHexViewer = 9,
    faLibrary = 10,
    faLibPackage = 11,
};
inline constexpr std::uint8_t kLastFileAction = faLibPackage;
// Ext.dat action text that is not a decimal byte: a row that no opener acts on.
inline constexpr std::uint8_t kNoFileAction = 255;

// The names under which the file-extension dialog lists action codes 0-11.
std::string_view FileActionName(std::uint8_t action);

struct TFileType {
    std::string ext; // with its leading "."
    std::string name;
    std::string description;
    std::uint8_t action = 0;
    std::int32_t image = 0;
    std::string program;
};

struct TLib {
    std::string name;
    std::string description;
    std::string path; // library file
};

// The value store standing for the registry key: one "name=value" line per value in a text
// file. Strings are raw bytes; integers and Booleans decimal. A value that cannot be parsed
// as the kind asked for reads as absent.
class RegStore {
  public:
    RegStore() = default;
    explicit RegStore(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // Reads the file; a missing or unreadable file, or one over 4 MiB or with more than 4,096
    // values, gives an empty store (false).
    bool Load();
    // Rewrites the whole file atomically with the values in the order they were written,
    // creating its folder when needed. False when it could not be written.
    bool Save() const;

    bool RegValueExists(std::string_view name) const;
    std::optional<std::string> RegReadStr(std::string_view name) const;
    std::optional<std::int32_t> RegReadInt(std::string_view name) const;
    std::optional<bool> RegReadBool(std::string_view name) const; // any non-zero is true

    // A value holding a line break keeps only the text before it, so that it cannot spill
    // into the next line and set another value.
    void RegWriteStr(std::string_view name, std::string_view value);
    void RegWriteInt(std::string_view name, std::int32_t value);
    void RegWriteBool(std::string_view name, bool value); // 1 or 0

    // Empties the store (the file is untouched until Save).
    void Clear();

  private:
    // Lets lookups take a string_view without making a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::optional<std::string_view> Find(std::string_view name) const;

    std::string path_;
    std::vector<std::pair<std::string, std::string>> values_; // in written order
    // name -> position in values_
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

// $XDG_CONFIG_HOME/zelto/config, else $HOME/.config/zelto/config; empty when neither is set.
std::string ConfigStorePath();

// The configuration the program owns. At construction every field is zero or empty (as the
// build runner keeps it); the IDE calls SetDefaultConfig, then LoadConfig.
class Config {
  public:
    TDirCfg DirCfg;
    TEditorCfg EditorCfg;
    TBuildCfg BuildCfg;
    std::array<std::string, kRecentFileCount> RecentFiles;       // most recent first
    std::array<std::string, kRecentProjectCount> RecentProjects; // most recent first
    std::vector<std::string> URLHistory;                         // URLCount = size()
    std::array<TFav, kFavoriteCount> Favorites;
    std::array<TTool, kToolCount> Tools;
    std::array<TCompiler, kCompilerCount> Compilers; // slot n is Compilers[n - 1]
    std::vector<TFileType> FileTypes;                // FileTypeCount = size()
    std::vector<TLib> Libs;                          // LibCount = size()
    std::int32_t LibIndex = 0;

    // Every default, the root folder being the user's data folder (DefaultRootFolder), or the
    // process's current folder when there is none.
    void SetDefaultConfig();
    // The same with a given root folder.
    void SetDefaultConfig(std::string_view rootFolder);
    void SetDefaultPrintMargins();
    // rununreg := true and the 19 default rows.
    void SetDefaultFileTypes();
    void AddFileType(std::string_view ext, std::string_view name, std::string_view description,
                     std::int32_t image, std::string_view program, std::uint8_t action);
    // Index of the first row whose extension equals ext ignoring case, or -1. With
    // knownActionsOnly, rows whose action code is above 11 are passed over (as opening does).
    int FindFileType(std::string_view ext, bool knownActionsOnly = false) const;

    // Store values that exist (absent ones keep their field), then the four list files that
    // exist. A loaded realdelcnt is clamped to 1-10 and an actpage outside the project box's
    // tabs becomes 0. Returns the error-box texts ("Could not read [" path "]!") of the files
    // that are there but could not be read; SaveConfig leaves those files alone.
    std::vector<std::string> LoadConfig(const RegStore& store);
    // Loads the store at path, then as above.
    std::vector<std::string> LoadConfig(const std::string& storePath);

    // Writes every stored value into store (emptied first), in order.
    void WriteValues(RegStore& store) const;
    // Writes the values to the store at storePath and rewrites the four list files. Returns
    // the error-box texts of the writes that failed ("Could not write [" path "]!"); empty
    // when everything was written.
    std::vector<std::string> SaveConfig(const std::string& storePath) const;

    // List files: CR LF lines. A reader of a missing file, or of one over 16 MiB or with more
    // than 65,536 entries, changes nothing and returns false.
    bool LoadURLFile(std::string_view path);
    bool LoadCompFile(std::string_view path);
    bool LoadExtFile(std::string_view path);
    bool LoadLibFile(std::string_view path);
    std::string URLFileText() const;
    std::string CompFileText() const;
    std::string ExtFileText() const;
    std::string LibFileText() const;
    // Atomic writes; false when the file could not be written.
    bool SaveURLFile(std::string_view path) const;
    bool SaveCompFile(std::string_view path) const;
    bool SaveExtFile(std::string_view path) const;
    bool SaveLibFile(std::string_view path) const;

    void AddRecentFile(std::string_view path);
    void AddRecentProject(std::string_view path);

  private:
    // The store and list files that LoadConfig found but could not read.
    std::vector<std::string> unreadFiles_;
};

using zfs::FolderWithSeparator;

// Optional "-" and decimal digits, within 32 bits; nothing else.
std::optional<std::int32_t> ParseDecimal(std::string_view s);

// ASCII comparison without regard to case (never locale-dependent).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Splits text into lines: CR LF, LF and a lone CR each end one; a last line without a line
// end counts; an empty text has no lines.
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace ide
