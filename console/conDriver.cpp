// The program: banner, command line, file checks, the run set-up and the source loop.
#include "FileSys.h"
#include "conAssembler.h"
#include "conFormats.h"

namespace con {

namespace {

constexpr const char* kUsage[] = {
    "usage: zelto [options] input-file [output-file]",
    "",
    "  -e        Generate error log",
    "  -o:type   Set Output Format",
    "            -o:bin     -o:boot    -o:com     -o:exe",
    "            -o:zxf",
    "  -p:type   Set Processor Compability",
    "            -p:086     -p:186     -p:286     -p:386",
    "            -p:486     -p:586     -p:586+",
    "  -i:path   Set instruction database (*.zif)",
    "  -id       Identifier dump",
    "  -key      Wait for keypress before closing window (DOS-prompt)",
};

constexpr std::string_view kProcessors[] = {"P:086", "P:186", "P:286", "P:386",
                                            "P:486", "P:586", "P:586+"};

// The output file when the command line names none: the input's name, with the extension of
// a BIN, COM or EXE file.
std::string DefaultOutputFile(const std::string& input, std::uint8_t outputKind) {
    std::string name = StripExtension(input);
    switch (outputKind) {
    case 0:
    case 2:
        name += ".bin";
        break;
    case 1:
        name += ".com";
        break;
    case 3:
        name += ".exe";
        break;
    default:
        break;
    }
    return name;
}

} // namespace

int Assembler::ConsoleMain(const std::vector<std::string>& args) {
    bool written = false;
    try {
        diag_.SetStatusColumn(60);
        WriteBanner();
        ResetAssembler();
        if (args.empty()) {
            for (const char* line : kUsage) diag_.WriteTextLine(line);
            diag_.WriteRuleLine();
            diag_.Flush();
            return 1;
        }
        ReadOptions(args);
        CheckFiles();
        if (!LineFailed()) written = AssembleAndWrite();
        if (settings_.KeyWaitEnabled) WaitForKey();
        diag_.SetTextColour(kLightGrey);
        diag_.WriteRuleLine();
    } catch (const IoFailure& failure) {
        diag_.SetTextColour(kLightRed);
        diag_.WriteTextLine(std::string(kProgramName) + ": Input/output error " +
                            Quoted(failure.path) + "!");
        diag_.SetTextColour(kLightGrey);
        diag_.Flush();
        return 1;
    }
    diag_.Flush();
    return written && diag_.ErrorCount() == 0 ? 0 : 1;
}

void Assembler::WriteBanner() {
    diag_.SetTextColour(kLightGrey);
    diag_.WriteText(std::string(kProgramName) + " " + std::string(kProgramVersion));
    diag_.WriteTextLine(" - Console Assembler for x86");
    diag_.WriteTextLine("Compiled: 2003-04-04");
    diag_.SetTextColour(kLightGrey);
    diag_.WriteRuleLine();
}

// The run's settings, the source's assembly, the output and the error log; true when the
// output was written.
bool Assembler::AssembleAndWrite() {
    diag_.SetStatusColumn(50);
    diag_.WriteSummaryLine("Assembling file", settings_.InputFile, kWhite);
    diag_.WriteSummaryLine("Error log", diag_.ErrorLogOn() ? "YES" : "NO",
                           diag_.ErrorLogOn() ? kLightGreen : kGreen);
    diag_.WriteSummaryLine("Identifier dump", settings_.IdentDumpEnabled ? "YES" : "NO",
                           settings_.IdentDumpEnabled ? kLightGreen : kGreen);
    diag_.WriteTextLine("");
    AssembleSource();
    const bool written = WriteOutput();
    diag_.WriteErrorLog();
    return written;
}

void Assembler::WaitForKey() {
    diag_.SetTextColour(kLightGrey);
    diag_.WriteTextLine("");
    diag_.WriteText("Press any key... ");
    diag_.Flush();
    diag_.WaitKey();
    diag_.WriteTextLine("");
}

bool Assembler::ReadOptions(const std::vector<std::string>& args) {
    int names = 0;
    for (const std::string& arg : args) {
        const char prefix = arg.empty() ? '\0' : arg[0];
        if (prefix == '-' || prefix == '/' || prefix == '\\') {
            // "/" also begins absolute paths: it is an option only when a word matched.
            if (ApplyOption(arg)) continue;
            if (prefix != '/') {
                diag_.ReportCommandError(arg.size() == 1
                                             ? std::string("Parameter expected!")
                                             : "Invalid parameter " + Quoted(arg) + "!");
                continue;
            }
        }
        // File names are kept whole: a cut path could name another file.
        if (names == 0) {
            settings_.InputFile = arg;
        } else if (names == 1) {
            settings_.OutputFile = arg;
        } else {
            diag_.ReportCommandError("Input- and Output-file already set!");
        }
        ++names;
    }
    return !LineFailed();
}

// Applies the option word after the prefix of arg; false when it is none.
bool Assembler::ApplyOption(const std::string& arg) {
    bool matched = false;
    const std::string rest = zfs::UpperAscii(std::string_view(arg).substr(1));
    if (rest == "KEY") matched = settings_.KeyWaitEnabled = true;
    if (rest == "ID") matched = settings_.IdentDumpEnabled = true;
    if (rest.starts_with("I:")) {
        settings_.DatabasePath = arg.substr(3);
        databaseOption_ = true;
        matched = true;
    }
    if (rest == "E") {
        diag_.EnableErrorLog();
        matched = true;
    }
    for (const OutputFormat& f : kOutputFormats) {
        if (!rest.starts_with("O:") || std::string_view(rest).substr(2) != f.word) continue;
        ApplyOutputFormat(settings_, f);
        matched = true;
    }
    for (std::uint8_t level = 0; level < std::size(kProcessors); ++level) {
        if (rest != kProcessors[level]) continue;
        settings_.ProcessorLevel = level;
        matched = true;
    }
    return matched;
}

void Assembler::CheckFiles() {
    RunSettings& s = settings_;
    FindInputFile();
    if (!LineFailed() && s.OutputFile.empty()) {
        s.OutputFile = DefaultOutputFile(s.InputFile, s.OutputKind);
    }
    s.DatabasePath = FoldNameCase(s.DatabasePath);
    if (!LineFailed() && (zfs::SameFile(s.InputFile, s.OutputFile) ||
                          FoldNameCase(s.InputFile) == FoldNameCase(s.OutputFile))) {
        diag_.ReportCommandError("The Input- and Output-filename is the same!");
    }
    FindDatabase();
    if (!LineFailed() && zfs::SameFile(s.DatabasePath, s.OutputFile)) {
        diag_.ReportCommandError("The Input- and Output-filename is the same!");
    }
    // The error log and the identifier dump never replace a file the run reads or writes.
    auto refuse = [&](bool enabled, const std::string& name) {
        if (!enabled || LineFailed()) return;
        if (zfs::SameFile(name, s.InputFile) || zfs::SameFile(name, s.DatabasePath) ||
            zfs::SameFile(name, s.OutputFile)) {
            diag_.ReportCommandError("File " + Quoted(name) + " is an input file!");
        }
    };
    refuse(diag_.ErrorLogOn(), StripExtension(s.InputFile) + ".err");
    refuse(s.IdentDumpEnabled, StripExtension(FoldNameCase(s.InputFile)) + ".id");
}

// The input file as named, or with ".asm" added when only that exists.
void Assembler::FindInputFile() {
    std::string& input = settings_.InputFile;
    if (input.empty()) {
        diag_.ReportCommandError("Input-file missing!");
    } else if (!FileExists(input)) {
        if (FileExists(input + ".asm")) {
            input += ".asm";
        } else {
            diag_.ReportCommandError("File not found " + Quoted(input) + "!");
        }
    }
}

// A database path that names no file from the working folder is looked for in the data
// folders, unless the command line gave it.
void Assembler::FindDatabase() {
    std::string& path = settings_.DatabasePath;
    const bool searched = !LineFailed() && !databaseOption_ && !FileExists(path);
    if (searched) {
        for (const std::string& folder : databaseFolders_) {
            const std::string candidate = folder + "/" + path;
            if (FileExists(candidate)) {
                path = candidate;
                break;
            }
        }
    }
    if (LineFailed() || FileExists(path)) return;
    diag_.ReportCommandError(path.empty() ? std::string("Database file is missing!")
                                          : "Can not find database file " + Quoted(path) + "!");
    if (searched && !databaseFolders_.empty()) {
        std::string where = "Looked in: the working folder";
        for (const std::string& folder : databaseFolders_) where += ", " + folder;
        diag_.WriteTextLine(where);
    }
}

void Assembler::ResetAssembler() {
    settings_ = RunSettings{};
    databaseOption_ = false;
    idents_.Clear();
    ClearInstrs();
    ResetCodeStore();
    ResetSourceFrames();
    diag_.Reset();
    statements_.Reset();
}

std::string Assembler::ReadSourceLine(std::string_view stored) const {
    const TSourceFrame& f = Frame();
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '>' && i + 1 < stored.size() && IsHexDigit(stored[i + 1])) {
            out += f.parameters[HexDigitValue(stored[i + 1])];
            ++i;
        } else {
            out.push_back(stored[i]);
        }
    }
    CutShort(out);
    return out;
}

