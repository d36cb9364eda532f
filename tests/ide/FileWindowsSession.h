// The file windows' tests: a main window in a scratch folder whose prompts take their answers
// to questions, input boxes and file dialogs from queues (AnsweringPrompts) and record
// everything asked and every error box.
#pragma once

#include "AnsweringPrompts.h"
#include "MainWindowStart.h"
#include "TfrmAbout.h"
#include "TfrmMain.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// A started main window over a scratch folder; the working folder is put back at the end.
class FileWindowsSession {
  protected:
    void Start() {
        oldCwd_ = std::filesystem::current_path();
        dir_ = std::make_unique<QTemporaryDir>();
        script_ = {};
        StartMainWindow(main_, Path("config"), std::make_unique<AnsweringPrompts>(script_));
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
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    AnswerScript script_;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ide::TfrmMain> main_;
    std::filesystem::path oldCwd_;
};
