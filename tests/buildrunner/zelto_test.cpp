// Zelto as a process on the offscreen platform: a script builds sources written here into the
// expected bytes; every outcome but a written output exits 1. On any other platform it becomes
// the build window's program.
#include <gtest/gtest.h>

#ifdef ZELTO_PATH

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

class ZeltoRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("zelto-run-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A flat output, so the image is the segment bytes; the end source adds one byte.
        Write("init.zds",
              ".HEADER \"none\" NONE\n.OUTPUT \"flat binary\" FLAT \"\" NONE 512 0 0 0\n");
        Write("end.zds", "DB 0EEh\n");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        if (!in) return "<missing>";
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs zelto in the folder with the given argument (none when empty) and environment
    // settings; its exit status.
    int Run(const std::string& arg = {}, const std::string& env = "QT_QPA_PLATFORM=offscreen") {
        std::string command = "cd '" + dir.string() + "' && " + env + " timeout 120 '" +
                              std::string(ZELTO_PATH) + "'";
        if (!arg.empty()) command += " '" + arg + "'";
        command += " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        out = Read("stdout.txt");
        err = Read("stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts zelto on the script in the folder, sends it sig once its run has begun, and
    // returns its exit status (-1 when it did not end by itself within the time allowed).
    int RunAndSignal(const std::string& script, int sig) {
        std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen"};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = ZELTO_PATH, arg = script;
        char* argv[] = {program.data(), arg.data(), nullptr};
        const std::string outPath = (dir / "stdout.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        const std::string cwd = dir.string();
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, ZELTO_PATH, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -2;
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + seconds(60);
        while (Read("stdout.txt").find("--- START ASSEMBLING") == std::string::npos &&
               steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(10));
        // A little more, so the run is well inside its loop.
        std::this_thread::sleep_for(milliseconds(100));
        ::kill(pid, sig);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(milliseconds(10));
        }
        out = Read("stdout.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir;
    std::string out, err;
};

const std::string kScript =
    "MAINSOURCE=prog.asm\nINITSOURCE=init.zds\nENDSOURCE=end.zds\nOUTPUTFILE=prog.bin\n";

} // namespace

TEST_F(ZeltoRun, ScriptBuildsTheSourcesIntoTheExpectedBytes) {
    Write("prog.asm", "SEGMENT \"code\" CODE\nDB 1, 2, 3\nWARNING \"only a warning\"\n");
    Write("build.ini", kScript);
    EXPECT_EQ(Run("build.ini"), 0) << out << err;
    EXPECT_EQ(Read("prog.bin"), std::string("\x01\x02\x03\xEE"));
    // Every line of the message list reaches standard output, in order.
    EXPECT_EQ(out.rfind("--- START ASSEMBLING [", 0), 0u) << out;
    EXPECT_NE(out.find("WARNING: "), std::string::npos) << out;
    EXPECT_NE(out.find("\nOutput Size: 4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n--- END BUILDING ["), std::string::npos) << out;
}

TEST_F(ZeltoRun, ComExampleWithTheSystemDataSources) {
    const std::string root = ZELTO_SOURCE_DIR;
    Write("build.ini", "AUTOCLOSE=TRUE\nMAINSOURCE=" + root +
                           "/examples/engine/hello_com.asm\nINITSOURCE=" + root +
                           "/data/init.zds\nENDSOURCE=" + root +
                           "/data/end.zds\nOUTPUTFILE=" + dir.string() + "/hello\n");
    EXPECT_EQ(Run("build.ini"), 0) << out << err;
    const unsigned char expected[] = {0xB4, 0x09, 0x8D, 0x16, 0x0D, 0x01, 0xCD,
                                      0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21};
    const std::string bytes = Read("hello.COM");
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected), sizeof expected) +
                         "Hello from a COM program!\r\n$");
}

TEST_F(ZeltoRun, DefaultScriptInTheWorkingFolderWithAnErrorExitsOne) {
    Write("prog.asm", "SEGMENT \"code\" CODE\nDB 1\nERROR \"broken\"\n");
    Write("asmcfg.ini", kScript + "AUTOCLOSE=TRUE\n");
    EXPECT_EQ(Run(), 1) << out << err;
    EXPECT_EQ(Read("prog.bin"), "<missing>");
    EXPECT_NE(out.find("ERROR: "), std::string::npos) << out;
    EXPECT_EQ(out.find("--- START BUILDING"), std::string::npos) << out;
}

TEST_F(ZeltoRun, SetupErrorExitsOne) {
    Write("build.ini", "MAINSOURCE=nothing.asm\n");
    EXPECT_EQ(Run("build.ini"), 1) << out << err;
    EXPECT_NE(out.find("ZELTO (ERROR): [nothing.asm] not found!"), std::string::npos) << out;
}

