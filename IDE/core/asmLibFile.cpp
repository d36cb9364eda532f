// Library documents, library files and packages, and the library build.
#include "asmLibFile.h"

#include "DiskCmd.h"
#include "FileSys.h"
#include "PathName.h"
#include "asmCfg.h"

#include <utility>

namespace ide {
namespace {

// Smallest member record of a library file: two empty strings, three flags, an empty string.
constexpr std::uint64_t kMinMemberBytes = 6;
// The same in a package, the embedded file being at least its empty name.
constexpr std::uint64_t kMinPackMemberBytes = 6;
// More members than a library shows in practice: not a valid file (as for a project).
constexpr std::uint32_t kMaxLibMembers = 65536;

constexpr std::string_view kCrLf = "\r\n";

LibResult Fail(std::string message) {
    return LibResult{false, std::move(message)};
}

void ReadSettings(zfs::DiskFile& f, TLibSettings& s) {
    s.description = f.ReadShortStr();
    s.author = f.ReadShortStr();
    s.initialOutput = f.ReadShortStr();
    s.endOutput = f.ReadShortStr();
    s.filters = f.ReadShortStr();
}

void WriteSettings(zfs::DiskFile& f, const TLibSettings& s) {
    f.WriteShortStr(s.description);
    f.WriteShortStr(s.author);
    f.WriteShortStr(s.initialOutput);
    f.WriteShortStr(s.endOutput);
    f.WriteShortStr(s.filters);
}

// The grid has seven columns: widths beyond them are read past, never stored.
void ReadWidths(zfs::DiskFile& f, TLibColumnWidths& widths) {
    std::uint16_t count = f.ReadWord();
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t w = f.ReadWord();
        if (i < kLibColumnCount) widths[i] = w;
    }
}

void WriteWidths(zfs::DiskFile& f, const TLibColumnWidths& widths) {
    f.WriteWord(kLibColumnCount);
    for (std::uint16_t w : widths) f.WriteWord(w);
}

bool ReadFlag(zfs::DiskFile& f) {
    return f.ReadByte() != 0;
}

void WriteFlag(zfs::DiskFile& f, bool b) {
    f.WriteByte(b ? 1 : 0);
}

void ParseLibrary(zfs::DiskFile& f, TLibContent& lib) {
    if (f.ReadChars(kLibrarySignature.size()) != kLibrarySignature)
        throw zfs::DiskIOError("Foreign signature");
    ReadSettings(f, lib.settings);
    ReadWidths(f, lib.widths);
    std::uint32_t count = ReadRecordCount(f, kMinMemberBytes, kMaxLibMembers);
    lib.members.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TLibFile& m = lib.members.emplace_back();
        m.file = f.ReadShortStr();
        m.folder = f.ReadShortStr();
        m.initial = ReadFlag(f);
        m.inPackage = ReadFlag(f);
        m.build = ReadFlag(f);
        m.description = f.ReadShortStr();
    }
}

void ParsePack(zfs::DiskFile& f, TLibPackage& pkg) {
    if (f.ReadChars(kLibPackageSignature.size()) != kLibPackageSignature)
        throw zfs::DiskIOError("Foreign signature");
    pkg.libraryName = f.ReadShortStr();
    // The name without its extension is the folder the library is installed into.
    if (!zfs::IsPlainFileName(pkg.libraryName) ||
        !zfs::IsPlainFileName(zfs::RemoveFileExt(pkg.libraryName)))
        throw zfs::DiskIOError("Unsafe library name");
    ReadSettings(f, pkg.settings);
    ReadWidths(f, pkg.widths);
    std::uint32_t count = ReadRecordCount(f, kMinPackMemberBytes, kMaxLibMembers);
    pkg.members.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TLibPackMember& m = pkg.members.emplace_back();
        m.folder = f.ReadShortStr();
        if (!zfs::IsSafeSubFolder(zfs::PackedSubFolder(m.folder)))
            throw zfs::DiskIOError("Unsafe member folder");
        m.initial = ReadFlag(f);
        m.inPackage = ReadFlag(f);
        m.build = ReadFlag(f);
        m.description = f.ReadShortStr();
        m.file = ReadEmbeddedFile(f);
    }
}

TLibFile* MemberAt(TLibrary& lib, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lib.members.size()) return nullptr;
    return &lib.members[static_cast<std::size_t>(index)];
}

LibResult NoFileSelected() {
    return Fail("No file selected!");
}

// An input box's answer that differs from the text (case counts) becomes it.
LibResult SetMemberText(TLibrary& lib, int index, std::string TLibFile::*field,
                        std::string_view text) {
    TLibFile* m = MemberAt(lib, index);
    if (m == nullptr) return NoFileSelected();
    if (m->*field != text) {
        m->*field = std::string(text);
        lib.saved = false;
    }
    return {};
}

void AddLine(std::string& out, std::string_view line) {
    out += line;
    out += kCrLf;
}

