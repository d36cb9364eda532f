// The compiler editor's rows and the compiler definition file ".zcp": one compiler slot with
// its two data sources, exported from the editor and installed into it.
#pragma once

#include "asmCfg.h"
#include "asmPack.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

inline constexpr std::string_view kCompilerSignature = "ZCP_0001";
inline constexpr std::string_view kCompilerExt = "zcp";

// The editor's 64 rows, row n (1-64) at index n - 1. The editor works on a copy of the slots
// and copies it back on OK.
using TCompilerRows = std::array<TCompiler, kCompilerCount>;

// "&Store": the six edited fields into the row at index; its extra file stays.
void StoreCompilerRow(TCompilerRows& rows, int index, const TCompiler& boxes);
// "&Delete": the row at index emptied, its extra file too.
void DeleteCompilerRow(TCompilerRows& rows, int index);
// The spin button: the row at index changes places with the one above (up) or below, its
// extra file moving with it. Returns the index now selected; the first row does not move up
// nor the last down.
int MoveCompilerRow(TCompilerRows& rows, int index, bool up);

// A compiler definition file as read, before anything of it is written.
struct TCompilerFile {
    std::string name;
    std::string filters;
    std::string exefilters;
    std::string stdext;
    std::string exportFilters; // the extensions to register on install
    TEmbeddedFile initSource;
    TEmbeddedFile endSource;
};

enum class CompilerParse { Ok, Foreign, NotValid };
// Foreign: the file does not begin with "ZCP_0001". NotValid: cut short, an empty compiler
// name or an embedded name that is not plain. out is set only for Ok.
CompilerParse ParseCompilerFile(std::string bytes, TCompilerFile& out);

// The bytes of a compiler file from the edit boxes: name, filters, EXE filters, standard
// extension, exportFilters, then the two data sources read from disk. Throws
// zfs::DiskIOError (a file that cannot be read, a text over 255 characters).
std::string CompilerFileBytes(const TCompiler& boxes, std::string_view exportFilters);

// "Export...": "Compiler Name is missing!" for an empty name; else the file written
// atomically, or the error box's text.
ProjResult ExportCompiler(std::string_view path, const TCompiler& boxes,
                          std::string_view exportFilters);

// The row an installed compiler goes to: the first whose name equals name ignoring case, when
// ask says Yes to "Compiler already installed! Overwrite? [No = Add to new slot]"; else the
// first row without a name. -1 when there is none.
int ChooseCompilerRow(const TCompilerRows& rows, std::string_view name, const AskYesNo& ask);

// The words of export filters that InstallCompiler registers, upper-cased, in order: TAB,
// blank, "*", ",", "/", ":", ";", "\" and "|" separate.
std::vector<std::string> SplitExportFilters(std::string_view filters);

// Gives the file-type row of ext ("." put in front when missing; the first row whose
// extension upper-cased equals it, else a new row) action 1, name "Source", description
// "Text File", program "Plain Text File", image 0.
void RegisterExt(std::vector<TFileType>& fileTypes, std::string_view ext);

struct InstallResult {
    enum Outcome { Installed, Ignored, Failed };
    Outcome outcome = Installed;
    std::string message; // the error box's text when Failed
    int row = -1;        // index of the row written when Installed
};

// "Install...": reads the compiler file at path; a file of another kind is Ignored without a
// word. A file that is not valid fails with "This is not a valid Compiler File [" path "]!"
// before anything is written. Else the data sources are extracted into the IDS and EDS folders
// (asking before replacing a file), the row is chosen (ChooseCompilerRow; "No free slots!
// Could not install compiler." when none) and written with an empty extra file, and the
// export filters are registered in cfg.FileTypes.
InstallResult InstallCompiler(std::string_view path, const TDirCfg& dirs, TCompilerRows& rows,
                              std::vector<TFileType>& fileTypes, const AskYesNo& ask);

} // namespace ide