// Opens the main source as frame 0 and the instruction database as frame 1, which is read
// first, by its path as it stands (whatever its length or characters); frame 0 stays at
// line 0 meanwhile.
void Assembler::OpenSources() {
    diag_.SetErrorLogName(StripExtension(settings_.InputFile) + ".err");
    TSourceFrame& main = sources_.Main();
    main.name = FoldNameCase(settings_.InputFile);
    main.isMacro = false;
    main.lineNumber = 0;
    if (!main.file.Open(settings_.InputFile, main.lineCount, main.countPending)) {
        throw IoFailure{settings_.InputFile};
    }
    sources_.NoteFileRead(main.file);
    idents_.Reserve(main.countPending ? main.file.LinesGuess() : main.lineCount);
    ClearLineState();
    BeginLineView("");
    OpenFileFrame(settings_.DatabasePath, true);
    // A database read in pieces is not counted: its size bounds the entries of its plain
    // INSTR lines ("INSTR", a name, two types and 31 characters of data, blanks between).
    constexpr std::size_t kInstrLineBytes = 44;
    instrs_.Reserve(Frame().countPending ? Frame().file.FileSize() / kInstrLineBytes
                                         : Frame().lineCount);
}

// A frame whose lines are done: an IF it left open is reported, and the frame it was
// called from goes on.
void Assembler::LeaveFrame() {
    const TSourceFrame& f = Frame();
    if (f.ifs.Open()) diag_.ReportFatalError(f.name + ": IF(s) without ENDIF(s)!");
    sources_.Pop();
    endOfSource_ = false;
}

