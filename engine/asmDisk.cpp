#include "asmDisk.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "FileSys.h"
#include "asmEqu.h"
#include "asmError.h"
#include "asmGen.h"
#include "asmIdent.h"
#include "asmMem.h"
#include "asmParse.h"
#include "asmSrc.h"

namespace engine {
namespace {

// A file whose time stamp can be read: it exists and is no folder.
bool FileHasAge(const Engine& e, std::string_view name) {
    if (name.empty()) return false;
    const std::string path = zfs::ResolvePath(RunPath(e, name));
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Drive letters are not mapped, so every drive has the run's working folder.
std::string CurrentDirectory(const std::string& workDir) {
    if (!workDir.empty()) return workDir;
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

// The identifier of a string equate, or -1 after reporting why not.
std::int64_t StringEquate(Engine& e, const std::string& name) {
    const std::int64_t idx = LookupIdent(e, name);
    if (idx < 0) {
        ReportAsmError(e, "[" + name + "] not found!");
        return -1;
    }
    const TIdent& id = Ident(e, idx);
    if (id.type != IdentType::EQUATE || id.equateType != EquateType::STRING) {
        ReportAsmError(e, "[" + name + "] is not a String Equate [.STRING]!");
        return -1;
    }
    return idx;
}

// Changes the letters of the equate's pool run in place, so every sharer sees it.
void ChangeCase(Engine& e, ValuePoolModule& pool, std::int64_t idx, bool upper) {
    const TIdentMore& id = Ident(e, idx).More();
    ChangePoolRunCase(pool, id.poolStart, id.length, upper);
}

// The item word of the directive, one of items, and the name it acts on; false after the
// message (missing is the one for a missing name).
bool ReadItemAndName(Engine& e, std::string_view directive,
                     const std::array<std::string_view, 3>& items, const char* missing,
                     std::string& item, std::string& name) {
    if (!ReadDirectiveItem(e, directive, item)) return false;
    if (item != items[0] && item != items[1] && item != items[2]) {
        ReportInvalidItem(e, item, directive);
        return false;
    }
    if (!LineGetName(e, name)) return false;
    if (name.empty()) {
        ReportAsmError(e, missing);
        return false;
    }
    return true;
}

} // namespace

void HandleDisk(Engine& e, const std::string& workDir) {
    std::string item, target;
    if (!ReadItemAndName(e, ".DISK", {"FILEEXISTS", "GETDIR", "GETDISKDIR"},
                         "Equate expected [.DISK]!", item, target))
        return;
    if (item == "FILEEXISTS") {
        std::string name;
        if (EvalString(e, name)) SetIntegerEquate(e, target, FileHasAge(e, name) ? 1 : 0);
    } else if (item == "GETDIR") {
        SetStringEquateText(e, target, CurrentDirectory(workDir));
    } else {
        std::int64_t drive = 0;
        if (!EvalSized(e, SIZE_BYTE, drive)) return;
        if (drive < 0 || drive > 26) {
            ReportAsmError(e, "Invalid Drive ID [.DISK]!");
            return;
        }
        SetStringEquateText(e, target, CurrentDirectory(workDir));
    }
}

void HandleString(Engine& e, ValuePoolModule& pool) {
    std::string item, name;
    if (!ReadItemAndName(e, ".STRING", {"SET", "TOUPPER", "TOLOWER"},
                         "String Equate expected [.STRING]!", item, name))
        return;
    if (item == "SET") {
        std::string text;
        if (EvalString(e, text)) SetStringEquateText(e, name, text);
        return;
    }
    const std::int64_t idx = StringEquate(e, name);
    if (idx >= 0) ChangeCase(e, pool, idx, item == "TOUPPER");
}

} // namespace engine
