// Starting files: which are DOS programs, what command opens a file, and DOSBox from the
// search path.
#include "DosboxStub.h"
#include "ProcessStart.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace ide;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// The search path for one scope.
class PathValue {
  public:
    explicit PathValue(const QByteArray& value) : old_(qgetenv("PATH")) { qputenv("PATH", value); }
    ~PathValue() { qputenv("PATH", old_); }
    PathValue(const PathValue&) = delete;
    PathValue& operator=(const PathValue&) = delete;

  private:
    QByteArray old_;
};

class ProcessStartTest : public QObject {
    Q_OBJECT

  private slots:
    void dosPrograms() {
        struct Case {
            const char* path;
            std::string head;
            bool dos;
        };
        const Case cases[] = {
            {"/p/HELLO.COM", "", true},
            {"/p/hello.com", "\xb4\x09\xba\x0d", true},
            {"hello.Com", "MZ", true},
            {"/p/prog.exe", "MZ\x90\x00", true},
            {"C:PROG.EXE", "MZ", true},
            {"/p/prog.exe", "PK\x03\x04", false}, // not an MZ file
            {"/p/prog.exe", "", false},           // empty
            {"/p/linux.exe",
             "\x7f"
             "ELF",
             false},                            // a Linux program named .exe
            {"/p/run.com", "#!/bin/sh", false}, // a script named .com
            {"/p/linux.com",
             "\x7f"
             "ELF",
             false},
            {"/p/prog.bin", "MZ", false},
            {"/p/prog", "MZ", false},
            {"/p/a.com/prog", "MZ", false}, // the dot is in a folder's name
            {"/p/a.com.txt", "", false},
        };
        for (const Case& c : cases) QVERIFY2(IsDosProgram(c.path, c.head) == c.dos, c.path);
    }

    void dosShortNames() {
        struct Case {
            const char* name;
            bool isShort;
            const char* shortName;
        };
        const Case cases[] = {
            {"HELLO.COM", true, "HELLO.COM"},
            {"hello.com", true, "HELLO.COM"},
            {"PROG", true, "PROG"},
            {"hello_com.COM", false, "HELLO_CO.COM"},
            {"my prog.exe", false, "MYPROG.EXE"},
            {"a.b.com", false, "AB.COM"},
            {"x.comx", false, "X.COM"},
            {"+++.com", false, "PROGRAM.COM"},
        };
        for (const Case& c : cases) {
            QVERIFY2(IsDosShortName(c.name) == c.isShort, c.name);
            if (!c.isShort) QCOMPARE(DosShortName(c.name), std::string(c.shortName));
        }
    }

    void openCommands() {
        using Command = std::vector<std::string>;
        QTemporaryDir dir;
        const std::string com = dir.path().toStdString() + "/hello.com";
        const std::string tool = dir.path().toStdString() + "/tool.sh";
        QCOMPARE(OpenCommand(com, false, "", "/opt/dosbox"), (Command{"/opt/dosbox", com}));
        // Without DOSBox a DOS program goes the usual way.
        QCOMPARE(OpenCommand(com, false, "", ""), (Command{"xdg-open", com}));
        QCOMPARE(OpenCommand(tool, true, "#!/b", "/opt/dosbox"), (Command{tool}));
        QCOMPARE(OpenCommand("https://example.org/x.com", false, "", "/opt/dosbox"),
                 (Command{"xdg-open", "https://example.org/x.com"}));
        QCOMPARE(OpenCommand("mailto:a@b", false, "", ""), (Command{"xdg-open", "mailto:a@b"}));
    }

    // A stub dosbox on the search path records how it was called.
    void dosboxFromTheSearchPath() {
        QTemporaryDir dir;
        const std::string bin = dir.path().toStdString() + "/bin";
        std::filesystem::create_directories(bin);
        const std::string record = dir.path().toStdString() + "/called";
        std::ofstream(bin + "/dosbox") << "#!/bin/sh\necho \"dosbox $*\" > '" << record << "'\n";
        std::filesystem::permissions(bin + "/dosbox", std::filesystem::perms::owner_all);
        PathValue path(QByteArray::fromStdString(bin) + ":" + qgetenv("PATH"));

        const std::string exe = dir.path().toStdString() + "/PROG.EXE";
        std::ofstream(exe, std::ios::binary) << "MZ\x20\x00";
        QVERIFY(OpenWithDesktop(exe));
        QTRY_COMPARE_WITH_TIMEOUT(Slurp(record), "dosbox " + exe + "\n", 5000);

        // Even with execute permission a .COM file is not started by Linux.
        std::filesystem::remove(record);
        const std::string com = dir.path().toStdString() + "/hello.com";
        std::ofstream(com, std::ios::binary) << "\xcd\x20";
        std::filesystem::permissions(com, std::filesystem::perms::owner_all);
        QVERIFY(OpenWithDesktop(com));
        QTRY_COMPARE_WITH_TIMEOUT(Slurp(record), "dosbox " + com + "\n", 5000);
    }

    // DOS cannot name hello_com.COM: DOSBox starts it by a short name from a private drive D:,
    // while its own folder is the current drive C:, so what it writes stays beside it. A folder
    // DOSBox's MOUNT cannot take as written is reached through a link. The private folder goes
    // when DOSBox ends; the program's own folder stays.
    void longNamedDosProgramRunsInItsOwnFolder() {
        QTemporaryDir dir;
        const std::string bin = dir.path().toStdString() + "/bin";
        const std::string record = dir.path().toStdString() + "/called";
        WriteActingDosboxStub(bin, record);
        PathValue path(QByteArray::fromStdString(bin) + ":" + qgetenv("PATH"));
        for (const char* name : {"plain folder", "odd \"100%\" f\xc3\xb6lder"}) {
            const std::string folder = dir.path().toStdString() + "/" + name;
            std::filesystem::create_directories(folder);
            const std::string program = folder + "/hello_com.COM";
            std::ofstream(program, std::ios::binary) << "\xcd\x20" << name;
            std::filesystem::remove(record);
            QVERIFY(OpenWithDesktop(program));
            QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(record), 10000);
            const std::vector<std::string> called = RecordedLines(record);
            QCOMPARE(called.size(), std::size_t(8));
            const std::string d = called[5].substr(9, called[5].size() - 10);
            const std::filesystem::path privateFolder = std::filesystem::path(d).parent_path();
            QVERIFY2(privateFolder.filename().string().starts_with("zelto-dos-"), d.c_str());
            const bool linked = std::string_view(name).find('"') != std::string_view::npos;
            QCOMPARE(called, ShortNameArguments(linked ? privateFolder.string() + "/C" : folder, d,
                                                "HELLO_CO.COM"));
            QCOMPARE(Slurp(folder + "/OUT.TXT"), Slurp(program));
            QTRY_VERIFY_WITH_TIMEOUT(!std::filesystem::exists(privateFolder), 10000);
            QVERIFY(std::filesystem::exists(program));
        }
    }
};

QTEST_GUILESS_MAIN(ProcessStartTest)
#include "processstart_test.moc"
