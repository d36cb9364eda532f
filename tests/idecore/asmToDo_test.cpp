#include "asmToDo.h"

#include "asmCfg.h"
#include "asmProj.h"

#include "Bytes_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ide::TProject;

// The rows as "status|action|file" texts.
std::vector<std::string> Rows(const TProject& p) {
    std::vector<std::string> out;
    for (const ide::TToDo& r : p.todo) out.push_back(r.status + "|" + r.action + "|" + r.fileName);
    return out;
}

TEST(ToDo, AddEditToggleAndDelete) {
    TProject p;
    EXPECT_EQ(ide::AddToDo(p, "", "x"), -1);
    EXPECT_TRUE(p.saved);
    EXPECT_EQ(ide::AddToDo(p, "one", ""), 0);
    EXPECT_FALSE(p.saved);
    EXPECT_EQ(ide::AddToDo(p, "two", "b.asm"), 1);
    EXPECT_EQ(ide::AddToDo(p, "three", ""), 2);

    EXPECT_TRUE(ide::ToggleToDoStatus(p, 1));
    EXPECT_TRUE(ide::EditToDo(p, 1, "Two", "c.asm")); // keeps its status
    EXPECT_FALSE(ide::EditToDo(p, 1, "", "d.asm"));
    EXPECT_FALSE(ide::EditToDo(p, 3, "four", ""));
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"|one|", "[OK]|Two|c.asm", "|three|"}));

    EXPECT_TRUE(ide::ToggleToDoStatus(p, 1));
    EXPECT_EQ(p.todo[1].status, "");
    p.todo[1].status = "later"; // any other status opens the row too
    EXPECT_TRUE(ide::ToggleToDoStatus(p, 1));
    EXPECT_EQ(p.todo[1].status, "");
    EXPECT_FALSE(ide::ToggleToDoStatus(p, -1));

    EXPECT_EQ(ide::DeleteToDo(p, 1), 1); // the former row 3 is row 2 now
    EXPECT_EQ(Rows(p), (std::vector<std::string>{"|one|", "|three|"}));
    EXPECT_EQ(ide::DeleteToDo(p, 1), 0); // the last row gone: the one above is selected
    EXPECT_EQ(ide::DeleteToDo(p, 5), -1);
    EXPECT_EQ(ide::DeleteToDo(p, 0), 0);
    EXPECT_TRUE(p.todo.empty());
}

TEST(ToDo, RowsAreStoredInTheProjectFile) {
    ide::TBuildCfg build;
    TProject p;
    ide::ResetProject(p, build);
    ide::AddToDo(p, "Fix it", "a.inc");
    ide::ToggleToDoStatus(p, 0);
    std::string rows =
        idetest::D(1) + idetest::S("[OK]") + idetest::S("Fix it") + idetest::S("a.inc");
    std::string bytes = ide::ProjectFileBytes(p);
    EXPECT_EQ(bytes.substr(bytes.size() - rows.size()), rows);

    ide::DeleteToDo(p, 0);
    bytes = ide::ProjectFileBytes(p);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), idetest::D(0));
}

} // namespace
