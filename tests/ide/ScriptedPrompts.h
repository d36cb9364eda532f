// Prompts for window tests that answer from a script: each question takes the next Yes/No
// answer (No when the script has run out), each file dialog the next path (Cancel when none).
// Error boxes, questions and dialogs are recorded.
#pragma once

#include "UserPrompts.h"

#include <deque>
#include <string>
#include <vector>

struct PromptScript {
    std::deque<bool> answers;
    std::deque<std::string> files;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::vector<ide::FileDialogSpec> dialogs;
};

class ScriptedPrompts : public ide::UserPrompts {
  public:
    explicit ScriptedPrompts(PromptScript& script) : s_(script) {}
    void Error(QWidget*, const QString& text) override {
        s_.errors.push_back(text.toLatin1().toStdString());
    }
    ide::Answer AskYesNoCancel(QWidget* parent, const QString& text) override {
        return AskYesNo(parent, text) ? ide::Answer::Yes : ide::Answer::No;
    }
    bool AskYesNo(QWidget*, const QString& text) override {
        s_.questions.push_back(text.toLatin1().toStdString());
        if (s_.answers.empty()) return false;
        const bool yes = s_.answers.front();
        s_.answers.pop_front();
        return yes;
    }
    std::optional<std::string> OpenFileName(QWidget*, const ide::FileDialogSpec& d) override {
        return Next(d);
    }
    std::optional<std::string> SaveFileName(QWidget*, const ide::FileDialogSpec& d) override {
        return Next(d);
    }

  private:
    std::optional<std::string> Next(const ide::FileDialogSpec& d) {
        s_.dialogs.push_back(d);
        if (s_.files.empty()) return std::nullopt;
        std::string path = s_.files.front();
        s_.files.pop_front();
        return path;
    }
    PromptScript& s_;
};
