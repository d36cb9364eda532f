#include "FileBrowser.h"

#include "Ascii.h"
#include "FileSys.h"
#include "PathName.h"
#include "asmCfg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ide {
namespace {

namespace fs = std::filesystem;

// Trailing separators dropped, the first character kept.
std::string_view WithoutTrailingSeparators(std::string_view s) {
    while (s.size() > 1 && zfs::IsFolderSeparator(s.back())) s.remove_suffix(1);
    return s;
}

bool SameEntry(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Both paths already resolved.
bool CopyResolved(const std::string& from, const std::string& to) {
    // Non-blocking, so that a pipe among the files cannot hang the worker; only regular files
    // are copied.
    zfs::Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    zfs::AtomicWriter out(to);
    out.SetMode(st.st_mode & 0777);
    std::vector<char> buf(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in.get(), buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!out.Write(std::string_view(buf.data(), static_cast<std::size_t>(n)))) return false;
    }
    return out.CommitNew();
}

bool MoveResolved(const std::string& from, const std::string& to) {
    if (zfs::RenameNoReplace(from, to)) return true;
    if (errno != EXDEV) return false;
    // Another file system: a file is copied, then the original deleted; a file that cannot be
    // deleted there takes its copy back, so nothing is doubled.
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!CopyResolved(from, to)) return false;
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
}

WorkerJob FileDelJob(std::string path) {
    return [path = std::move(path)](const WorkerProgress&) {
        const std::string target = zfs::ResolvePath(path);
        if (::unlink(target.c_str()) == 0) return WorkerResult{};
        return WorkerResult{"Could not Delete [" + path + "]!"};
    };
}

WorkerJob RealDelJob(std::string path, int passes) {
    return [path = std::move(path), passes](const WorkerProgress& progress) {
        if (zfs::SecureDeleteFile(path, passes, progress)) return WorkerResult{};
        return WorkerResult{"Could not \"Real\"-Delete [" + path + "]!"};
    };
}

WorkerJob PasteFileJob(std::string source, std::string target, std::int32_t mode) {
    return [source = std::move(source), target = std::move(target), mode](const WorkerProgress&) {
        const std::string from = zfs::ResolvePath(source);
        const std::string to = zfs::ResolvePath(target);
        const bool ok = mode == 1 ? MoveResolved(from, to) : CopyResolved(from, to);
        if (ok) return WorkerResult{};
        return WorkerResult{"Could not paste [" + source + "]!"};
    };
}

// Names of the folders (folders = true) or of the other entries that match mask, sorted
// without regard to case.
std::vector<std::string> ListEntries(std::string_view folder, bool folders, std::string_view mask) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(zfs::ResolvePath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        // Links to folders go with the folders.
        if (it->is_directory(typeError) != folders) continue;
        std::string name = it->path().filename().string();
        if (FileMaskMatches(name, mask)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const char x = zfs::UpperChar(a[i]), y = zfs::UpperChar(b[i]);
            if (x != y) return x < y;
        }
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

} // namespace

std::vector<std::string> DriveList() {
    return {"/"};
}

bool IsDriveRoot(std::string_view folder) {
    if (folder.empty()) return false;
    std::string p(folder);
    std::replace(p.begin(), p.end(), '\\', '/');
    return fs::path(p).lexically_normal() == "/";
}

std::string ParentFolder(std::string_view folder) {
    const std::string_view f = WithoutTrailingSeparators(folder);
    for (std::size_t i = f.size(); i-- > 1;)
        if (zfs::IsFolderSeparator(f[i])) return std::string(f.substr(0, i));
    return !f.empty() && zfs::IsFolderSeparator(f[0]) ? "/" : "";
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
    if (!name.empty() && zfs::IsFolderSeparator(name[0])) return zfs::ResolvePath(name);
    return zfs::ResolvePath(FolderWithSeparator(folder) + std::string(name));
}

bool EntryExists(std::string_view path) {
    struct stat st {};
    return ::lstat(zfs::ResolvePath(path).c_str(), &st) == 0;
}

std::string PasteTargetName(std::string_view folder, std::string_view source) {
    const std::string dir = FolderWithSeparator(folder);
    const std::string name(zfs::EntryNamePart(source));
    std::string target = dir + name;
    const std::string stem = zfs::RemoveFileExt(name);
    const std::string ext = name.substr(stem.size());
    for (std::uint64_t n = 1; EntryExists(target); ++n)
        target = dir + "Copy of " + stem + " (" + std::to_string(n) + ")" + ext;
    return target;
}

