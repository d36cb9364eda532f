#include "FileTools.h"

#include "TfrmEncrypt.h"
#include "TfrmMain.h"
#include "TfrmPic.h"
#include "UserPrompts.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>

namespace ide {

namespace {

// The file browser's folder, where the encryptor's destination starts.
std::string BrowserFolder(TfrmMain& main) {
    const std::string& folder = main.Cfg().DirCfg.curdir;
    return folder.empty() ? PathFromQt(QDir::currentPath()) : folder;
}

bool OpenedElsewhere(const TfrmMain& main, const TDocWindow& self, const std::string& path) {
    for (QMdiSubWindow* w : main.MdiArea()->subWindowList()) {
        const auto* doc = qobject_cast<const TDocWindow*>(w);
        if (doc && doc != &self && EqualsIgnoreCase(doc->Caption(), path)) return true;
    }
    return false;
}

void Enable(TfrmMain& main, const char* name, std::function<void()> handler) {
    auto* action = main.findChild<QAction*>(QString::fromLatin1(name));
    if (!action) return;
    QObject::connect(action, &QAction::triggered, &main, [h = std::move(handler)] { h(); });
    action->setEnabled(true);
}

} // namespace

std::unique_ptr<TfrmEncrypt> RegisterFileTools(TfrmMain& main) {
    auto names = std::make_shared<TPicNames>();
    main.SetDocumentFactory(kPictureWindow, [names](TfrmMain& m) -> TDocWindow* {
        // Every new picture window starts its dialogs afresh.
        *names = TPicNames{};
        return new TfrmPic(m, names, [&m](const TDocWindow& self, const std::string& path) {
            return OpenedElsewhere(m, self, path);
        });
    });

    auto encrypt = std::make_unique<TfrmEncrypt>(main);
    TfrmEncrypt* window = encrypt.get();
    QObject::connect(window, &TfrmEncrypt::closed, &main, [&main] {
        main.setEnabled(true);
        main.RequestRefresh();
    });
    main.AddBusyCheck([window] { return window->Running(); });
    Enable(main, "FileEncryptor1", [&main, window] {
        main.NewMessage("File Encryptor...");
        main.setEnabled(false);
        window->ShowEncryptor(BrowserFolder(main));
    });
    main.SetFileAction(faDQF, [&main, window](const std::string& path) {
        main.setEnabled(false);
        window->ShowDecrypt(path, BrowserFolder(main));
    });

    Enable(main, "DPFConverter1", [&main] {
        main.NewMessage("DPF Converter...");
        main.RunFile(FolderWithSeparator(main.Cfg().DirCfg.tooldir) + "DPFConv.exe");
    });
    return encrypt;
}

} // namespace ide
