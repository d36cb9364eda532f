#include "NameIndex.h"
#include "NamedTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A table as the index's owners keep one; `hashOf` may force collisions.
struct Table {
    std::vector<std::string> names;
    zfs::NameIndex index{8};
    std::uint64_t (*hashOf)(const std::string&) = [](const std::string& s) {
        return static_cast<std::uint64_t>(std::hash<std::string>{}(s));
    };

    auto SameAs(const std::string& name) const {
        return [this, name](std::uint32_t entry) { return names[entry] == name; };
    }
    std::uint32_t Find(const std::string& name) const {
        return index.Find(hashOf(name), SameAs(name));
    }
    std::uint32_t Add(const std::string& name) {
        std::uint32_t& entry = index.Place(hashOf(name), SameAs(name));
        if (entry == zfs::NameIndex::kEmpty) {
            entry = static_cast<std::uint32_t>(names.size());
            names.push_back(name);
        }
        return entry;
    }
    void Remove(const std::string& name) {
        if (auto* slot = index.FindSlot(hashOf(name), SameAs(name)))
            slot->entry = zfs::NameIndex::kGone;
    }
};

std::uint64_t OneHash(const std::string&) {
    return 5;
}

TEST(NameIndex, FindsWhatWasPlacedThroughGrowthAndCollisions) {
    for (auto hashOf : {+[](const std::string& s) {
                            return static_cast<std::uint64_t>(std::hash<std::string>{}(s));
                        },
                        &OneHash}) {
        Table t;
        t.hashOf = hashOf;
        for (int i = 0; i < 100; ++i) EXPECT_EQ(t.Add("n" + std::to_string(i)), i);
        // A name already there keeps its entry.
        EXPECT_EQ(t.Add("n42"), 42u);
        EXPECT_EQ(t.names.size(), 100u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(t.Find("n" + std::to_string(i)), i);
        EXPECT_EQ(t.Find("n100"), zfs::NameIndex::kEmpty);
        EXPECT_EQ(t.Find(""), zfs::NameIndex::kEmpty);
        // At most half full.
        EXPECT_LE(t.index.Used() * 2, t.index.Slots().size());
    }
}

TEST(NameIndex, RemovedNamesCutNoProbeRunAndComeBackAsNew) {
    Table t;
    t.hashOf = &OneHash; // one probe run for all
    for (const char* n : {"a", "b", "c", "d"}) t.Add(n);
    t.Remove("b");
    t.Remove("x"); // not there: nothing changes
    EXPECT_EQ(t.Find("b"), zfs::NameIndex::kEmpty);
    EXPECT_EQ(t.Find("c"), 2u);
    EXPECT_EQ(t.Find("d"), 3u);
    EXPECT_EQ(t.index.Used(), 4u); // the tombstone still counts
    // Back as a new entry, not the removed one.
    EXPECT_EQ(t.Add("b"), 4u);
    EXPECT_EQ(t.Find("b"), 4u);
    // Growth drops the tombstone and keeps the rest.
    for (int i = 0; i < 20; ++i) t.Add("m" + std::to_string(i));
    EXPECT_EQ(t.index.Used(), 24u); // 24 names, no tombstone
    for (const char* n : {"a", "b", "c", "d", "m19"}) EXPECT_NE(t.Find(n), zfs::NameIndex::kEmpty);
}

TEST(NameIndex, SameDecidesEquality) {
    // A case-blind table: the owner hashes and compares without case.
    std::vector<std::string> names{"Alpha"};
    zfs::BasicNameIndex<std::uint32_t> index(4);
    auto fold = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        return s;
    };
    auto hash = [&](const std::string& s) {
        return static_cast<std::uint32_t>(std::hash<std::string>{}(fold(s)));
    };
    auto same = [&](const std::string& s) {
        return [&, s](std::uint32_t e) { return fold(names[e]) == fold(s); };
    };
    index.Place(hash("Alpha"), same("Alpha")) = 0;
    EXPECT_EQ(index.Find(hash("ALPHA"), same("ALPHA")), 0u);
    EXPECT_EQ(index.Find(hash("alphA"), same("alphA")), 0u);
    EXPECT_EQ(index.Find(hash("alpha."), same("alpha.")), zfs::NameIndex::kEmpty);
}

struct Row {
    std::string name;
    int value = 0;
};

TEST(NamedTable, KeepsRowsInOrderAndNamesUnique) {
    zfs::NamedTable<Row> t;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(t.Add({"r" + std::to_string(i), i}), i);
    // A taken name adds nothing; names match exactly.
    EXPECT_EQ(t.Add({"r7", 99}), -1);
    EXPECT_EQ(t.size(), 40u);
    EXPECT_EQ(t[7].value, 7);
    EXPECT_EQ(t.At(39)->value, 39);
    EXPECT_EQ(t.At(40), nullptr);
    EXPECT_EQ(t.At(-1), nullptr);
    EXPECT_EQ(t.Find("r39"), 39);
    EXPECT_EQ(t.Find("R7"), -1);
    EXPECT_EQ(t.Find(""), -1);
    int sum = 0;
    for (const Row& r : t) sum += r.value;
    EXPECT_EQ(sum, 40 * 39 / 2);
    t.Clear();
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.Find("r0"), -1);
    EXPECT_EQ(t.Add({"r0", 1}), 0);
}

} // namespace