// What the end of the main source checks and writes.
void Assembler::CloseSources() {
    sources_.Main().file.Close();
    ResolveCodeNames();
    if (code_.InCustom()) diag_.ReportFatalError("SEGMENT without ENDS!");
    if (statements_.InProc()) diag_.ReportFatalError("PROC without ENDP!");
    if (statements_.InMacroDefinition()) diag_.ReportFatalError("MACRO without ENDM!");
    if (diag_.ErrorLogOn() && IsRunFile(diag_.ErrorLogName())) diag_.RefuseErrorLog();
    if (settings_.IdentDumpEnabled) {
        DumpIdents(StripExtension(FoldNameCase(settings_.InputFile)) + ".id");
    }
}

void Assembler::AssembleSource() {
    OpenSources();
    // Every line stays where it was read (the file's buffer, line, first) while it is
    // processed, so the frame only looks at it.
    std::string line;
    bool plainInstrs = false; // see DefinePlainInstr
    while (!stopRequested_) {
        if (endOfSource_) {
            TSourceFrame& done = Frame();
            if (done.countPending) {
                done.lineCount = done.lineNumber + done.file.CountRest();
                done.countPending = false;
            }
            done.lineNumber = done.lineCount;
        }
        TSourceFrame& f = Frame();
        ++f.lineNumber;
        if (f.lineNumber > f.lineCount && !f.countPending) {
            if (sources_.Level() == 0) break;
            LeaveFrame();
            plainInstrs = false;
            continue;
        }
        ClearLineState();
        if (f.isMacro) {
            const std::size_t index = static_cast<std::size_t>(f.lineNumber) - 1 + f.macroStart;
            const std::string* stored = sources_.MacroLine(index);
            line = stored != nullptr ? ReadSourceLine(*stored) : std::string();
            BeginLineView(line);
        } else {
            // Straight from the file into the frame's line; fewer lines than counted read as
            // empty lines.
            if (const std::size_t used = DefinePlainInstr(f.file.Unread(), plainInstrs)) {
                f.file.Skip(used);
                continue;
            }
            std::string_view view;
            if (!f.file.Next(view)) {
                if (f.countPending) {
                    // Its end: the lines read are all there are.
                    f.lineCount = --f.lineNumber;
                    f.countPending = false;
                    continue;
                }
                view = {};
            }
            BeginLineView(view);
        }
        ProcessLine();
        plainInstrs = false;
        code_.FoldConstantItems();
    }
    CloseSources();
}

} // namespace con
