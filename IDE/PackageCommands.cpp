#include "PackageCommands.h"

#include "MainWindowHooks.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCfg.h"
#include "asmPack.h"
#include "asmProj.h"

#include <QAction>
#include <QMenu>

namespace ide {

namespace {

constexpr const char* kPackageFilter = "ZELTO Project Package (*.zpk)|*.zpk";

} // namespace

PackageCommands::PackageCommands(WindowServices& services, QWidget* owner,
                                 std::function<void()> projectShown)
    : QObject(owner), services_(services), owner_(owner), projectShown_(std::move(projectShown)) {}

void PackageCommands::ChoosePackageToCreate() {
    services_.NewMessage("Create Project Package... ");
    FileDialogSpec dialog{QStringLiteral("Create Project Package..."),
                          services_.Cfg().DirCfg.projdir, lastPackagePath_, kPackageFilter,
                          QStringLiteral("zpk")};
    auto answer = services_.Prompts().SaveFileName(owner_, dialog);
    if (!answer) return;
    lastPackagePath_ = *answer;
    ProjResult result;
    {
        BusyCursor busy;
        result = ide::CreatePackage(lastPackagePath_, services_.Project());
    }
    if (projectShown_) projectShown_();
    services_.FileListChanged();
    services_.RequestRefresh();
    if (!result) services_.ErrorBox(result.message);
}

void PackageCommands::ChoosePackageToExtract() {
    services_.NewMessage("Extract Project Package... ");
    FileDialogSpec dialog{QStringLiteral("Select Package To Extract..."),
                          services_.Cfg().DirCfg.projdir,
                          lastPackagePath_,
                          kPackageFilter,
                          {}};
    auto answer = services_.Prompts().OpenFileName(owner_, dialog);
    if (!answer) return;
    lastPackagePath_ = *answer;
    ExtractPackage(lastPackagePath_);
}

void PackageCommands::ExtractPackage(const std::string& path) {
    ExtractResult result;
    {
        BusyCursor busy;
        result = ide::ExtractPackage(path, services_.Cfg().DirCfg.curdir,
                                     AskOver(services_.Prompts(), owner_));
    }
    if (projectShown_) projectShown_();
    services_.FileListChanged();
    services_.RequestRefresh();
    if (!result) services_.ErrorBox(result.message);
}

PackageCommands& RegisterPackageCommands(MainWindowHooks& main) {
    auto* commands =
        new PackageCommands(main, &main.Window(), [&main] { main.UpdateProjectView(); });
    const auto wire = [&main](CommandId id, std::function<void()> handler) {
        auto* action = main.Command(id);
        if (!action) return;
        QObject::connect(action, &QAction::triggered, action, [h = std::move(handler)] { h(); });
        action->setEnabled(true);
    };
    wire(cmd::CreatePackage, [commands] { commands->ChoosePackageToCreate(); });
    wire(cmd::ExtractPackage, [commands] { commands->ChoosePackageToExtract(); });
    if (auto* menu = main.Command(cmd::PackagesMenu))
        if (QMenu* packages = menu->menu()) packages->setEnabled(true);
    main.SetFileAction(faPackage,
                       [commands](const std::string& path) { commands->ExtractPackage(path); });
    return *commands;
}

} // namespace ide
