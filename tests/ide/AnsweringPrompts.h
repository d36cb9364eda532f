// The prompts of every window test: each question takes the next answer of a queue (when none
// is left, the script's fixed answer if it has one, else the answer the prompts were made
// with: Cancel unless given), each file dialog and input box the next path or text (Cancel
// when none). Every box, question, dialog and input box shown is recorded.
#pragma once

#include "UserPrompts.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AnswerScript {
    std::deque<ide::Answer> answers;
    // The answer to every question once the queue is empty.
    std::optional<ide::Answer> unanswered;
    std::deque<std::optional<std::string>> files;
    std::deque<std::optional<std::string>> inputs;
    std::vector<std::string> errors;
    std::vector<QWidget*> errorOwners;
    std::vector<std::string> infos;
    // Questions, and input boxes as "caption / prompt".
    std::vector<std::string> questions;
    std::vector<ide::FileDialogSpec> dialogs;
    // The text each input box offered.
    std::vector<std::string> inputDefaults;
    // Runs while a question is open, as a user acting on other windows meanwhile.
    std::function<void()> whileAsking;

    std::vector<std::string> DialogCaptions() const {
        std::vector<std::string> captions;
        for (const auto& d : dialogs) captions.push_back(d.caption.toStdString());
        return captions;
    }
};

class AnsweringPrompts : public ide::UserPrompts {
  public:
    explicit AnsweringPrompts(AnswerScript& script, ide::Answer whenEmpty = ide::Answer::Cancel)
        : s_(script), whenEmpty_(whenEmpty) {}
    void Error(QWidget* owner, const QString& text) override {
        s_.errorOwners.push_back(owner);
        s_.errors.push_back(text.toLatin1().toStdString());
    }
    void Info(QWidget*, const QString& text) override {
        s_.infos.push_back(text.toLatin1().toStdString());
    }
    ide::Answer AskYesNoCancel(QWidget*, const QString& text) override {
        s_.questions.push_back(text.toLatin1().toStdString());
        if (s_.whileAsking) s_.whileAsking();
        return Take(s_.answers, s_.unanswered.value_or(whenEmpty_));
    }
    bool AskYesNo(QWidget* owner, const QString& text) override {
        return AskYesNoCancel(owner, text) == ide::Answer::Yes;
    }
    std::optional<std::string> OpenFileName(QWidget*, const ide::FileDialogSpec& d) override {
        s_.dialogs.push_back(d);
        return Take(s_.files, std::optional<std::string>());
    }
    std::optional<std::string> SaveFileName(QWidget*, const ide::FileDialogSpec& d) override {
        s_.dialogs.push_back(d);
        return Take(s_.files, std::optional<std::string>());
    }
    std::optional<std::string> InputBox(QWidget*, const QString& caption, const QString& prompt,
                                        const std::string& value) override {
        s_.questions.push_back((caption + " / " + prompt).toLatin1().toStdString());
        s_.inputDefaults.push_back(value);
        return Take(s_.inputs, std::optional<std::string>());
    }

  private:
    template <class T> static T Take(std::deque<T>& queue, T none) {
        if (queue.empty()) return none;
        T v = std::move(queue.front());
        queue.pop_front();
        return v;
    }
    AnswerScript& s_;
    ide::Answer whenEmpty_;
};
