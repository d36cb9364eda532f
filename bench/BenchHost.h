// A silent host, a scratch folder, timed runs and generated sources for the engine benchmarks,
// which see the engine as its users do, through zelto/engine.h alone.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "zelto/engine.h"

namespace bench {

inline double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline long MaxRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A file of megabytes MB of every byte value.
inline void WriteBigFile(const std::string& path, std::size_t megabytes) {
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t m = 0; m < megabytes; ++m)
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

class QuietHost : public engine::EngineHost {
  public:
    std::string main;
    // Data sources around main; none when empty.
    std::string init;
    std::string end;
    std::size_t messages = 0;
    std::atomic<bool> stop{false};

    std::string PathCaption(engine::PathLabel label) override {
        switch (label) {
        case engine::PathLabel::MainSource:
            return engine::BracketPath(main);
        case engine::PathLabel::InitSource:
            return engine::BracketPath(init);
        case engine::PathLabel::EndSource:
            return engine::BracketPath(end);
        default:
            return "[]";
        }
    }
    void SetOutputFileLabel(std::string_view, std::string_view) override {}
    void ClearMessageList() override {}
    void AppendMessageLine(std::string_view) override { ++messages; }
    void SetCounterLabel(std::string_view) override {}
    void SetInfoLabel(engine::InfoLabel, std::string_view, std::string_view) override {}
    void RepaintInfoLabels() override {}
    std::atomic<bool>& BuildStopFlag() override { return stop; }
    bool DisplayLine() override { return false; }
    bool ProjectMode() override { return false; }
    std::string ProjectOutputName() override { return {}; }
    void SetProjectOutputName(std::string_view) override {}
    void RefreshFileList() override {}
};

class ScratchDir {
  public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zelto-bench-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr) std::exit(1);
        path = buf.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string full = path + "/" + name;
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }
    std::string path;
};

struct Result {
    double seconds = 0;
    std::int64_t lines = 0;
    std::int64_t errors = 0;
    std::int64_t idents = 0;
    std::int64_t entries = 0; // of the segment data
    std::int64_t bytes = 0;   // of the output image
};

// Assembles main (a path) once, between the data sources init and end when given, and times
// the whole run.
inline Result Assemble(const std::string& main, const std::string& init = {},
                       const std::string& end = {}) {
    QuietHost host;
    host.main = main;
    host.init = init;
    host.end = end;
    const engine::EnginePtr e = engine::MakeEngine(host);
    const auto t0 = std::chrono::steady_clock::now();
    engine::AssembleAndBuild(*e);
    const auto t1 = std::chrono::steady_clock::now();
    Result r;
    r.seconds = std::chrono::duration<double>(t1 - t0).count();
    r.lines = engine::TableEntryCount(*e, engine::EngineTable::SourceLines);
    r.errors = engine::ErrorCount(*e);
    r.idents = engine::TableEntryCount(*e, engine::EngineTable::Identifiers);
    r.entries = engine::TableEntryCount(*e, engine::EngineTable::SegmentData);
    r.bytes = engine::TableEntryCount(*e, engine::EngineTable::OutputHex);
    return r;
}

// The fastest of three runs.
inline Result Best(const std::string& main, const std::string& init = {},
                   const std::string& end = {}) {
    Result best;
    for (int run = 0; run < 3; ++run) {
        const Result r = Assemble(main, init, end);
        if (run == 0 || r.seconds < best.seconds) best = r;
    }
    return best;
}

// A file of size bytes, byte i being i * 7 (mod 256).
inline std::string WriteBlob(const ScratchDir& dir, const std::string& name, std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    return dir.Write(name, bytes);
}

// Declares a flat output without a header, so that a run builds its segment data and writes it.
inline constexpr const char* FlatOutput =
    ".HEADER \"none\" NONE\n.OUTPUT \"flat\" FLAT \"\" NONE 0 0 0 0\n";

// A program of 2 * pairs lines, each pair an equate and a label: 2 * pairs identifiers.
inline std::string IdentifierProgram(int pairs) {
    std::string text;
    for (int i = 0; i < pairs; ++i) {
        const std::string n = std::to_string(i);
        text += "SYM" + n + " EQU " + n + "\nLBL" + n + ":\n";
    }
    return text;
}

// The table viewer's large tables in one run: IdentifierProgram(pairs) in a segment followed
// by an INCLUDEBIN of bytes bytes (WriteBlob), with a flat output; the main source's path.
inline std::string TablesProgram(const ScratchDir& dir, int pairs, std::int64_t bytes) {
    const std::string blob = WriteBlob(dir, "blob.bin", bytes);
    return dir.Write("tables.asm", std::string(FlatOutput) + "SEGMENT \"data\" DATA\n" +
                                       IdentifierProgram(pairs) + "INCLUDEBIN \"" + blob + "\"\n");
}

} // namespace bench
