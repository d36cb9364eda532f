// Zelto as a process on the offscreen platform: a script builds sources written here into the
// expected bytes; every outcome but a written output exits 1.
#include <gtest/gtest.h>

#ifdef ZELTO_PATH

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

    // Runs zelto in the folder with the given argument (none when empty); its exit status.
    int Run(const std::string& arg = {}) {
        std::string command = "cd '" + dir.string() +
                              "' && QT_QPA_PLATFORM=offscreen timeout 120 '" +
                              std::string(ZELTO_PATH) + "'";
        if (!arg.empty()) command += " '" + arg + "'";
        command += " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        out = Read("stdout.txt");
        err = Read("stderr.txt");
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

#endif
