// Where zeltocon finds its default instruction database: the working folder, the program's
// folder, then the data folder of an installation; and what it says when none has it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "con_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kNop = "INSTR NOP 0 0 --0--0000--90--0----00000000000\n";

class ConDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "inst" / "bin");
        fs::create_directories(dir.path() / "work");
        fs::copy_file(ZELTOCON_PATH, program());
        dir.Write("work/prog.asm", "NOP\n");
    }
    fs::path program() const { return dir.path() / "inst" / "bin" / "zeltocon"; }
    // Runs the copied program in the work folder; returns its console text.
    std::string Run(const std::string& args, int& status) const {
        const fs::path out = dir.path() / "out.txt";
        const std::string command = "cd '" + (dir.path() / "work").string() + "' && '" +
                                    program().string() + "' " + args + " > '" + out.string() +
                                    "' 2>&1";
        status = std::system(command.c_str());
        return dir.Read("out.txt");
    }
    contest::ScratchDir dir;
};

TEST_F(ConDatabase, MissingEverywhereSaysWhereItLooked) {
    int status = 0;
    const std::string text = Run("prog.asm", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(text.find("ZELTO: Can not find database file \"80X86.ZIF\"!\nLooked in: the "
                        "working folder, " +
                        (dir.path() / "inst" / "bin").string() + ", " +
                        (dir.path() / "inst" / "share" / "zelto").string()),
              std::string::npos)
        << text;
    // A database named by -i: is looked for only where it is named.
    const std::string named = Run("prog.asm -i:nodb.zif", status);
    EXPECT_NE(named.find("Can not find database file \"NODB.ZIF\"!"), std::string::npos);
    EXPECT_EQ(named.find("Looked in"), std::string::npos) << named;
}

TEST_F(ConDatabase, FoundNextToTheProgramOrInTheDataFolder) {
    const struct {
        std::string where;
        std::string opcode;
    } cases[] = {
        {"inst/share/zelto/80x86.zif", "90"},
        {"inst/bin/80x86.zif", "91"}, // the program's folder comes first
        {"work/80x86.zif", "92"},     // the working folder before both
    };
    for (const auto& c : cases) {
        fs::create_directories((dir.path() / c.where).parent_path());
        std::string db = kNop;
        db.replace(db.find("90"), 2, c.opcode);
        dir.Write(c.where, db);
        int status = 0;
        const std::string text = Run("prog.asm", status);
        EXPECT_EQ(status, 0) << c.where << text;
        EXPECT_EQ(dir.Read("work/prog.bin"),
                  std::string(1, static_cast<char>(std::stoi(c.opcode, nullptr, 16))))
            << c.where;
    }
}

} // namespace
