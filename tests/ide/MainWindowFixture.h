// The main window of the window tests: its own temporary folder for the configuration and the
// data folder (XDG_DATA_HOME), questions and dialogs answered from a script, started as after
// the first activation with the about window closed. The working folder and XDG_DATA_HOME are
// put back at the end.
#pragma once

#include "AnsweringPrompts.h"
#include "CommandIds.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

class MainWindowFixture {
  protected:
    std::unique_ptr<QTemporaryDir> dir_;
    AnswerScript script_;
    std::unique_ptr<ide::TfrmMain> main_;

    ide::TfrmMain& M() { return *main_; }
    std::string Dir() const { return dir_->path().toStdString(); }
    std::string Path(const std::string& name) const { return Dir() + "/" + name; }
    QAction* Action(const char* name) {
        auto* a = main_->findChild<QAction*>(QString::fromLatin1(name));
        if (!a) qFatal("no action %s", name);
        return a;
    }
    QAction* Action(ide::CommandId id) { return Action(id.name); }
    // Writes a file below the temporary folder, making its folders; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A new temporary folder, the data folder below it, an empty script.
    void NewFolder() {
        oldCwd_ = std::filesystem::current_path();
        dir_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->path() + QStringLiteral("/data")));
        script_ = {};
    }
    // A main window over the folder, configuration store "config" unless given; shown and
    // started unless start is false (ShowMain does it later). Questions left unanswered get
    // unanswered.
    void OpenMain(ide::Answer unanswered = ide::Answer::No, bool start = true,
                  std::string configPath = {}) {
        ide::TfrmMainOptions options;
        options.configPath = configPath.empty() ? Path("config") : std::move(configPath);
        options.prompts = std::make_unique<AnsweringPrompts>(script_, unanswered);
        main_ = std::make_unique<ide::TfrmMain>(std::move(options));
        if (start) ShowMain();
    }
    void ShowMain() {
        main_->show();
        QTRY_VERIFY(main_->IDEStarted());
        main_->About()->close();
    }
    void CloseMain() {
        if (!main_) return;
        main_->close();
        main_.reset();
    }
    void StartMain(ide::Answer unanswered = ide::Answer::No) {
        NewFolder();
        OpenMain(unanswered);
    }
    void StopMain() {
        CloseMain();
        qputenv("XDG_DATA_HOME", dataHome_);
        std::filesystem::current_path(oldCwd_);
        dir_.reset();
    }

  private:
    QByteArray dataHome_ = qgetenv("XDG_DATA_HOME");
    std::filesystem::path oldCwd_ = std::filesystem::current_path();
};
