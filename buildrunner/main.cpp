// Zelto: the build window as the main window over a hidden IDE main window that lends its
// services. The build script is read at the first activation. On the offscreen platform nobody
// can press a button, so the program also writes the message list to standard output and ends
// after the automatic build. Exit status 0 only when the last build wrote its output without
// errors.
#include "BuildScript.h"
#include "TfrmBuild.h"
#include "TfrmMain.h"

#include "ProcessStart.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <string>

namespace {

void WriteLine(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZELTO"));
    QApplication::setQuitOnLastWindowClosed(false);
    const bool headless = QGuiApplication::platformName() == QStringLiteral("offscreen");
    // Qt has taken its own options out of argv by now.
    const std::string scriptPath = buildrunner::BuildScriptPath(argc, argv);

    // Neither shown nor activated: the IDE's configuration is never loaded or saved.
    ide::TfrmMain main;
    ide::TfrmBuild& build = main.BuildWindow();
    build.setWindowFlags(Qt::Window);
    build.SetRunAction([&main](const std::string& path) {
        if (!ide::OpenWithDesktop(path)) main.ErrorBox("Could not run [" + path + "]!");
    });
    QObject::connect(&build, &ide::TfrmBuild::closed, &app, [] { QApplication::quit(); });

    if (headless) {
        build.SetMessageMirror([](const std::string& line) {
            WriteLine(stdout, line);
            std::fflush(stdout);
        });
        QObject::connect(&build, &ide::TfrmBuild::runFinished, &app, [] { QApplication::quit(); });
    }

    build.SetScriptReader([&] {
        const auto script = buildrunner::ReadBuildScript(scriptPath);
        if (!script) {
            if (headless) {
                WriteLine(stderr, "Build script not found [" + scriptPath + "]!");
                QApplication::quit();
            }
            return;
        }
        build.SetPathCaption(engine::PathLabel::MainSource, script->MainSource);
        build.SetPathCaption(engine::PathLabel::InitSource, script->InitSource);
        build.SetPathCaption(engine::PathLabel::EndSource, script->EndSource);
        build.SetPathCaption(engine::PathLabel::OutputFile, script->OutputFile);
        main.Cfg().BuildCfg.displine = script->ScriptShowInfo;
        if (script->AutoCloseNamed) build.SetBuildAutoClose(script->ScriptAutoClose);
        if (script->ScriptAutoStart) {
            build.ToolButton2Click();
        } else if (headless) {
            WriteLine(stderr, "Build script does not start a build [" + scriptPath + "]!");
            QApplication::quit();
        }
    });

    build.show();
    QApplication::exec();
    return build.LastBuildSucceeded() ? 0 : 1;
}
