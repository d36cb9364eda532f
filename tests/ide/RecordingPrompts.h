// Prompts for window tests that record the error boxes and answer every question with "No"
// and every file dialog with Cancel.
#pragma once

#include "UserPrompts.h"

#include <string>
#include <vector>

class RecordingPrompts : public ide::UserPrompts {
  public:
    explicit RecordingPrompts(std::vector<std::string>& errors) : errors_(errors) {}
    void Error(QWidget*, const QString& text) override {
        errors_.push_back(text.toLatin1().toStdString());
    }
    void Info(QWidget*, const QString& text) override {
        infos.push_back(text.toLatin1().toStdString());
    }
    ide::Answer AskYesNoCancel(QWidget*, const QString&) override { return ide::Answer::No; }
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    std::optional<std::string> OpenFileName(QWidget*, const ide::FileDialogSpec&) override {
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(QWidget*, const ide::FileDialogSpec&) override {
        return std::nullopt;
    }

    std::vector<std::string> infos;

  private:
    std::vector<std::string>& errors_;
};
