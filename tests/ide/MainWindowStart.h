// The start of a main window in window tests, as after the first activation: shown, started
// and its about window closed.
#pragma once

#include "TfrmAbout.h"
#include "TfrmMain.h"
#include "UserPrompts.h"

#include <QTest>

#include <memory>
#include <string>

inline void StartMainWindow(std::unique_ptr<ide::TfrmMain>& main, const std::string& configPath,
                            std::unique_ptr<ide::UserPrompts> prompts) {
    ide::TfrmMainOptions options;
    options.configPath = configPath;
    options.prompts = std::move(prompts);
    main = std::make_unique<ide::TfrmMain>(std::move(options));
    main->show();
    QTRY_VERIFY(main->IDEStarted());
    main->About()->close();
}
