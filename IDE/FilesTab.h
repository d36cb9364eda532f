// The "Files" tab of the main window's project box: a small file manager over the headless
// TFileBrowser. Delete, wipe-delete and paste run in worker threads that post their progress
// and completion to this tab; the tab's folder is the file dialogs' starting folder.
#pragma once

#include "FileBrowser.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include <functional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QListWidget;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QToolBar;
class QVBoxLayout;

namespace ide {

class WindowServices;

// The file list: names of one folder, drawn as they are shown.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit FileListModel(QObject* parent = nullptr);
    void SetNames(std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return names_; }
    // The row of name, or -1.
    int RowOf(const std::string& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    std::vector<std::string> names_;
    mutable QIcon icon_; // made on first use, when a style exists
};

// One run of a browser job in its own thread; what the job reports arrives on the thread of
// the object given as receiver, in order, and so does the result with finished().
class FileWorker : public QThread {
    Q_OBJECT
  public:
    FileWorker(WorkerJob job, WorkerProgress progress, QObject* parent);
    // Valid once finished() has arrived.
    const WorkerResult& Result() const { return result_; }

  protected:
    void run() override;

  private:
    WorkerJob job_;
    WorkerProgress progress_;
    WorkerResult result_;
};

// A bounded look at the selected file: a picture, or the text at its start.
class FilePreview : public QWidget {
    Q_OBJECT
  public:
    explicit FilePreview(QWidget* parent = nullptr);
    void Navigate(const std::string& path);
    const std::string& Shown() const { return shown_; }

  private:
    QLabel* view_ = nullptr;
    std::string shown_;
};

class FilesTab : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        // "Force Open selected File": the file opens as text in a TextPad.
        std::function<void(const std::string&)> forceOpen;
    };
    FilesTab(WindowServices& services, Hooks hooks, QWidget* parent = nullptr);
    // Waits for the workers still running: a half-done wipe or move would damage the file.
    ~FilesTab() override;

    // The folder list's folder (curdir of the configuration).
    std::string Folder() const;
    // The selected file's full path, or "".
    std::string SelectedPath() const;
    const TFileBrowser& Browser() const { return browser_; }
    bool Busy() const { return browser_.busy.Any(); }
    FileListModel* Files() const { return files_; }
    QListView* FileList() const { return fileList_; }
    QListWidget* FolderList() const { return folderList_; }
    QLabel* FileLabel() const { return fileLabel_; }
    QLabel* FolderLabel() const { return folderLabel_; }
    QLabel* ClipboardIndicator() const { return clipboardIndicator_; }
    QProgressBar* Progress() const { return progress_; }
    QComboBox* Filter() const { return filter_; }
    QCheckBox* PreviewBox() const { return previewBox_; }
    FilePreview* Preview() const { return preview_; }
    // The package and library commands, off until the main window shares its own.
    QAction* ExtractPackageAction() const { return extractPackage_; }
    QAction* InstallLibraryAction() const { return installLibrary_; }

    // The folder list moves to folder; the file list follows.
    void SetFolder(const std::string& folder);
    // Selects the file of that name in the file list ("" clears the selection).
    void SelectFile(const std::string& name);
    // "*.*" and "*" + the extension of each file-type row; "*.*" chosen.
    void RefreshFilters();

    void MakeFolder();
    void DeleteSelectedFolder();
    void UpdateFolderList();
    void OpenSelectedFile();
    void ForceRunSelectedFile();
    void ForceOpenSelectedFile();
    void RenameSelectedFile();
    void DeleteSelectedFile();
    void RealDeleteSelectedFile();
    void CutFile();
    void CopyFile();
    void PasteFile();
    void UpdateFileList();
    void ApplyFilter(const QString& mask);
    void SwitchPreview(bool on);
    // The file list re-reads its folder, keeping the selection where the name stays.
    void ReadFileList();

  signals:
    // A worker has ended and its completion has been shown.
    void workerDone();

  private:
    void ReadFolderList();
    void FollowSelectedFile();
    // The enable states of the file commands and the clipboard indicator.
    void UpdateStates();
    // Runs job in a worker; on completion done clears the busy state and gives the text for
    // the error box, and the file list re-reads. The list re-reads at the start too.
    void StartWorker(WorkerJob job, WorkerProgress progress,
                     std::function<std::string(const WorkerResult&)> done);
    QAction* MakeAction(const char* name, const QString& text, QStyle::StandardPixmap icon,
                        void (FilesTab::*handler)());
    struct FileCommand;
    static std::span<const FileCommand> FileCommands();
    QToolBar* MakeFolderBar();
    void MakeFolderList(QSplitter* split);
    QWidget* MakeFilePane(QSplitter* split);
    void AddFileBars(QWidget* filePane, QVBoxLayout* fileLayout);
    void AddFileList(QWidget* filePane, QVBoxLayout* fileLayout);
    QWidget* MakePreviewPane(QSplitter* split);

    WindowServices& services_;
    Hooks hooks_;
    TFileBrowser browser_;
    std::string mask_ = "*.*";
    std::vector<FileWorker*> workers_;

    QComboBox* drives_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QListWidget* folderList_ = nullptr;
    QListView* fileList_ = nullptr;
    FileListModel* files_ = nullptr;
    QComboBox* filter_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* clipboardIndicator_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QCheckBox* previewBox_ = nullptr;
    QScrollArea* previewScroll_ = nullptr;
    FilePreview* preview_ = nullptr;
    QAction* extractPackage_ = nullptr;
    QAction* installLibrary_ = nullptr;
    // Buttons and popup items of the file commands that follow the selection.
    std::vector<QAction*> fileCommands_;
    std::vector<QAction*> paste_;
    std::vector<QAction*> fileDelete_;
    std::vector<QAction*> realDelete_;
};

} // namespace ide
