#include "FuzzSupport.h"

#include "FileSys.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zfuzz {
namespace {

namespace fs = std::filesystem;

std::string& ScratchPath() {
    static std::string path;
    return path;
}

// Write access beneath folders only; reading stays open (sources may include any file).
void Sandbox(const std::vector<std::string>& writable) {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        std::fprintf(stderr, "fuzz: no Landlock in this kernel; writes are not confined\n");
        return;
    }
    std::uint64_t handled = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                            LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                            LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                            LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                            LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
#ifdef LANDLOCK_ACCESS_FS_REFER
    if (abi >= 2) handled |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (abi >= 3) handled |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = handled;
    const int ruleset =
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) {
        std::perror("fuzz: landlock_create_ruleset; writes are not confined");
        return;
    }
    for (const std::string& dir : writable) {
        landlock_path_beneath_attr rule{};
        rule.allowed_access = handled;
        rule.parent_fd = ::open(dir.c_str(), O_PATH | O_CLOEXEC);
        if (rule.parent_fd < 0) continue;
        if (::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0)
            std::perror("fuzz: landlock_add_rule");
        ::close(rule.parent_fd);
    }
    // /dev/null stays writable: sanitizers and libFuzzer may redirect to it.
    landlock_path_beneath_attr devnull{};
    devnull.allowed_access = LANDLOCK_ACCESS_FS_WRITE_FILE;
    devnull.parent_fd = ::open("/dev/null", O_PATH | O_CLOEXEC);
    if (devnull.parent_fd >= 0) {
        ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &devnull, 0);
        ::close(devnull.parent_fd);
    }
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::syscall(SYS_landlock_restrict_self, ruleset, 0) != 0)
        std::perror("fuzz: landlock_restrict_self; writes are not confined");
    ::close(ruleset);
}

} // namespace

void Setup(int* argc, char*** argv) {
    std::string tmpl = (fs::temp_directory_path() / "zelto-fuzz-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    ScratchPath() = std::string(buf.data()) + "/";

    std::vector<std::string> writable{ScratchPath(), fs::current_path().string()};
    for (int i = 1; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (arg.rfind("-artifact_prefix=", 0) == 0 || arg.rfind("-exact_artifact_path=", 0) == 0) {
            fs::path p(arg.substr(arg.find('=') + 1));
            writable.push_back(fs::absolute(p).parent_path().string());
        } else if (!arg.empty() && arg[0] != '-') {
            std::error_code ec;
            if (fs::is_directory(arg, ec)) writable.push_back(fs::absolute(arg).string());
        }
    }
    if (std::getenv("ZELTO_FUZZ_NO_SANDBOX") == nullptr) Sandbox(writable);
}

const std::string& Scratch() {
    return ScratchPath();
}

void MakeScratchFolder(const std::string& name) {
    fs::create_directories(ScratchPath() + name);
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
    const std::string full = ScratchPath() + name;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string ReadSourceFile(const std::string& relative) {
    std::string bytes;
    if (!zfs::ReadWholeFile(std::string(ZELTO_SOURCE_DIR) + "/" + relative, bytes)) {
        std::fprintf(stderr, "fuzz: cannot read %s\n", relative.c_str());
        std::abort();
    }
    return bytes;
}

std::string KeepInstrs(std::string_view text, std::string_view word,
                       const std::vector<std::string_view>& keep) {
    // A run loads the table each time: a few forms of each keep it fast.
    constexpr int kRowsPerMnemonic = 24;
    std::vector<int> rows(keep.size(), 0);
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        bool take = true;
        if (line.substr(0, word.size()) == word && line.size() > word.size() &&
            line[word.size()] == ' ') {
            std::string_view rest = line.substr(word.size());
            const std::size_t b = rest.find_first_not_of(' ');
            rest = b == std::string_view::npos ? std::string_view() : rest.substr(b);
            const std::string_view mnemonic = rest.substr(0, rest.find(' '));
            take = false;
            for (std::size_t k = 0; k < keep.size(); ++k)
                if (keep[k] == mnemonic) take = ++rows[k] <= kRowsPerMnemonic;
        }
        if (take) out += line;
    }
    return out;
}

const std::vector<std::string_view>& FewMnemonics() {
    static const std::vector<std::string_view> few{"MOV", "INC", "DEC",  "PUSH", "POP",
                                                   "INT", "JMP", "JNZ",  "JZ",   "CALL",
                                                   "RET", "NOP", "LOOP", "IN"};
    return few;
}

} // namespace zfuzz
