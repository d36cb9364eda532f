// The project menu's package commands: "&Create Package..." writes the open project into one
// package file, "&Extract..." (and opening a package file) unpacks one into a folder of its
// own under the file browser's folder, leaving the open project as it is.
#pragma once

#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace ide {

class MainWindowHooks;
class WindowServices;

class PackageCommands : public QObject {
    Q_OBJECT
  public:
    // owner: the window the dialogs and questions belong to. projectShown: redraws the
    // project box (a package may fill in the file folder).
    PackageCommands(WindowServices& services, QWidget* owner, std::function<void()> projectShown);

    void ChoosePackageToCreate();
    void ChoosePackageToExtract();
    // Extracts the package at path; file-type action 5 comes here directly.
    void ExtractPackage(const std::string& path);

    // The path both package dialogs start with: the last one chosen.
    const std::string& LastPackagePath() const { return lastPackagePath_; }

  private:
    WindowServices& services_;
    QWidget* owner_;
    std::function<void()> projectShown_;
    std::string lastPackagePath_;
};

// Wires the package commands, their tool buttons and file-type action 5 into the main window.
PackageCommands& RegisterPackageCommands(MainWindowHooks& main);

} // namespace ide
