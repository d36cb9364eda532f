// Scripted answers to the Yes/No questions of the core operations.
#pragma once

#include "asmPack.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace idetest {

class ScriptedAnswers {
  public:
    // Answers the questions from answers in turn and records them; a question beyond the
    // script fails the test and is answered No.
    ide::AskYesNo Script(std::deque<bool> answers) {
        return [this, answers = std::move(answers)](const std::string& q) mutable {
            asked.push_back(q);
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << q;
                return false;
            }
            bool a = answers.front();
            answers.pop_front();
            return a;
        };
    }

    std::vector<std::string> asked;
};

} // namespace idetest
