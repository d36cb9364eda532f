#include "FileTools.h"

#include "MainWindowHooks.h"
#include "TfrmEncrypt.h"
#include "TfrmPic.h"
#include "UserPrompts.h"
#include "asmCfg.h"

#include <QAction>
#include <QDir>

namespace ide {

namespace {

// The file browser's folder, where the encryptor's destination starts.
std::string BrowserFolder(MainWindowHooks& main) {
    const std::string& folder = main.Cfg().DirCfg.curdir;
    return folder.empty() ? PathFromQt(QDir::currentPath()) : folder;
}

bool OpenedElsewhere(const MainWindowHooks& main, const TDocWindow& self, const std::string& path) {
    for (const TDocWindow* doc : main.Documents())
        if (doc != &self && EqualsIgnoreCase(doc->Caption(), path)) return true;
    return false;
}

void Enable(MainWindowHooks& main, CommandId id, std::function<void()> handler) {
    auto* action = main.Command(id);
    if (!action) return;
    QObject::connect(action, &QAction::triggered, &main.Window(),
                     [h = std::move(handler)] { h(); });
    action->setEnabled(true);
}

} // namespace

std::unique_ptr<TfrmEncrypt> RegisterFileTools(MainWindowHooks& main) {
    auto names = std::make_shared<TPicNames>();
    main.SetDocumentFactory(kPictureWindow, [names](MainWindowHooks& m) -> TDocWindow* {
        // Every new picture window starts its dialogs afresh.
        *names = TPicNames{};
        return new TfrmPic(m, names, [&m](const TDocWindow& self, const std::string& path) {
            return OpenedElsewhere(m, self, path);
        });
    });

    auto encrypt = std::make_unique<TfrmEncrypt>(main);
    TfrmEncrypt* window = encrypt.get();
    QObject::connect(window, &TfrmEncrypt::closed, &main.Window(), [&main] {
        main.Window().setEnabled(true);
        main.RequestRefresh();
    });
    main.AddBusyCheck([window] { return window->Running(); });
    Enable(main, cmd::FileEncryptor, [&main, window] {
        main.NewMessage("File Encryptor...");
        main.Window().setEnabled(false);
        window->ShowEncryptor(BrowserFolder(main));
    });
    main.SetFileAction(faDQF, [&main, window](const std::string& path) {
        main.Window().setEnabled(false);
        window->ShowDecrypt(path, BrowserFolder(main));
    });

    Enable(main, cmd::DPFConverter, [&main] {
        main.NewMessage("DPF Converter...");
        main.RunFile(FolderWithSeparator(main.Cfg().DirCfg.tooldir) + "DPFConv.exe");
    });
    return encrypt;
}

} // namespace ide
