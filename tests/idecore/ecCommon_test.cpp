#include "ecCommon.h"

#include "TempDir_support.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ide::TCipherEnd;
using ide::TKeyRowNumbers;
using idetest::TempDirTest;

// A row and position holding character c.
std::pair<int, int> Find(char c) {
    for (int r = 0; r < ide::kKeyRowMax + 1; ++r) {
        auto p = ide::KeyRows()[static_cast<std::size_t>(r)].find(c);
        if (p != std::string_view::npos) return {r, static_cast<int>(p)};
    }
    return {-1, -1};
}

TEST(Cipher, KeyRowsAndTheGivenOperations) {
    for (std::string_view row : ide::KeyRows()) {
        ASSERT_EQ(row.size(), 64u);
        for (char c : row) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << row;
    }
    // Every character's operation, as seen through the cipher: 35 add, 27 subtract, 1-111.
    int adds = 0, subs = 0;
    for (char c :
         std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")) {
        auto [r, p] = Find(c);
        ASSERT_GE(r, 0) << c;
        int delta = static_cast<std::int8_t>(ide::EncipherByte(0, p, r));
        if (delta >= 1 && delta <= 111)
            ++adds;
        else if (delta <= -1 && delta >= -111)
            ++subs;
        else
            ADD_FAILURE() << c << " " << delta;
    }
    EXPECT_EQ(adds, 35);
    EXPECT_EQ(subs, 27);

    struct Case {
        char key;
        int delta;
    };
    for (Case c : {Case{'A', 2}, Case{'B', -5}, Case{'P', -1}, Case{'Q', 1}, Case{'8', -100},
                   Case{'9', 111}}) {
        auto [r, p] = Find(c.key);
        EXPECT_EQ(ide::EncipherByte(250, p, r), static_cast<std::uint8_t>(250 + c.delta)) << c.key;
        EXPECT_EQ(ide::DecipherByte(static_cast<std::uint8_t>(250 + c.delta), p, r), 250) << c.key;
    }
}

TEST(Cipher, BufferRestartsItsRowEvery64Bytes) {
    for (std::size_t n : {0u, 1u, 63u, 64u, 65u, 1024u, 1025u}) {
        std::vector<std::uint8_t> plain(n), block(n);
        for (std::size_t i = 0; i < n; ++i) plain[i] = block[i] = static_cast<std::uint8_t>(i * 7);
        ide::EncipherBuffer(block, 17);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(block[i], ide::EncipherByte(plain[i], static_cast<int>(i % 64), 17))
                << n << " " << i;
        ide::DecipherBuffer(block, 17);
        EXPECT_EQ(block, plain) << n;
    }
    EXPECT_EQ(ide::EncipherByte(9, 64, 3), ide::EncipherByte(9, 0, 3));
}

TEST(Cipher, DefaultEncryptedName) {
    EXPECT_EQ(ide::DefaultEncryptedName("/home/u/notes.old.txt"), "/home/u/notes.old.dqf");
    EXPECT_EQ(ide::DefaultEncryptedName("/home/u.x/notes"), "/home/u.x/notes.dqf");
}

TEST(Cipher, KeyNumbersFromTheUnseededGenerator) {
    ide::TKeyGenerator a, b;
    TKeyRowNumbers first = ide::NewKeyRowNumbers(a);
    EXPECT_EQ(first, ide::NewKeyRowNumbers(b)); // never seeded: every run starts alike
    EXPECT_NE(first, ide::NewKeyRowNumbers(a));
    for (auto k : first) EXPECT_LE(k, 63);
}

