// A started main window for window tests: its own temporary folder, configuration and data
// folder, questions and dialogs answered from a script, the about window closed.
#pragma once

#include "AnsweringPrompts.h"
#include "MainWindowStart.h"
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
    QByteArray dataHome_ = qgetenv("XDG_DATA_HOME");
    // Questions left unanswered are answered No.
    AnswerScript script_;
    std::unique_ptr<ide::TfrmMain> main_;

    ide::TfrmMain& M() { return *main_; }
    std::string Dir() const { return dir_->path().toStdString(); }
    QAction* Action(const char* name) {
        auto* a = main_->findChild<QAction*>(QString::fromLatin1(name));
        if (!a) qFatal("no action %s", name);
        return a;
    }
    // Writes a file below the temporary folder, making its folders; returns its path.
    std::string Put(const std::string& name, const std::string& bytes) const {
        const std::string path = Dir() + "/" + name;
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

    void StartMain() {
        dir_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->path() + QStringLiteral("/data")));
        script_ = {};
        StartMainWindow(main_, Dir() + "/config",
                        std::make_unique<AnsweringPrompts>(script_, ide::Answer::No));
    }
    void StopMain() {
        main_->close();
        main_.reset();
        qputenv("XDG_DATA_HOME", dataHome_);
        dir_.reset();
    }
};
