// A fresh folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace idetest {

class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("zelto-idecore-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
               info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(std::string_view name) const { return (dir / std::string(name)).string(); }

    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream(dir / std::string(name), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string Read(std::string_view name) const {
        std::ifstream in(dir / std::string(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Every entry under the test folder: relative path -> contents, "<dir>" for a folder.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            std::string rel = std::filesystem::relative(e.path(), dir).string();
            out[rel] = e.is_directory() ? "<dir>" : Read(rel);
        }
        return out;
    }

    // Every entry under top (the test folder by default), links not followed: relative path ->
    // contents, "<dir>" for a folder, "-> " + where it leads for a link.
    std::map<std::string, std::string> Entries(std::string_view top = "") const {
        std::map<std::string, std::string> out;
        const std::filesystem::path root = top.empty() ? dir : dir / std::string(top);
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            std::string rel = std::filesystem::relative(e.path(), root).string();
            if (e.is_symlink())
                out[rel] = "-> " + std::filesystem::read_symlink(e.path()).string();
            else if (e.is_directory())
                out[rel] = "<dir>";
            else
                out[rel] = Read(std::filesystem::relative(e.path(), dir).string());
        }
        return out;
    }

    // Writes a file, creating its folders.
    void Put(std::string_view name, std::string_view bytes) const {
        std::filesystem::create_directories((dir / std::string(name)).parent_path());
        Write(name, bytes);
    }

    std::filesystem::path dir;
};

} // namespace idetest