// Keys chosen so that slots 1, 2 and 3..28 all name different rows.
TKeyRowNumbers TestKeys() {
    TKeyRowNumbers keys{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = static_cast<std::uint16_t>((i * 37 + 5) % 64);
    return keys;
}

std::string Enciphered(std::string text, int row) {
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(
            ide::EncipherByte(static_cast<std::uint8_t>(text[i]), static_cast<int>(i % 64), row));
    return text;
}

std::string Deciphered(std::string text, int row) {
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(
            ide::DecipherByte(static_cast<std::uint8_t>(text[i]), static_cast<int>(i % 64), row));
    return text;
}

// A DQF header made from the layout alone: signature, 28 words, name block, password block
// (zero filler).
std::string MakeHeader(const TKeyRowNumbers& keys, std::string_view name, std::string_view password,
                       std::string_view signature = "DQF_0001") {
    std::string out(signature);
    for (auto k : keys) out += {static_cast<char>(k & 0xFF), static_cast<char>(k >> 8)};
    auto block = [](std::string_view text) {
        std::string b(256, '\0');
        b[0] = static_cast<char>(text.size());
        b.replace(1, text.size(), text);
        return b;
    };
    out += Enciphered(block(name), keys[0]);
    out += Enciphered(block(password), keys[1]);
    return out;
}

// The body of a DQF: 1024-byte blocks, block k through the row of slot 3 + k mod 26.
std::string MakeBody(const TKeyRowNumbers& keys, const std::string& plain) {
    std::string out;
    for (std::size_t at = 0, k = 0; at < plain.size(); at += 1024, ++k)
        out += Enciphered(plain.substr(at, 1024), keys[2 + k % 26]);
    return out;
}

std::string Content(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return s;
}

class DqfTest : public TempDirTest {
  protected:
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DqfTest, EncryptWritesTheLayoutAndDecryptRestores) {
    const TKeyRowNumbers keys = TestKeys();
    for (std::size_t n : {0u, 1u, 1024u, 1025u, 27u * 1024u}) {
        SCOPED_TRACE(n);
        const std::string plain = Content(n);
        Write("data.bin", plain);
        std::vector<int> percents;
        ide::TCipherCallbacks cb{[&](int p) { percents.push_back(p); }, {}};
        auto r = ide::EncryptFile(Path("data.bin"), Path("data.dqf"), "secret", keys, cb);
        ASSERT_EQ(r.end, TCipherEnd::Done) << r.message;
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

        const std::string dqf = Read("data.dqf");
        ASSERT_EQ(dqf.size(), 576 + n);
        const std::string header = MakeHeader(keys, "data.bin", "secret");
        EXPECT_EQ(dqf.substr(0, 320), header.substr(0, 320)); // signature, keys, name block
        EXPECT_EQ(Deciphered(dqf.substr(320, 7), keys[1]), std::string("\x06secret"));
        EXPECT_EQ(dqf.substr(576), MakeBody(keys, plain));

        ide::TDqfFile f = ide::TDqfFile::Open(Path("data.dqf"), "secret");
        ASSERT_TRUE(f.Ok()) << f.Message();
        EXPECT_EQ(f.Name(), "data.bin");
        EXPECT_EQ(f.Keys(), keys);
        std::filesystem::create_directory(dir / "out");
        EXPECT_EQ(f.TargetIn(Path("out")), Path("out/data.bin"));
        percents.clear();
        r = ide::DecryptFile(f, f.TargetIn(Path("out")), cb);
        ASSERT_EQ(r.end, TCipherEnd::Done) << r.message;
        EXPECT_EQ(Read("out/data.bin"), plain);
        EXPECT_EQ(percents.back(), 100);
        std::filesystem::remove_all(dir / "out");
    }
}

TEST_F(DqfTest, HandMadeFileDecrypts) {
    const TKeyRowNumbers keys = TestKeys();
    const std::string plain = Content(2100);
    Write("hand.dqf", MakeHeader(keys, "a.txt", "") + MakeBody(keys, plain));
    ide::TDqfFile f = ide::TDqfFile::Open(Path("hand.dqf"), "");
    ASSERT_TRUE(f.Ok()) << f.Message();
    ASSERT_EQ(ide::DecryptFile(f, Path("a.txt")).end, TCipherEnd::Done);
    EXPECT_EQ(Read("a.txt"), plain);
}

TEST_F(DqfTest, FillerIsRandomAndTheRestRepeats) {
    Write("x", "abc");
    const TKeyRowNumbers keys = TestKeys();
    ASSERT_EQ(ide::EncryptFile(Path("x"), Path("1.dqf"), "pw", keys).end, TCipherEnd::Done);
    ASSERT_EQ(ide::EncryptFile(Path("x"), Path("2.dqf"), "pw", keys).end, TCipherEnd::Done);
    const std::string a = Read("1.dqf"), b = Read("2.dqf");
    EXPECT_EQ(a.substr(0, 323), b.substr(0, 323));
    EXPECT_NE(a.substr(323, 253), b.substr(323, 253));
    EXPECT_EQ(a.substr(576), b.substr(576));
}

TEST_F(DqfTest, OpenRefusals) {
    const TKeyRowNumbers keys = TestKeys();
    TKeyRowNumbers bad = keys;
    bad[27] = 64;
    const std::string good = MakeHeader(keys, "a.txt", "Pw");
    struct Case {
        std::string bytes;
        std::string password;
        std::string message; // "" for invalid
    } cases[] = {
        {good, "Pw", "ok"},
        {good, "pw", "Invalid Password!"},
        {good, "", "Invalid Password!"},
        {good.substr(0, 575), "Pw", ""},
        {MakeHeader(keys, "a.txt", "Pw", "DQF_0002"), "Pw", ""},
        {MakeHeader(bad, "a.txt", "Pw"), "Pw", ""},
        {MakeHeader(keys, "../a.txt", "Pw"), "Pw", ""},
        {MakeHeader(keys, "..", "Pw"), "Pw", ""},
        {MakeHeader(keys, "", "Pw"), "Pw", ""},
        {MakeHeader(keys, "c:a", "Pw"), "Pw", ""},
        {MakeHeader(keys, "a\\b", "Pw"), "Pw", ""},
        {MakeHeader(keys, "a\nb", "Pw"), "Pw", ""},
        {"", "Pw", ""},
    };
    for (const Case& c : cases) {
        Write("t.dqf", c.bytes);
        ide::TDqfFile f = ide::TDqfFile::Open(Path("t.dqf"), c.password);
        std::string want = c.message.empty()
                               ? "This is not a valid Encrypted file [" + Path("t.dqf") + "]!"
                           : c.message == "ok" ? ""
                                               : c.message;
        EXPECT_EQ(f.Message(), want) << c.bytes.size() << " " << c.password;
        EXPECT_EQ(f.Ok(), want.empty());
    }
    EXPECT_EQ(ide::TDqfFile::Open(Path("none.dqf"), "").Message(),
              "File not found [" + Path("none.dqf") + "]!");
    EXPECT_EQ(ide::TDqfFile::Open("", "").Message(), "No File to decrypt!");
    EXPECT_EQ(Entries(), std::vector<std::string>{"t.dqf"});
}

TEST_F(DqfTest, EncryptChecks) {
    Write("src.txt", "x");
    Write("a\tb", "x");
    ASSERT_EQ(::link(Path("src.txt").c_str(), Path("hard.txt").c_str()), 0);
    struct Case {
        std::string source, target, password, verify, message;
    } cases[] = {
        {Path("src.txt"), Path("t.dqf"), "a", "a", ""},
        {Path("missing"), Path("t.dqf"), "a", "a", "File not found [" + Path("missing") + "]!"},
        {"", Path("t.dqf"), "a", "a", "No File to encrypt!"},
        {Path("src.txt"), "", "a", "a", "No Encryption File selected!"},
        {Path("src.txt"), Path("SRC.TXT"), "a", "a", "Source File and Encryption File match!"},
        {Path("src.txt"), Path("hard.txt"), "a", "a", "Source File and Encryption File match!"},
        {Path("src.txt"), Path("t.dqf"), "a", "A", "Passwords does not match!"},
        // A name that a reader would refuse: the file could not be decrypted again.
        {Path("a\tb"), Path("t.dqf"), "a", "a",
         "File name cannot be stored in an Encrypted file [a\tb]!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ide::CheckEncrypt(c.source, c.target, c.password, c.verify), c.message);
    // The worker repeats the file checks: it never writes over its source.
    auto r = ide::EncryptFile(Path("src.txt"), Path("hard.txt"), "", TestKeys());
    EXPECT_EQ(r.end, TCipherEnd::Failed);
    EXPECT_EQ(Read("src.txt"), "x");
    r = ide::EncryptFile(Path("a\tb"), Path("t.dqf"), "", TestKeys());
    EXPECT_EQ(r.end, TCipherEnd::Failed);
    EXPECT_FALSE(std::filesystem::exists(Path("t.dqf")));
}

TEST_F(DqfTest, DecryptTargetThatIsItsOwnFileIsRefused) {
    Write("x", Content(3000));
    ASSERT_EQ(ide::EncryptFile(Path("x"), Path("x.dqf"), "", TestKeys()).end, TCipherEnd::Done);
    const std::string before = Read("x.dqf");
    ASSERT_EQ(::symlink(Path("x.dqf").c_str(), Path("link").c_str()), 0);
    ide::TDqfFile f = ide::TDqfFile::Open(Path("x.dqf"), "");
    ASSERT_TRUE(f.Ok());
    for (const std::string& target : {Path("x.dqf"), Path("X.DQF"), Path("link")}) {
        EXPECT_EQ(f.CheckTarget(target), "Source File and Encryption File match!") << target;
        EXPECT_EQ(ide::DecryptFile(f, target).end, TCipherEnd::Failed) << target;
    }
    EXPECT_EQ(Read("x.dqf"), before);
}

// The decrypted file replaces a link of its name (after the window's question, which sees
// the link), never the file the link leads to.
TEST_F(DqfTest, DecryptReplacesALinkAndNeverWritesThroughIt) {
    namespace fs = std::filesystem;
    const TKeyRowNumbers keys = TestKeys();
    Write("hand.dqf", MakeHeader(keys, "a.txt", "") + MakeBody(keys, "plain"));
    Write("kept.txt", "theirs");
    fs::create_directory(dir / "out");
    struct Case {
        const char* what;
        fs::path to;
    };
    const Case cases[] = {
        {"link to a file", dir / "kept.txt"},
        {"dangling link", dir / "none.txt"},
        {"link to a folder", dir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "out" / "a.txt");
        fs::create_symlink(c.to, dir / "out" / "a.txt");
        ide::TDqfFile f = ide::TDqfFile::Open(Path("hand.dqf"), "");
        ASSERT_TRUE(f.Ok()) << f.Message();
        const std::string target = f.TargetIn(Path("out"));
        EXPECT_TRUE(ide::DecryptTargetExists(target));
        auto r = ide::DecryptFile(f, target);
        ASSERT_EQ(r.end, TCipherEnd::Done) << r.message;
        EXPECT_EQ(fs::symlink_status(dir / "out" / "a.txt").type(), fs::file_type::regular);
        EXPECT_EQ(Read("out/a.txt"), "plain");
        EXPECT_EQ(Read("kept.txt"), "theirs");
        EXPECT_FALSE(fs::exists(dir / "none.txt"));
    }
    EXPECT_TRUE(ide::DecryptTargetExists(Path("OUT/A.TXT")));
    EXPECT_FALSE(ide::DecryptTargetExists(Path("out/b.txt")));
    EXPECT_FALSE(ide::DecryptTargetExists(Path("none/a.txt")));
}

TEST_F(DqfTest, StopKeepsTheBlocksDone) {
    const std::string plain = Content(3000);
    Write("x", plain);
    int blocks = 0;
    ide::TCipherCallbacks stopAfterOne{{}, [&] { return blocks++ >= 1; }};
    auto r = ide::EncryptFile(Path("x"), Path("x.dqf"), "", TestKeys(), stopAfterOne);
    EXPECT_EQ(r.end, TCipherEnd::Stopped);
    EXPECT_EQ(Read("x.dqf").size(), 576u + 1024u);

    ide::TDqfFile f = ide::TDqfFile::Open(Path("x.dqf"), "");
    ASSERT_TRUE(f.Ok());
    ASSERT_EQ(ide::DecryptFile(f, Path("y")).end, TCipherEnd::Done);
    EXPECT_EQ(Read("y"), plain.substr(0, 1024));

    ASSERT_EQ(ide::EncryptFile(Path("x"), Path("x.dqf"), "", TestKeys()).end, TCipherEnd::Done);
    f = ide::TDqfFile::Open(Path("x.dqf"), "");
    blocks = 0;
    ide::TCipherCallbacks stopAtOnce{{}, [] { return true; }};
    EXPECT_EQ(ide::DecryptFile(f, Path("y"), stopAtOnce).end, TCipherEnd::Stopped);
    EXPECT_EQ(Read("y"), "");
    EXPECT_EQ(ide::DecryptFile(f, Path("y"), stopAfterOne).end, TCipherEnd::Stopped);
    EXPECT_EQ(Read("y"), plain.substr(0, 1024));
}

TEST_F(DqfTest, FailureKeepsThePreviousFile) {
    Write("x", Content(5000));
    ASSERT_EQ(ide::EncryptFile(Path("x"), Path("x.dqf"), "", TestKeys()).end, TCipherEnd::Done);
    Write("y", "previous");
    ide::TDqfFile f = ide::TDqfFile::Open(Path("x.dqf"), "");
    ASSERT_TRUE(f.Ok());
    // The file shrinks after its header was read: the body ends early.
    std::filesystem::resize_file(Path("x.dqf"), 2000);
    auto r = ide::DecryptFile(f, Path("y"));
    EXPECT_EQ(r.end, TCipherEnd::Failed);
    EXPECT_EQ(r.message, "Could not read [" + Path("x.dqf") + "]!");
    EXPECT_EQ(Read("y"), "previous");

    r = ide::EncryptFile(Path("x"), Path("no/such/folder.dqf"), "", TestKeys());
    EXPECT_EQ(r.end, TCipherEnd::Failed);
    EXPECT_EQ(r.message, "Could not write [" + Path("no/such/folder.dqf") + "]!");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"x", "x.dqf", "y"}));
}

TEST_F(DqfTest, GetFileLength) {
    Write("five", "12345");
    EXPECT_EQ(ide::GetFileLength(Path("five")), 5);
    EXPECT_EQ(ide::GetFileLength(Path("none")), -1);
    EXPECT_EQ(ide::GetFileLength(dir.string()), -1);
}

} // namespace
