#include "RootFolder.h"

#include "TempDir_support.h"
#include "asmCfg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using idetest::TempDirTest;

// Sets (or with nullopt unsets) an environment variable for one scope.
class EnvValue {
  public:
    EnvValue(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvValue() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvValue(const EnvValue&) = delete;
    EnvValue& operator=(const EnvValue&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RootFolder, DefaultFollowsTheUsersDataFolder) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/zelto"},
        {"", "/home/u", "/home/u/.local/share/zelto"},
        {"relative/data", "/home/u", "/home/u/.local/share/zelto"},
        {std::nullopt, "/home/u", "/home/u/.local/share/zelto"},
        {std::nullopt, std::nullopt, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EnvValue xdg("XDG_DATA_HOME", c.xdg);
        EnvValue home("HOME", c.home);
        EXPECT_EQ(ide::DefaultRootFolder(), c.expected) << c.xdg.value_or("<unset>");
    }
}

TEST(RootFolder, DefaultConfigIsRootedInTheDataFolder) {
    EnvValue xdg("XDG_DATA_HOME", "/x/data");
    ide::Config cfg;
    cfg.SetDefaultConfig();
    EXPECT_EQ(cfg.DirCfg.rootdir, "/x/data/zelto");
    EXPECT_EQ(cfg.DirCfg.curdir, "/x/data/zelto");
    EXPECT_EQ(cfg.BuildCfg.ids, "/x/data/zelto/IDS/init.zds");
    EXPECT_EQ(cfg.BuildCfg.eds, "/x/data/zelto/EDS/end.zds");
    EXPECT_EQ(cfg.EditorCfg.urlfile, "/x/data/zelto/URLs.dat");
    EXPECT_EQ(cfg.Compilers[0].ids, "/x/data/zelto/IDS/init.zds");
}

class SeedTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(dir / "system");
        Write("system/init.zds", "init 16\r\n");
        Write("system/init32.zds", "init 32\r\n");
        Write("system/end.zds", "end\r\n");
        cfg.SetDefaultConfig(Path("home/.local/share/zelto"));
    }
    ide::Config cfg;
};

TEST_F(SeedTest, FreshRootGetsFoldersAndDataSources) {
    EXPECT_TRUE(ide::SeedRootFolder(cfg.DirCfg.Seeded(), Path("system")).empty());
    EXPECT_EQ(Read("home/.local/share/zelto/IDS/init.zds"), "init 16\r\n");
    EXPECT_EQ(Read("home/.local/share/zelto/IDS/init32.zds"), "init 32\r\n");
    EXPECT_EQ(Read("home/.local/share/zelto/EDS/end.zds"), "end\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "home/.local/share/zelto/IDS/end.zds"));
    // The build settings name what was seeded.
    EXPECT_EQ(cfg.BuildCfg.ids, Path("home/.local/share/zelto/IDS/init.zds"));
    EXPECT_EQ(cfg.BuildCfg.eds, Path("home/.local/share/zelto/EDS/end.zds"));
    // A second start changes nothing.
    EXPECT_TRUE(ide::SeedRootFolder(cfg.DirCfg.Seeded(), Path("system")).empty());
    EXPECT_EQ(Read("home/.local/share/zelto/IDS/init.zds"), "init 16\r\n");
}

TEST_F(SeedTest, UsersFilesAreNeverReplaced) {
    std::filesystem::create_directories(dir / "home/.local/share/zelto/IDS");
    Write("home/.local/share/zelto/IDS/init.zds", "mine");
    // Even an empty file or a folder of that name is the user's.
    std::filesystem::create_directories(dir / "home/.local/share/zelto/EDS/end.zds");
    EXPECT_TRUE(ide::SeedRootFolder(cfg.DirCfg.Seeded(), Path("system")).empty());
    EXPECT_EQ(Read("home/.local/share/zelto/IDS/init.zds"), "mine");
    EXPECT_EQ(Read("home/.local/share/zelto/IDS/init32.zds"), "init 32\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/zelto/EDS/end.zds"));
}

TEST_F(SeedTest, WithoutSystemDataSourcesOnlyFoldersAreMade) {
    EXPECT_TRUE(ide::SeedRootFolder(cfg.DirCfg.Seeded(), "").empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/zelto/IDS"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/zelto/EDS"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "home/.local/share/zelto/IDS"));
}

TEST_F(SeedTest, FailuresAreReported) {
    // The root's place is taken by a file: nothing can be made under it.
    Write("blocked", "x");
    cfg.SetDefaultConfig(Path("blocked"));
    const auto failures = ide::SeedRootFolder(cfg.DirCfg.Seeded(), Path("system"));
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.front(), "Could not write [" + Path("blocked") + "]!");
    EXPECT_EQ(Read("blocked"), "x");
}

TEST_F(SeedTest, ASystemDataSourceWhoseReadFailsIsReportedAndNotCopied) {
    std::filesystem::remove(dir / "system/init.zds");
    std::filesystem::create_symlink("/proc/self/mem", dir / "system/init.zds");
    const auto failures = ide::SeedRootFolder(cfg.DirCfg.Seeded(), Path("system"));
    EXPECT_EQ(failures,
              std::vector<std::string>{"Could not read [" + Path("system") + "/init.zds]!"});
    EXPECT_FALSE(std::filesystem::exists(dir / "home/.local/share/zelto/IDS/init.zds"));
    EXPECT_EQ(Read("home/.local/share/zelto/IDS/init32.zds"), "init 32\r\n");
}

TEST_F(SeedTest, SystemFolderIsTheFirstCompleteCandidate) {
    std::filesystem::create_directories(dir / "partial");
    Write("partial/init.zds", "only one");
    EXPECT_EQ(ide::FindSystemDataFolder({"", Path("missing"), Path("partial"), Path("system")}),
              Path("system"));
    EXPECT_EQ(ide::FindSystemDataFolder({Path("partial")}), "");
}

} // namespace