// The same file: the same name ignoring case, or one file on disk.
bool SamePath(std::string_view a, std::string_view b) {
    return EqualsIgnoreCase(a, b) || zfs::SameFile(a, b);
}

} // namespace

bool ParseLibraryFile(std::string bytes, TLibContent& out) {
    TLibContent parsed;
    parsed.widths = out.widths;
    if (!ParseBytes(std::move(bytes), [&parsed](zfs::DiskFile& f) { ParseLibrary(f, parsed); }))
        return false;
    out = std::move(parsed);
    return true;
}

std::string LibraryFileBytes(const TLibContent& lib) {
    zfs::DiskFile f = zfs::DiskFile::Create("");
    f.WriteChars(kLibrarySignature);
    WriteSettings(f, lib.settings);
    WriteWidths(f, lib.widths);
    f.WriteDWord(lib.members.size());
    for (const TLibFile& m : lib.members) {
        f.WriteShortStr(m.file);
        f.WriteShortStr(m.folder);
        WriteFlag(f, m.initial);
        WriteFlag(f, m.inPackage);
        WriteFlag(f, m.build);
        f.WriteShortStr(m.description);
    }
    return f.Bytes();
}

bool ParseLibPackage(std::string bytes, TLibPackage& out) {
    TLibPackage parsed;
    if (!ParseBytes(std::move(bytes), [&parsed](zfs::DiskFile& f) { ParsePack(f, parsed); }))
        return false;
    out = std::move(parsed);
    return true;
}

std::string LibPackageBytes(const TLibrary& lib) {
    zfs::DiskFile f = zfs::DiskFile::Create("");
    f.WriteChars(kLibPackageSignature);
    f.WriteShortStr(zfs::FileNamePart(lib.path));
    WriteSettings(f, lib.settings);
    WriteWidths(f, lib.widths);
    std::uint32_t packed = 0;
    for (const TLibFile& m : lib.members)
        if (m.inPackage) ++packed;
    f.WriteDWord(packed);
    for (const TLibFile& m : lib.members) {
        if (!m.inPackage) continue;
        f.WriteShortStr(m.folder);
        WriteFlag(f, m.initial);
        WriteFlag(f, true);
        WriteFlag(f, m.build);
        f.WriteShortStr(m.description);
        PackFile(f, m.file);
    }
    return f.Bytes();
}

LibResult OpenLib(TLibrary& lib, std::string_view path, std::string_view defaultFilters) {
    TLibContent start;
    start.settings.description = lib.descriptionPreset;
    start.settings.filters = std::string(defaultFilters);
    start.widths = lib.widths;
    lib.path = std::string(path);
    lib.saved = true;
    static_cast<TLibContent&>(lib) = start;
    if (!zfs::FileExists(path)) return {}; // the first save creates it

    std::string bytes;
    if (!zfs::ReadWholeFile(path, bytes)) {
        // Not tied to the file it could not read, so a save cannot replace it with nothing.
        lib.path.clear();
        return Fail("Could not read [" + std::string(path) + "]!");
    }
    if (!ParseLibraryFile(std::move(bytes), start))
        return Fail("[" + lib.path + "] is not a valid Library File!");
    static_cast<TLibContent&>(lib) = std::move(start);
    return {};
}

LibResult SaveLib(TLibrary& lib, std::string_view path) {
    std::string bytes;
    try {
        bytes = LibraryFileBytes(lib);
    } catch (const zfs::DiskIOError& e) {
        return Fail(e.what());
    }
    if (!zfs::AtomicWriteFile(path, bytes))
        return Fail("Could not write [" + std::string(path) + "]!");
    lib.path = std::string(path);
    lib.saved = true;
    return {};
}

LibResult SaveLibPack(const TLibrary& lib, std::string_view path) {
    std::string bytes;
    try {
        bytes = LibPackageBytes(lib);
    } catch (const zfs::DiskIOError& e) {
        return Fail(e.what());
    }
    if (!zfs::AtomicWriteFile(path, bytes))
        return Fail("Could not write [" + std::string(path) + "]!");
    return {};
}

LibResult AddLibMember(TLibrary& lib, std::string_view path) {
    lib.saved = false;
    for (const TLibFile& m : lib.members)
        if (EqualsIgnoreCase(m.file, path))
            return Fail("File is already included [" + std::string(path) + "]!");
    TLibFile& m = lib.members.emplace_back();
    m.file = std::string(path);
    return {};
}

LibResult RemoveLibMember(TLibrary& lib, int index, const AskYesNo& ask) {
    TLibFile* m = MemberAt(lib, index);
    if (m == nullptr) return NoFileSelected();
    if (!ask("Do you want to remove [" + m->file + "]?")) return {};
    lib.members.erase(lib.members.begin() + index);
    lib.saved = false;
    return {};
}

