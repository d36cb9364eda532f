// The services of Zelto's build window, without a main window: the configuration keeps its
// zero values (project mode off, empty file-type table, lowest build priority), there is no
// project, file list or status bar, and every box belongs to the build window.
#pragma once

#include "UserPrompts.h"
#include "WindowServices.h"
#include "asmCfg.h"
#include "asmProj.h"

#include <memory>

namespace ide {

class RunnerServices : public WindowServices {
  public:
    // Null prompts means message boxes and file dialogs.
    explicit RunnerServices(std::unique_ptr<UserPrompts> prompts = nullptr);

    // The window the boxes belong to.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ErrorBox(const std::string& text) override;
    UserPrompts& Prompts() override { return *prompts_; }
    // A file is handed to the desktop's opener; a program is started.
    void RunFile(const std::string& path) override;
    void RequestRefresh() override {}
    TProject& Project() override { return project_; }
    void MarkProjectModified() override { project_.saved = false; }
    Config& Cfg() override { return cfg_; }
    void NewMessage(const std::string&) override {}

  private:
    std::unique_ptr<UserPrompts> prompts_;
    QWidget* owner_ = nullptr;
    Config cfg_;
    TProject project_;
};

} // namespace ide
