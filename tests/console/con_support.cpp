#include "con_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace contest {

ScratchDir::ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "zcon-" + std::to_string(::getpid()) + "-";
    if (info != nullptr) name += std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

std::string ScratchDir::Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchDir::Exists(const std::string& name) const {
    return fs::exists(dir_ / name);
}

RunResult Assemble(const std::string& source, const std::string& database,
                   const std::vector<std::string>& extraArgs, const std::string& output) {
    ScratchDir dir;
    dir.Write("prog.asm", source);
    dir.Write("db.zif", database);
    WorkingDir cwd(dir.path());
    std::vector<std::string> args = {"prog.asm", "-i:db.zif"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    con::TextTerminal terminal;
    con::Assembler assembler(terminal);
    RunResult r;
    r.status = assembler.ConsoleMain(args);
    r.text = terminal.text;
    r.errors = assembler.Diag().ErrorCount();
    r.warnings = assembler.Diag().WarningCount();
    r.written = dir.Exists(output);
    if (r.written) r.output = dir.Read(output);
    return r;
}

std::string InstrData(const std::string& parts) {
    std::string d(31, '-');
    d[2] = '0';
    std::size_t i = 0;
    while (i < parts.size()) {
        const std::size_t end = std::min(parts.find(' ', i), parts.size());
        const std::string part = parts.substr(i, end - i);
        const std::size_t eq = part.find('=');
        if (eq != std::string::npos) {
            const std::size_t pos = std::stoul(part.substr(0, eq));
            const std::string text = part.substr(eq + 1);
            d.replace(pos - 1, text.size(), text);
        }
        i = end + 1;
    }
    return d;
}

RunResult RunProgram(const fs::path& dir, const std::vector<std::string>& args,
                     const std::string& input) {
    RunResult r;
    const fs::path inFile = dir / ".stdin";
    const fs::path outFile = dir / ".stdout";
    std::ofstream(inFile, std::ios::binary) << input;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        std::FILE* in = std::freopen(inFile.c_str(), "rb", stdin);
        std::FILE* out = std::freopen(outFile.c_str(), "wb", stdout);
        if (in == nullptr || out == nullptr) ::_exit(127);
        std::vector<char*> argv;
        std::string program = ZELTOCON_PATH;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(outFile, std::ios::binary);
    std::ostringstream s;
    s << out.rdbuf();
    r.text = s.str();
    std::error_code ec;
    fs::remove(inFile, ec);
    fs::remove(outFile, ec);
    return r;
}

con::Assembler& LineFixture::Line(const std::string& text) {
    terminal.text.clear();
    assembler.StartLine(text);
    return assembler;
}

} // namespace contest