TEST_F(ZeltoRun, NoScriptOrNoAutomaticStartEndsAtOnce) {
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(err.find("Build script not found [asmcfg.ini]!\n"), std::string::npos) << err;
    EXPECT_EQ(Run("missing.ini"), 1);
    EXPECT_NE(err.find("Build script not found [missing.ini]!\n"), std::string::npos) << err;
    Write("prog.asm", "SEGMENT \"code\" CODE\nDB 1\n");
    Write("build.ini", kScript + "AUTOSTART=FALSE\n");
    EXPECT_EQ(Run("build.ini"), 1);
    EXPECT_NE(err.find("Build script does not start a build [build.ini]!\n"), std::string::npos)
        << err;
    EXPECT_EQ(Read("prog.bin"), "<missing>");
    EXPECT_EQ(out, "");
}

// A file whose read fails (a failing disk; /proc/self/mem here) ends the run with a message and
// exit 1, never with an abort: as the main source and as the script.
TEST_F(ZeltoRun, FilesWhoseReadFailsEndWithAMessage) {
    std::filesystem::create_symlink("/proc/self/mem", dir / "bad.asm");
    Write("build.ini", "MAINSOURCE=bad.asm\nINITSOURCE=init.zds\nENDSOURCE=end.zds\n"
                       "OUTPUTFILE=prog.bin\n");
    EXPECT_EQ(Run("build.ini"), 1) << out << err;
    EXPECT_NE(out.find("Can not access file [bad.asm]!"), std::string::npos) << out;
    EXPECT_EQ(Read("prog.bin"), "<missing>");

    std::filesystem::create_symlink("/proc/self/mem", dir / "bad.ini");
    EXPECT_EQ(Run("bad.ini"), 1) << out << err;
    EXPECT_EQ(err, "Could not read [bad.ini]!\n");
}

// Without a display nothing but the engine's own work is loaded: no Qt library at all, however
// the offscreen platform is asked for, with its options after ":" too.
TEST_F(ZeltoRun, HeadlessRunLoadsNoQtLibrary) {
    Write("prog.asm", "SEGMENT \"code\" CODE\nDB 1\n");
    Write("build.ini", kScript + "AUTOCLOSE=TRUE\n"); // a window, were one wrongly shown, ends
    const struct {
        std::string arg, env;
    } requests[] = {
        {"build.ini", "QT_QPA_PLATFORM=offscreen"},
        {"build.ini", "QT_QPA_PLATFORM=offscreen:fontengine=freetype"},
        {"-platform' 'offscreen:size=640x480' 'build.ini", "QT_QPA_PLATFORM=minimal"},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.env + " " + r.arg);
        std::filesystem::remove(dir / "prog.bin");
        EXPECT_EQ(Run(r.arg, r.env + " LD_DEBUG=libs"), 0) << out << err;
        EXPECT_NE(err.find("calling init: "), std::string::npos) << err;
        EXPECT_EQ(err.find("libQt"), std::string::npos) << err;
        EXPECT_EQ(out.rfind("--- START ASSEMBLING [", 0), 0u) << out;
        EXPECT_EQ(Read("prog.bin"), std::string("\x01\xEE"));
    }
}

// Any other platform gets the build window, here on one that shows nothing: it reads the
// script at its first activation, builds, and closes after the clean build as told.
TEST_F(ZeltoRun, OtherPlatformsGetTheBuildWindow) {
    Write("prog.asm", "SEGMENT \"code\" CODE\nDB 1\n");
    Write("build.ini", kScript + "AUTOCLOSE=TRUE\n");
    for (const std::string env : {"QT_QPA_PLATFORM=minimal", "QT_QPA_PLATFORM=offscreen"}) {
        SCOPED_TRACE(env);
        std::filesystem::remove(dir / "prog.bin");
        // The command line counts before the environment.
        EXPECT_EQ(Run("-platform' 'minimal' 'build.ini", env), 0) << out << err;
        EXPECT_EQ(Read("prog.bin"), std::string("\x01\xEE"));
        EXPECT_EQ(out, "");
    }
}

// Headless zelto has no Stop button: SIGINT and SIGTERM press it, so a source that loops for
// ever can be ended from a script; the run ends at its next line and writes nothing.
TEST_F(ZeltoRun, InterruptAndTerminatePressStop) {
    Write("prog.asm", "SEGMENT \"code\" CODE\nDB 1\nX = 0\n.WHILE X EQ 0\nY = 1\n.WEND\n");
    Write("build.ini", kScript);
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        EXPECT_EQ(RunAndSignal("build.ini", sig), 1) << out;
        EXPECT_EQ(Read("prog.bin"), "<missing>");
        EXPECT_NE(out.find("\n--- END ASSEMBLING ["), std::string::npos) << out;
        EXPECT_EQ(out.find("--- START BUILDING"), std::string::npos) << out;
    }
}

#endif
