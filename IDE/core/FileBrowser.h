// The file browser of the "Files" tab, headless: folder and file names, the folder and file
// commands, the jobs its worker threads run, the file clipboard with the busy state, and the
// states of its commands.
//
// Every name a command takes is resolved against the browser's folder that it is given, never
// against the process's working folder. Rename, move and copy never replace an existing entry.
#pragma once

#include "DiskCmd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

struct TEditorCfg;

// The drive box's entries: the file system has one root.
std::vector<std::string> DriveList();

// True for the root "/" (however spelt), which "Delete selected Folder" refuses.
bool IsDriveRoot(std::string_view folder);

// The folder's path up to, not including, its last separator ("/" or "\"); "/" for a folder
// directly under the root. Trailing separators are not counted.
std::string ParentFolder(std::string_view folder);

// name taken in folder unless it is absolute, resolved as every path the system opens.
std::string PathInFolder(std::string_view folder, std::string_view name);

// Any entry at the path after resolution: file, folder or link, even one whose target is gone.
bool EntryExists(std::string_view path);

// Where a file pasted into folder lands: folder/name when no entry takes it, else the first
// "Copy of " + name without extension + " (" + n + ")" + extension (n = 1, 2, ...) that no
// entry takes.
std::string PasteTargetName(std::string_view folder, std::string_view source);

// The file list's filter: "*" any run of characters, "?" any one character, letters matched
// without regard to case; "*.*" and an empty mask match every name.
bool FileMaskMatches(std::string_view name, std::string_view mask);

// Names of the entries of folder that are not folders (hidden ones too) and match mask,
// sorted without regard to case; empty when the folder cannot be read.
std::vector<std::string> ListFiles(std::string_view folder, std::string_view mask);

// Names of the folders in folder (links to folders too), sorted as ListFiles sorts; empty when
// the folder cannot be read.
std::vector<std::string> ListFolders(std::string_view folder);

// The commands below return "" on success, else the text for the error box.

// "Make Folder...": creates one folder name in folder.
std::string MakeFolder(std::string_view folder, std::string_view name);

// "Delete selected Folder" on the browser's folder, which must be empty. error as above;
// folder is where the folder list shows afterwards (the parent after a removal).
struct FolderDeletion {
    std::string error;
    std::string folder;
};
FolderDeletion DeleteFolder(std::string_view folder);

// "Rename selected File...": moves folder/name to newName taken in folder (so a name with a
// folder part moves the file there). A newName equal to name does nothing. A newName that
// differs only in case renames the file to that spelling.
std::string RenameFile(std::string_view folder, std::string_view name, std::string_view newName);

// Copies a regular file to a new name through a temporary file, keeping its permission bits.
bool CopyFileNoReplace(std::string_view source, std::string_view target);
// Renames, or copies and deletes across file systems (regular files only).
bool MoveFileNoReplace(std::string_view source, std::string_view target);

// What a worker reports while it runs: the calls come from the worker thread, and a window
// posts them to its own thread in order.
using WorkerProgress = zfs::SecureDeleteProgress;

// A worker's outcome, handed to the user-interface thread on completion.
struct WorkerResult {
    std::string error; // empty on success, else the text for the error box
};

// A worker's whole run. The inputs are captured when the job is made; a job touches no state
// of the browser, so it can run on any thread. Jobs cannot be stopped: a half-done wipe or
// move would damage the file, so the main window waits for them instead.
using WorkerJob = std::function<WorkerResult(const WorkerProgress&)>;

// Which workers run. Read and written by the user-interface thread only.
struct TBrowserBusy {
    bool FileDelBusy = false;
    bool RealDelBusy = false;
    bool PasteBusy = false;
    bool Any() const { return FileDelBusy || RealDelBusy || PasteBusy; }
};

// The states of the file commands for the current selection, busy state and clipboard.
struct TFileCommandStates {
    // "Open selected File", "Force Run selected File", "Force Open selected File", "Rename
    // selected File...", "Delete selected File", "\"Real\"-Delete selected File", "Cut File",
    // "Copy File": buttons and popup items.
    bool fileCommands = false;
    bool paste = false;         // "Paste File" button and "&Paste File" item
    bool clipboardHeld = false; // the clipboard indicator shows the file-held picture
    std::string clipboardHint;
    // The file label and its hint after a selection change (a wipe's progress texts replace
    // the label while it runs).
    std::string fileLabel;
    std::string fileLabelHint;
};
TFileCommandStates FileCommandStates(const TEditorCfg& editor, const TBrowserBusy& busy,
                                     std::string_view selectedPath);

// The browser's worker state. Each Start* either refuses (an empty job) or sets its busy flag
// and returns the job to run in a thread; the matching *Done, called on the user-interface
// thread with the job's result, clears the flag and returns the text for the error box.
class TFileBrowser {
  public:
    TBrowserBusy busy;
    std::string DelFileName;
    std::string RealDelFileName;
    std::string PasteSource;
    std::string PasteTarget;

    // "Cut File" (clipmode 1) and "Copy File" (2) with the selected file's path; nothing
    // without one.
    static void CutFile(TEditorCfg& editor, std::string_view path);
    static void CopyFile(TEditorCfg& editor, std::string_view path);

    // path is the selected file's full path (PathInFolder of the browser's folder and name).

    // "Delete selected File": refused without a file or while a delete runs.
    WorkerJob StartFileDel(std::string_view path);
    std::string FileDelDone(const WorkerResult& result);

    // "\"Real\"-Delete selected File": overwrites the file passes times, then deletes it;
    // refused without a file or while a wipe runs.
    WorkerJob StartRealDel(std::string_view path, int passes);
    std::string RealDelDone(const WorkerResult& result);

    // "Paste File" into folder. Refused (empty job, no error) when the clipboard is empty or
    // a paste runs. A clipboard file that no longer exists gives "File not found [" path
    // "]!" and empties the clipboard.
    struct PasteStart {
        WorkerJob job;
        std::string error;
    };
    PasteStart StartPaste(TEditorCfg& editor, std::string_view folder);
    // A successful move empties the clipboard; a failure keeps it.
    std::string PasteDone(TEditorCfg& editor, const WorkerResult& result);

  private:
    std::int32_t pasteMode_ = 0;
};

} // namespace ide
