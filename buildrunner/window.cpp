// Zelto's build window program, which zelto becomes when a window is wanted: the build
// window as the main window, over a build job and services of its own. The build script is
// read at the first activation. Exit status 0 only when the last build wrote its output
// without errors.
#include "BuildJob.h"
#include "BuildScript.h"
#include "FileSys.h"
#include "ImageList.h"
#include "RunnerServices.h"
#include "TfrmBuild.h"

#include <QApplication>

#include <string>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZELTO"));
    QApplication::setWindowIcon(ide::ProgramIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt has taken its own options out of argv by now.
    const std::string scriptPath = buildrunner::BuildScriptPath(argc, argv);

    ide::RunnerServices services;
    ide::BuildJob job;
    ide::TfrmBuild build(services, job);
    services.SetOwner(&build);
    build.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
    QObject::connect(&build, &ide::TfrmBuild::closed, &app, [] { QApplication::quit(); });

    build.SetScriptReader([&] {
        std::string failure;
        const auto script = buildrunner::ReadBuildScript(scriptPath, &failure);
        // A missing script is silent: the window waits for the user.
        if (!script && zfs::FileExists(scriptPath)) services.ErrorBox(failure);
        if (!script) return;
        build.SetPathCaption(engine::PathLabel::MainSource, script->MainSource);
        build.SetPathCaption(engine::PathLabel::InitSource, script->InitSource);
        build.SetPathCaption(engine::PathLabel::EndSource, script->EndSource);
        build.SetPathCaption(engine::PathLabel::OutputFile, script->OutputFile);
        services.Cfg().BuildCfg.displine = script->ScriptShowInfo;
        if (script->AutoCloseNamed) build.SetBuildAutoClose(script->ScriptAutoClose);
        if (script->ScriptAutoStart) build.StartBuild();
    });

    build.show();
    QApplication::exec();
    return build.LastBuildSucceeded() ? 0 : 1;
}
