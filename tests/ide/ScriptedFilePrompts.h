// Prompts for the file windows' tests: answers to questions, input boxes and file dialogs are
// taken from queues (an empty queue answers No, Cancel and Cancel); everything asked and every
// error box is recorded.
#pragma once

#include "UserPrompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

struct FilePromptScript {
    std::vector<std::string> errors;
    std::vector<std::string> asked; // questions and input prompts, with the dialogs' captions
    std::deque<bool> yes;
    std::deque<std::optional<std::string>> inputs; // nullopt: the box is cancelled
    std::deque<std::optional<std::string>> files;
    std::vector<ide::FileDialogSpec> dialogs;
};

class ScriptedFilePrompts : public ide::UserPrompts {
  public:
    explicit ScriptedFilePrompts(FilePromptScript& s) : s_(s) {}
    void Error(QWidget*, const QString& text) override {
        s_.errors.push_back(text.toLatin1().toStdString());
    }
    ide::Answer AskYesNoCancel(QWidget*, const QString& text) override {
        return AskYesNo(nullptr, text) ? ide::Answer::Yes : ide::Answer::No;
    }
    bool AskYesNo(QWidget*, const QString& text) override {
        s_.asked.push_back(text.toLatin1().toStdString());
        return Take(s_.yes, false);
    }
    std::optional<std::string> InputBox(QWidget*, const QString& caption, const QString& prompt,
                                        const std::string&) override {
        s_.asked.push_back((caption + " / " + prompt).toLatin1().toStdString());
        return Take(s_.inputs, std::optional<std::string>());
    }
    std::optional<std::string> OpenFileName(QWidget*, const ide::FileDialogSpec& d) override {
        s_.dialogs.push_back(d);
        return Take(s_.files, std::optional<std::string>());
    }
    std::optional<std::string> SaveFileName(QWidget*, const ide::FileDialogSpec& d) override {
        s_.dialogs.push_back(d);
        return Take(s_.files, std::optional<std::string>());
    }

  private:
    template <class T> static T Take(std::deque<T>& queue, T none) {
        if (queue.empty()) return none;
        T v = std::move(queue.front());
        queue.pop_front();
        return v;
    }
    FilePromptScript& s_;
};