bool FileMaskMatches(std::string_view name, std::string_view mask) {
    if (mask.empty() || mask == "*.*") return true;
    // Greedy match that returns to the last "*" on a mismatch: linear in practice, never
    // exponential.
    std::size_t n = 0, m = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || zfs::UpperChar(mask[m]) == zfs::UpperChar(name[n]))) {
            ++n;
            ++m;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

std::vector<std::string> ListFiles(std::string_view folder, std::string_view mask) {
    return ListEntries(folder, false, mask);
}

std::vector<std::string> ListFolders(std::string_view folder) {
    return ListEntries(folder, true, "*");
}

std::string MakeFolder(std::string_view folder, std::string_view name) {
    if (!name.empty() && ::mkdir(PathInFolder(folder, name).c_str(), 0777) == 0) return {};
    return "Could not Make Folder!";
}

FolderDeletion DeleteFolder(std::string_view folder) {
    const std::string shown(folder);
    if (IsDriveRoot(folder)) return {"Can not Delete drive [" + shown + "]!", shown};
    // rmdir, not remove: only an empty folder goes, and never a link in its place.
    if (!folder.empty() && ::rmdir(zfs::ResolvePath(folder).c_str()) == 0)
        return {{}, ParentFolder(folder)};
    return {"Could not Delete Folder [" + shown + "]!", shown};
}

std::string RenameFile(std::string_view folder, std::string_view name, std::string_view newName) {
    if (newName == name) return {};
    const std::string error = "Could not rename file [" + std::string(name) + "]!";
    if (name.empty() || newName.empty()) return error;
    const std::string from = PathInFolder(folder, name);
    std::string to = PathInFolder(folder, newName);
    if (SameEntry(from, to)) {
        // The new name finds the file itself only by folding case: give it that spelling.
        std::string raw = zfs::IsFolderSeparator(newName[0])
                              ? std::string(newName)
                              : FolderWithSeparator(folder) + std::string(newName);
        std::replace(raw.begin(), raw.end(), '\\', '/');
        const std::string_view trimmed = WithoutTrailingSeparators(raw);
        const std::size_t sep = trimmed.rfind('/');
        if (sep == std::string_view::npos) return error;
        to = zfs::ResolvePath(trimmed.substr(0, sep + 1)) + std::string(trimmed.substr(sep + 1));
        if (to == from) return error;
    }
    return MoveResolved(from, to) ? std::string() : error;
}

TFileCommandStates FileCommandStates(const TEditorCfg& editor, const TBrowserBusy& busy,
                                     std::string_view selectedPath) {
    TFileCommandStates s;
    const std::string name(zfs::EntryNamePart(selectedPath));
    if (busy.RealDelBusy) {
        s.fileLabel = "\"Real\"-Deleting...";
    } else {
        s.fileLabel = name;
        s.fileLabelHint = name;
    }
    s.fileCommands = !name.empty() && !busy.Any();
    if (editor.clipmode != 0) {
        s.clipboardHeld = true;
        s.paste = true;
        s.clipboardHint = editor.clippath + " " + (editor.clipmode == 1 ? "(Cut)" : "(Copy)");
    } else {
        s.clipboardHint = "[No File is selected] (Cut/Copy)";
    }
    if (busy.Any()) s.paste = false;
    return s;
}

void TFileBrowser::CutFile(TEditorCfg& editor, std::string_view path) {
    if (path.empty()) return;
    editor.clipmode = 1;
    editor.clippath = std::string(path);
}

void TFileBrowser::CopyFile(TEditorCfg& editor, std::string_view path) {
    if (path.empty()) return;
    editor.clipmode = 2;
    editor.clippath = std::string(path);
}

WorkerJob TFileBrowser::StartFileDel(std::string_view path) {
    if (path.empty() || busy.FileDelBusy) return {};
    busy.FileDelBusy = true;
    DelFileName = std::string(path);
    return FileDelJob(DelFileName);
}

std::string TFileBrowser::FileDelDone(const WorkerResult& result) {
    busy.FileDelBusy = false;
    return result.error;
}

WorkerJob TFileBrowser::StartRealDel(std::string_view path, int passes) {
    if (path.empty() || busy.RealDelBusy) return {};
    busy.RealDelBusy = true;
    RealDelFileName = std::string(path);
    // No pass would delete without overwriting yet report a wipe.
    return RealDelJob(RealDelFileName, std::max(passes, 1));
}

std::string TFileBrowser::RealDelDone(const WorkerResult& result) {
    busy.RealDelBusy = false;
    return result.error;
}

TFileBrowser::PasteStart TFileBrowser::StartPaste(TEditorCfg& editor, std::string_view folder) {
    if (editor.clipmode == 0 || busy.PasteBusy) return {};
    PasteSource = editor.clippath;
    if (!zfs::FileExists(PasteSource)) {
        editor.clippath.clear();
        editor.clipmode = 0;
        return {{}, "File not found [" + PasteSource + "]!"};
    }
    PasteTarget = PasteTargetName(folder, PasteSource);
    pasteMode_ = editor.clipmode;
    busy.PasteBusy = true;
    return {PasteFileJob(PasteSource, PasteTarget, pasteMode_), {}};
}

std::string TFileBrowser::PasteDone(TEditorCfg& editor, const WorkerResult& result) {
    busy.PasteBusy = false;
    if (result.error.empty() && pasteMode_ == 1) {
        editor.clippath.clear();
        editor.clipmode = 0;
    }
    return result.error;
}

} // namespace ide
