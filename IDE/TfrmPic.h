// The picture window: shows one picture in a scroll area and converts it between formats.
// DPF and DKI (the system's own) and JPEG go through the IDE core; bitmaps, icons and the other
// formats Qt knows through Qt's image readers and writers. Metafiles have no reader on Linux.
#pragma once

#include "TDocWindow.h"
#include "picFormats.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace ide {

class WindowServices;

// The names last used with the picture, DPF, JPEG and DKI dialogs, shared by all picture
// windows; the dialogs start with them.
struct TPicNames {
    std::string image;
    std::string dpf;
    std::string jpeg;
    std::string dki;
};

// Its controls' object names begin with "Pic": the main window looks up its own commands by
// name among all its children, picture windows included.
class TfrmPic : public TDocWindow {
    Q_OBJECT
  public:
    // Whether a document window other than this one shows the file.
    using OpenedElsewhere = std::function<bool(const TDocWindow& self, const std::string& path)>;

    TfrmPic(WindowServices& services, std::shared_ptr<TPicNames> names, OpenedElsewhere opened,
            QWidget* parent = nullptr);

    // A DKI file when its file type says so, else a DPF file; false when refused.
    bool LoadFile(const std::string& path) override;
    // The picture's size for the status bar.
    TDocState DocState() const override;

    // The window has a picture once a file was loaded ("Untitled" has none).
    bool HasPicture() const;
    const TPicture& Picture() const { return picture_; }

    // The commands with their dialogs.
    void ChooseImageToOpen();
    void ChooseJPEGToOpen();
    void ChooseDPFToOpen();
    void ChooseDKIToOpen();
    void SaveAsImage();
    void SaveAsJPEG();
    void SaveAsDPF16MColors();
    void SaveAsDPF256Colors();
    void SaveAsDPFBlackWhite();
    void ShowColourCount();

    // The commands once a name is chosen; each reports its refusal in an error box and
    // returns false, leaving the window as it was.
    bool OpenImage(const std::string& path);
    bool OpenJPEG(const std::string& path);
    bool OpenDPF(const std::string& path);
    bool OpenDKI(const std::string& path);
    // By the name's extension: JPEG, DPF (16M colours), or a format of Qt's writers.
    bool SaveImage(const std::string& path);
    bool SaveJPEG(const std::string& path);
    bool SaveDPF(const std::string& path, int mode);

    QLabel* Image() const { return image_; }
    QScrollArea* Scroller() const { return scroller_; }
    QToolButton* OpenButton() const { return openButton_; }
    QToolButton* SaveButton() const { return saveButton_; }
    QToolButton* ColoursButton() const { return coloursButton_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void FillToolBar(QToolBar* bar);
    // A load or a write under the hourglass, remembering the name; its refusal is shown after.
    bool Open(const std::string& path, std::string& remembered,
              const std::function<TPictureLoad()>& load);
    bool Save(const std::string& path, std::string& remembered,
              const std::function<std::string()>& write);
    bool Opened(const std::string& path);
    bool NeedPicture();
    // Shows picture under caption path.
    void Show(TPicture picture, const std::string& path);
    bool Loaded(TPictureLoad load, const std::string& path);
    bool Written(const std::string& failure);
    void SaveAsDPF(int mode);

    WindowServices& services_;
    std::shared_ptr<TPicNames> names_;
    OpenedElsewhere opened_;
    TPicture picture_;

    QToolButton* openButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QToolButton* coloursButton_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QLabel* image_ = nullptr;
};

} // namespace ide