LibResult ToggleLibFlag(TLibrary& lib, int index, TLibFlag flag) {
    TLibFile* m = MemberAt(lib, index);
    if (m == nullptr) return NoFileSelected();
    switch (flag) {
    case TLibFlag::Initial:
        m->initial = !m->initial;
        break;
    case TLibFlag::InPackage:
        m->inPackage = !m->inPackage;
        break;
    case TLibFlag::Build:
        m->build = !m->build;
        break;
    }
    lib.saved = false;
    return {};
}

LibResult SetLibMemberFolder(TLibrary& lib, int index, std::string_view folder) {
    return SetMemberText(lib, index, &TLibFile::folder, folder);
}

LibResult SetLibMemberDescription(TLibrary& lib, int index, std::string_view description) {
    return SetMemberText(lib, index, &TLibFile::description, description);
}

int MoveLibMember(TLibrary& lib, int index, bool up) {
    int other = up ? index - 1 : index + 1;
    TLibFile* a = MemberAt(lib, index);
    TLibFile* b = MemberAt(lib, other);
    if (a == nullptr || b == nullptr) return index;
    std::swap(*a, *b);
    lib.saved = false;
    return other;
}

std::array<std::string, kLibColumnCount> LibGridRow(const TLibrary& lib, int index) {
    const TLibFile& m = lib.members.at(static_cast<std::size_t>(index));
    auto yesNo = [](bool b) { return std::string(b ? "Yes" : "No"); };
    return {std::to_string(index + 1), m.file,         m.folder,     m.initial ? "Initial" : "End",
            yesNo(m.inPackage),        yesNo(m.build), m.description};
}

std::string LibraryBuildText(std::string_view libraryPath, const TLibSettings& settings,
                             const std::vector<TLibFile>& members,
                             const std::vector<std::optional<std::string>>& contents, bool initial,
                             std::string_view date) {
    const std::string separator = ";" + std::string(78, '-');
    std::string out;
    AddLine(out, "; Library: " + std::string(libraryPath));
    AddLine(out, initial ? "; (Initial Source)" : "; (End Source)");
    AddLine(out, "");
    if (!settings.author.empty()) {
        AddLine(out, "; By " + settings.author + " [" + std::string(date) + "]");
        AddLine(out, "");
    }
    if (!settings.description.empty()) {
        AddLine(out, "; Description: " + settings.description);
        AddLine(out, "");
    }
    AddLine(out, separator);
    AddLine(out, "");
    for (std::size_t i = 0; i < members.size(); ++i) {
        const TLibFile& m = members[i];
        if (!m.build || m.initial != initial || i >= contents.size() || !contents[i]) continue;
        AddLine(out, "; File: " + m.file);
        AddLine(out, "");
        for (std::string_view line : SplitLines(*contents[i])) AddLine(out, line);
        AddLine(out, "");
        AddLine(out, separator);
        AddLine(out, "");
    }
    AddLine(out, "; EOF");
    return out;
}

LibBuildResult BuildLibrary(TLibrary& lib, std::string_view date) {
    LibBuildResult r;
    std::string& in = lib.settings.initialOutput;
    std::string& end = lib.settings.endOutput;
    const std::string stem = zfs::RemoveFileExt(lib.path);
    if (in.empty()) {
        in = stem + " (Initial).zds";
        lib.saved = false;
    }
    if (end.empty()) {
        end = stem + " (End).zds";
        lib.saved = false;
    }
    if (SamePath(in, end)) {
        r.messages.emplace_back("Initial- and End Output FileName is matching!");
        return r;
    }
    for (const std::string* out : {&in, &end})
        for (const TLibFile& m : lib.members)
            if (SamePath(*out, m.file)) {
                r.messages.push_back("Output FileName is a library member [" + *out + "]!");
                return r;
            }

    std::vector<std::optional<std::string>> contents(lib.members.size());
    for (std::size_t i = 0; i < lib.members.size(); ++i) {
        const TLibFile& m = lib.members[i];
        if (!m.build || !zfs::FileExists(m.file)) continue;
        std::string bytes;
        if (!zfs::ReadWholeFile(m.file, bytes)) {
            r.messages.push_back("Could not read [" + m.file + "]!");
            return r;
        }
        contents[i] = std::move(bytes);
    }
    const std::string texts[2] = {
        LibraryBuildText(lib.path, lib.settings, lib.members, contents, true, date),
        LibraryBuildText(lib.path, lib.settings, lib.members, contents, false, date)};

    auto write = [&](const std::string& path, const std::string& text, std::string_view clash,
                     bool& wrote) {
        if (SamePath(path, lib.path)) {
            r.messages.emplace_back(clash);
            return;
        }
        if (zfs::AtomicWriteFile(path, text))
            wrote = true;
        else
            r.messages.push_back("Could not write [" + path + "]!");
    };
    write(in, texts[0], "Initial- and Library FileName is matching!", r.wroteInitial);
    write(end, texts[1], "End- and Library FileName is matching!", r.wroteEnd);
    return r;
}

} // namespace ide
