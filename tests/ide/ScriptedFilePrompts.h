// The file windows' tests: a main window in a scratch folder whose prompts take their answers
// to questions, input boxes and file dialogs from queues (an empty queue answers No, Cancel and
// Cancel) and record everything asked and every error box.
#pragma once

#include "MainWindowStart.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"
#include "UserPrompts.h"

#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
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

// A started main window over a scratch folder; the working folder is put back at the end.
class FileWindowsSession {
  protected:
    void Start() {
        oldCwd_ = std::filesystem::current_path();
        dir_ = std::make_unique<QTemporaryDir>();
        script_ = {};
        StartMainWindow(main_, Path("config"), std::make_unique<ScriptedFilePrompts>(script_));
    }
    void Stop() {
        main_->close();
        main_.reset();
        std::filesystem::current_path(oldCwd_);
        dir_.reset();
    }
    ide::TfrmMain& M() { return *main_; }
    std::string Dir() const { return dir_->path().toStdString(); }
    std::string Path(const std::string& name) const { return Dir() + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    FilePromptScript script_;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ide::TfrmMain> main_;
    std::filesystem::path oldCwd_;
};
