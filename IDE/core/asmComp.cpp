// Compiler editor rows and compiler definition files.
#include "asmComp.h"

#include "DiskCmd.h"
#include "FileSys.h"

#include <utility>

namespace ide {
namespace {

bool ValidIndex(int index) {
    return index >= 0 && index < kCompilerCount;
}

bool IsFilterSeparator(char c) {
    switch (c) {
    case '\t':
    case ' ':
    case '*':
    case ',':
    case '/':
    case ':':
    case ';':
    case '\\':
    case '|':
        return true;
    default:
        return false;
    }
}

} // namespace

void StoreCompilerRow(TCompilerRows& rows, int index, const TCompiler& boxes) {
    if (!ValidIndex(index)) return;
    TCompiler& row = rows[static_cast<std::size_t>(index)];
    std::string extra = std::move(row.extrafile);
    row = boxes;
    row.extrafile = std::move(extra);
}

void DeleteCompilerRow(TCompilerRows& rows, int index) {
    if (ValidIndex(index)) rows[static_cast<std::size_t>(index)] = TCompiler{};
}

int MoveCompilerRow(TCompilerRows& rows, int index, bool up) {
    int other = up ? index - 1 : index + 1;
    if (!ValidIndex(index) || !ValidIndex(other)) return index;
    std::swap(rows[static_cast<std::size_t>(index)], rows[static_cast<std::size_t>(other)]);
    return other;
}

CompilerParse ParseCompilerFile(std::string bytes, TCompilerFile& out) {
    if (std::string_view(bytes).substr(0, kCompilerSignature.size()) != kCompilerSignature)
        return CompilerParse::Foreign;
    zfs::DiskFile f = zfs::DiskFile::FromBytes("", std::move(bytes));
    TCompilerFile parsed;
    try {
        f.ReadChars(kCompilerSignature.size());
        parsed.name = f.ReadShortStr();
        parsed.filters = f.ReadShortStr();
        parsed.exefilters = f.ReadShortStr();
        parsed.stdext = f.ReadShortStr();
        parsed.exportFilters = f.ReadShortStr();
        parsed.initSource = ReadEmbeddedFile(f);
        parsed.endSource = ReadEmbeddedFile(f);
    } catch (const zfs::DiskIOError&) {
        return CompilerParse::NotValid;
    }
    // A nameless row would count as free and be overwritten by the next install.
    if (parsed.name.empty()) return CompilerParse::NotValid;
    out = std::move(parsed);
    return CompilerParse::Ok;
}

std::string CompilerFileBytes(const TCompiler& boxes, std::string_view exportFilters) {
    zfs::DiskFile f = zfs::DiskFile::Create("");
    f.WriteChars(kCompilerSignature);
    f.WriteShortStr(boxes.name);
    f.WriteShortStr(boxes.filters);
    f.WriteShortStr(boxes.exefilters);
    f.WriteShortStr(boxes.stdext);
    f.WriteShortStr(exportFilters);
    PackFile(f, boxes.ids);
    PackFile(f, boxes.eds);
    return f.Bytes();
}

ProjResult ExportCompiler(std::string_view path, const TCompiler& boxes,
                          std::string_view exportFilters) {
    if (boxes.name.empty()) return ProjResult{false, "Compiler Name is missing!"};
    std::string bytes;
    try {
        bytes = CompilerFileBytes(boxes, exportFilters);
    } catch (const zfs::DiskIOError& e) {
        return ProjResult{false, e.what()};
    }
    if (!zfs::AtomicWriteFile(path, bytes))
        return ProjResult{false, "Could not write [" + std::string(path) + "]!"};
    return {};
}

int ChooseCompilerRow(const TCompilerRows& rows, std::string_view name, const AskYesNo& ask) {
    for (int i = 0; i < kCompilerCount; ++i) {
        if (!EqualsIgnoreCase(rows[static_cast<std::size_t>(i)].name, name)) continue;
        if (ask("Compiler already installed! Overwrite? [No = Add to new slot]")) return i;
        break;
    }
    for (int i = 0; i < kCompilerCount; ++i)
        if (rows[static_cast<std::size_t>(i)].name.empty()) return i;
    return -1;
}

std::vector<std::string> SplitExportFilters(std::string_view filters) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= filters.size(); ++i) {
        if (i == filters.size() || IsFilterSeparator(filters[i])) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += zfs::UpperAscii(filters.substr(i, 1));
        }
    }
    return words;
}

void RegisterExt(std::vector<TFileType>& fileTypes, std::string_view ext) {
    std::string text(ext);
    if (text.empty() || text.front() != '.') text.insert(0, ".");
    TFileType* row = nullptr;
    for (TFileType& t : fileTypes)
        if (zfs::UpperAscii(t.ext) == text) {
            row = &t;
            break;
        }
    if (row == nullptr) row = &fileTypes.emplace_back();
    *row = TFileType{text, "Source", "Text File", faTextFile, 0, "Plain Text File"};
}

InstallResult InstallCompiler(std::string_view path, const TDirCfg& dirs, TCompilerRows& rows,
                              std::vector<TFileType>& fileTypes, const AskYesNo& ask) {
    auto fail = [](std::string message) {
        return InstallResult{InstallResult::Failed, std::move(message), -1};
    };
    std::string p(path);
    std::string bytes;
    if (!zfs::ReadWholeFile(path, bytes)) return fail("Could not read [" + p + "]!");
    TCompilerFile file;
    switch (ParseCompilerFile(std::move(bytes), file)) {
    case CompilerParse::Foreign:
        return InstallResult{InstallResult::Ignored, "", -1};
    case CompilerParse::NotValid:
        return fail("This is not a valid Compiler File [" + p + "]!");
    case CompilerParse::Ok:
        break;
    }

    TCompiler row;
    row.name = file.name;
    row.filters = file.filters;
    row.exefilters = file.exefilters;
    row.stdext = file.stdext;
    try {
        row.ids = UnpackFile(dirs.idsdir, file.initSource, ask);
        row.eds = UnpackFile(dirs.edsdir, file.endSource, ask);
    } catch (const zfs::DiskIOError& e) {
        return fail(e.what());
    }

    int index = ChooseCompilerRow(rows, file.name, ask);
    if (index < 0) return fail("No free slots! Could not install compiler.");
    rows[static_cast<std::size_t>(index)] = std::move(row);
    for (const std::string& word : SplitExportFilters(file.exportFilters))
        RegisterExt(fileTypes, word);
    return InstallResult{InstallResult::Installed, "", index};
}

} // namespace ide
