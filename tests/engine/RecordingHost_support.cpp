#include "RecordingHost_support.h"

#include <cstdlib>
#include <fstream>
#include <regex>

#include "asmMain.h"
#include "asmSrc.h"

namespace enginetest {

std::string RecordingHost::PathCaption(engine::PathLabel label) {
    const std::string& c = captions[static_cast<std::size_t>(label)];
    calls.push_back("PathCaption " + c);
    return c;
}
void RecordingHost::SetOutputFileLabel(std::string_view caption, std::string_view hint) {
    calls.push_back("SetOutputFileLabel " + std::string(caption));
    outputLabel = {std::string(caption), std::string(hint)};
}
void RecordingHost::ClearMessageList() {
    calls.emplace_back("ClearMessageList");
    messages.clear();
}
void RecordingHost::AppendMessageLine(std::string_view line) {
    calls.push_back("AppendMessageLine " + std::string(line));
    messages.emplace_back(line);
}
void RecordingHost::SetCounterLabel(std::string_view text) {
    calls.push_back("SetCounterLabel " + std::string(text));
    counter = text;
}
void RecordingHost::SetInfoLabel(engine::InfoLabel label, std::string_view caption,
                                 std::string_view hint) {
    calls.push_back("SetInfoLabel " + std::to_string(static_cast<int>(label)) + " " +
                    std::string(caption) + " | " + std::string(hint));
    info[label] = {std::string(caption), std::string(hint)};
}
void RecordingHost::RepaintInfoLabels() {
    calls.emplace_back("RepaintInfoLabels");
}
std::atomic<bool>& RecordingHost::BuildStopFlag() {
    return stop;
}
bool RecordingHost::DisplayLine() {
    return displine;
}
bool RecordingHost::ProjectMode() {
    return pmode;
}
std::string RecordingHost::ProjectOutputName() {
    return projectOutput;
}
void RecordingHost::SetProjectOutputName(std::string_view name) {
    calls.push_back("SetProjectOutputName " + std::string(name));
    projectOutput = name;
}
void RecordingHost::RefreshFileList() {
    calls.emplace_back("RefreshFileList");
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zelto-engine-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) std::abort();
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
    const std::string full = path_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::vector<std::string> WithoutTimes(const std::vector<std::string>& messages) {
    static const std::regex stamp(R"(\[\d\d:\d\d:\d\d:\d\d\d\d\])");
    std::vector<std::string> out;
    for (const std::string& m : messages) out.push_back(std::regex_replace(m, stamp, "[T]"));
    return out;
}

void EngineRun::Assemble(std::string_view main, std::string_view init, std::string_view end) {
    host.SetPath(engine::PathLabel::MainSource, dir.Write("main.asm", main));
    if (!init.empty()) host.SetPath(engine::PathLabel::InitSource, dir.Write("init.zds", init));
    if (!end.empty()) host.SetPath(engine::PathLabel::EndSource, dir.Write("end.zds", end));
    engine::AssembleAndBuild(engine);
}

std::vector<std::string> EngineRun::Body() const {
    std::vector<std::string> out;
    for (const std::string& m : WithoutTimes(host.messages)) {
        if (m.rfind("--- END ASSEMBLING", 0) == 0) break;
        if (m.rfind("--- ", 0) != 0) out.push_back(m);
    }
    return out;
}

std::vector<std::string> EngineRun::BuildBody() const {
    std::vector<std::string> out;
    bool building = false;
    for (const std::string& m : WithoutTimes(host.messages)) {
        if (m.rfind("--- START BUILDING", 0) == 0)
            building = true;
        else if (m.rfind("--- END BUILDING", 0) == 0)
            building = false;
        else if (building)
            out.push_back(m);
    }
    return out;
}

bool EngineRun::Built() const {
    for (const std::string& m : host.messages)
        if (m.rfind("--- START BUILDING", 0) == 0) return true;
    return false;
}

void PutLine(engine::Engine& e, std::string_view text) {
    engine::TSource& src = engine::CurrentSource(e.Src);
    src.ownText.assign(text);
    engine::UseOwnText(src);
    src.position = 1;
    e.Errors.StatementErrorFlag = false;
}

void SetLine(engine::Engine& e, std::string_view text) {
    engine::ResetEngine(e);
    engine::SetupSource(e.Src, "T", engine::SOURCE_FILE, 1, 0);
    e.Src.ScopeCounter = 1;
    PutLine(e, text);
}

std::vector<std::string> EngineRun::BodyWithMainAsM() const {
    std::vector<std::string> out;
    const std::string main = MainPath();
    for (std::string m : Body()) {
        for (std::size_t at; (at = m.find(main)) != std::string::npos;)
            m.replace(at, main.size(), "M");
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<std::string> MainMessages(EngineRun& r, std::string_view main) {
    r.Assemble(main);
    return r.BodyWithMainAsM();
}

std::vector<std::string> MainMessages(std::string_view main) {
    EngineRun r;
    return MainMessages(r, main);
}

std::string MainError(const std::string& text, int line, const std::string& source) {
    return "ERROR: " + source + ": " + text + " Line: [" + std::to_string(line) + "]";
}

} // namespace enginetest
