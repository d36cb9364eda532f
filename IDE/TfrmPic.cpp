#include "TfrmPic.h"

#include "DiskCmd.h"
#include "FileSys.h"
#include "PathName.h"
#include "UserPrompts.h"
#include "WindowServices.h"
#include "WindowText.h"
#include "asmCfg.h"
#include "asmProj.h"
#include "ecCommon.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <utility>

namespace ide {

namespace {

// The extension without its ".", in lower case, as the image readers and writers name formats;
// empty when there is none.
std::string FormatOf(const std::string& path) {
    const std::string_view dotted = zfs::ExtensionOf(path);
    std::string ext(dotted.substr(dotted.empty() ? 0 : 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return ext;
}

std::string WithPath(const QString& text, const std::string& path) {
    return BytesOf(text) + " [" + path + "]!";
}

TPicture FromQImage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    TPicture picture(static_cast<std::uint32_t>(argb.width()),
                     static_cast<std::uint32_t>(argb.height()));
    for (std::uint32_t y = 0; y < picture.height; ++y)
        std::memcpy(picture.pixels.data() + std::size_t{y} * picture.width,
                    argb.constScanLine(static_cast<int>(y)), std::size_t{picture.width} * 4);
    return picture;
}

// The pixels as Qt's image, without copying; opaque pictures have no alpha channel, so that a
// bitmap is written without one.
QImage AsQImage(const TPicture& picture) {
    const bool opaque = std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                    [](TPixel p) { return (p >> 24) == 0xFF; });
    return QImage(reinterpret_cast<const uchar*>(picture.pixels.data()),
                  static_cast<int>(picture.width), static_cast<int>(picture.height),
                  static_cast<qsizetype>(picture.width) * 4,
                  opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

constexpr std::int64_t kMaxImageFile = std::int64_t{1} << 30;

// A picture through Qt's readers (bitmaps, icons and the rest), or why not.
TPictureLoad ReadImage(const std::string& path) {
    const std::string ext = FormatOf(path);
    if (ext == "emf" || ext == "wmf")
        return {{}, "Metafiles (EMF, WMF) cannot be read on Linux [" + path + "]!"};
    // Qt refuses to decode more than a few hundred megabytes anyway.
    if (GetFileLength(path) > kMaxImageFile) return {{}, "File is too large [" + path + "]!"};
    std::string bytes;
    if (!zfs::ReadWholeFile(path, bytes)) return {{}, "Could not read [" + path + "]!"};
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArray::fromStdString(ext));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return {{}, WithPath(reader.errorString(), path)};
    return {FromQImage(image), {}};
}

// Writes picture in the format its name says; empty, or why not. Nothing is written then.
std::string WriteImage(const TPicture& picture, const std::string& path) {
    const std::string ext = FormatOf(path);
    if (ext == "jpg" || ext == "jpeg") return ide::SaveJPEG(picture, path);
    if (ext == "dpf") return ide::SaveDPF(picture, path, dpfTrueColour);
    const QByteArray format = QByteArray::fromStdString(ext);
    if (ext.empty() || !QImageWriter::supportedImageFormats().contains(format))
        return "Unknown picture format [" + path + "]!";
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(AsQImage(picture))) return WithPath(writer.errorString(), path);
    if (!zfs::AtomicWriteFile(path, std::string_view(data.constData(), std::size_t(data.size()))))
        return "Could not write [" + path + "]!";
    return {};
}

const char* const kJpegFilter = "JPEG (*.jpg; *.jpeg)|*.jpg; *.jpeg";
const char* const kDpfFilter = "DPF (*.dpf)|*.dpf";

} // namespace

TfrmPic::TfrmPic(WindowServices& services, std::shared_ptr<TPicNames> names, OpenedElsewhere opened,
                 QWidget* parent)
    : TDocWindow(kPictureWindow, parent), services_(services), names_(std::move(names)),
      opened_(std::move(opened)) {
    setObjectName(QStringLiteral("frmPic"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(body);
    bar->setObjectName(QStringLiteral("PicToolBar1"));
    layout->addWidget(bar);
    FillToolBar(bar);

    scroller_ = new QScrollArea(body);
    scroller_->setObjectName(QStringLiteral("PicScrollBox1"));
    scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("PicImage1"));
    image_->resize(0, 0);
    scroller_->setWidget(image_);
    layout->addWidget(scroller_, 1);
    setWidget(body);
    resize(420, 320);
}

// The open and save commands, each a button with the variants in its menu.
void TfrmPic::FillToolBar(QToolBar* bar) {
    const auto item = [this](QMenu* menu, const char* name, const char* text,
                             void (TfrmPic::*f)()) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, f);
        return action;
    };
    const auto button = [bar](const char* name, const char* text, QMenu* menu) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        b->setToolTip(QString::fromLatin1(text));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (menu) {
            b->setMenu(menu);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        bar->addWidget(b);
        return b;
    };
    auto* openMenu = new QMenu(this);
    item(openMenu, "PicOpen1", "&Open...", &TfrmPic::ChooseImageToOpen);
    item(openMenu, "PicOpenJPEG1", "Open &JPEG...", &TfrmPic::ChooseJPEGToOpen);
    item(openMenu, "PicOpenDPF1", "Open &DPF...", &TfrmPic::ChooseDPFToOpen);
    item(openMenu, "PicOpenDKI1", "Open D&KI...", &TfrmPic::ChooseDKIToOpen);
    openButton_ = button("PicToolButton1", "Open Image...", openMenu);
    connect(openButton_, &QToolButton::clicked, this, &TfrmPic::ChooseImageToOpen);

    auto* saveMenu = new QMenu(this);
    item(saveMenu, "PicSaveAs1", "&Save As...", &TfrmPic::SaveAsImage);
    item(saveMenu, "PicSaveAsJPEG1", "Save As &JPEG...", &TfrmPic::SaveAsJPEG);
    QMenu* dpf = saveMenu->addMenu(QStringLiteral("Save As &DPF"));
    dpf->setObjectName(QStringLiteral("PicSaveAsDPF1"));
    item(dpf, "PicN16MColors1", "&16M Colors...", &TfrmPic::SaveAsDPF16MColors);
    item(dpf, "PicN256Colors1", "&256 Colors...", &TfrmPic::SaveAsDPF256Colors);
    item(dpf, "PicBW1", "B/W...", &TfrmPic::SaveAsDPFBlackWhite);
    saveButton_ = button("PicToolButton3", "Save As...", saveMenu);
    connect(saveButton_, &QToolButton::clicked, this, &TfrmPic::SaveAsImage);

    coloursButton_ = button("PicToolButton5", "Check number of colors", nullptr);
    connect(coloursButton_, &QToolButton::clicked, this, &TfrmPic::ShowColourCount);
}

bool TfrmPic::HasPicture() const {
    return Caption() != kUntitledProject;
}

TDocState TfrmPic::DocState() const {
    TDocState state = TDocWindow::DocState();
    state.pictureWidth = picture_.width;
    state.pictureHeight = picture_.height;
    return state;
}

bool TfrmPic::Opened(const std::string& path) {
    if (!opened_ || !opened_(*this, path)) return false;
    services_.ErrorBox("File is already opened [" + path + "]!");
    return true;
}

bool TfrmPic::NeedPicture() {
    if (HasPicture()) return true;
    services_.ErrorBox("No Image is Opened!");
    return false;
}

void TfrmPic::Show(TPicture picture, const std::string& path) {
    picture_ = std::move(picture);
    image_->setPixmap(QPixmap::fromImage(AsQImage(picture_)));
    image_->resize(static_cast<int>(picture_.width), static_cast<int>(picture_.height));
    SetCaption(path);
    services_.RequestRefresh();
}

bool TfrmPic::Loaded(TPictureLoad load, const std::string& path) {
    if (!load.picture) {
        services_.ErrorBox(load.message);
        return false;
    }
    Show(std::move(*load.picture), path);
    return true;
}

bool TfrmPic::Written(const std::string& failure) {
    services_.RequestRefresh();
    if (failure.empty()) services_.FileListChanged();
    if (failure.empty()) return true;
    services_.ErrorBox(failure);
    return false;
}

bool TfrmPic::LoadFile(const std::string& path) {
    // The file type that opened the file names its reader, and so the message a broken file gets.
    const Config& cfg = services_.Cfg();
    const int row = cfg.FindFileType("." + FormatOf(path), true);
    const bool dki = row >= 0 && cfg.FileTypes[std::size_t(row)].action == faDKI;
    return dki ? OpenDKI(path) : OpenDPF(path);
}

bool TfrmPic::Open(const std::string& path, std::string& remembered,
                   const std::function<TPictureLoad()>& load) {
    if (Opened(path)) return false;
    remembered = path;
    TPictureLoad result;
    {
        BusyCursor busy;
        result = load();
    }
    return Loaded(std::move(result), path);
}

bool TfrmPic::Save(const std::string& path, std::string& remembered,
                   const std::function<std::string()>& write) {
    if (!NeedPicture()) return false;
    remembered = path;
    std::string failure;
    {
        BusyCursor busy;
        failure = write();
    }
    return Written(failure);
}

bool TfrmPic::OpenImage(const std::string& path) {
    return Open(path, names_->image, [&] { return ReadImage(path); });
}

bool TfrmPic::OpenJPEG(const std::string& path) {
    return Open(path, names_->jpeg, [&] { return LoadJPEG(path); });
}

bool TfrmPic::OpenDPF(const std::string& path) {
    return Open(path, names_->dpf, [&] { return ide::LoadDPF(path); });
}

bool TfrmPic::OpenDKI(const std::string& path) {
    // Transparent pixels take the colour of the window behind the picture.
    const TPixel background = palette().color(QPalette::Window).rgb() | 0xFF000000u;
    return Open(path, names_->dki, [&] { return ide::LoadDKI(path, background); });
}

bool TfrmPic::SaveImage(const std::string& path) {
    return Save(path, names_->image, [&] { return WriteImage(picture_, path); });
}

bool TfrmPic::SaveJPEG(const std::string& path) {
    return Save(path, names_->jpeg, [&] { return ide::SaveJPEG(picture_, path); });
}

bool TfrmPic::SaveDPF(const std::string& path, int mode) {
    return Save(path, names_->dpf, [&] { return ide::SaveDPF(picture_, path, mode); });
}

void TfrmPic::ChooseImageToOpen() {
    FileDialogSpec dialog{QStringLiteral("Open Image..."),
                          {},
                          names_->image,
                          "All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|"
                          "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
                          "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf",
                          {}};
    if (auto path = services_.Prompts().OpenFileName(this, dialog)) OpenImage(*path);
    services_.RequestRefresh();
}

void TfrmPic::ChooseJPEGToOpen() {
    FileDialogSpec dialog{QStringLiteral("Open JPEG..."), {}, names_->jpeg, kJpegFilter, {}};
    if (auto path = services_.Prompts().OpenFileName(this, dialog)) OpenJPEG(*path);
    services_.RequestRefresh();
}

void TfrmPic::ChooseDPFToOpen() {
    FileDialogSpec dialog{QStringLiteral("Open DPF..."), {}, names_->dpf, kDpfFilter, {}};
    if (auto path = services_.Prompts().OpenFileName(this, dialog)) OpenDPF(*path);
    services_.RequestRefresh();
}

void TfrmPic::ChooseDKIToOpen() {
    FileDialogSpec dialog{QStringLiteral("Open DKI..."), {}, names_->dki, "DKI (*.dki)|*.dki", {}};
    if (auto path = services_.Prompts().OpenFileName(this, dialog)) OpenDKI(*path);
    services_.RequestRefresh();
}

void TfrmPic::SaveAsImage() {
    if (!NeedPicture()) return;
    FileDialogSpec dialog{QStringLiteral("Save Image As..."),
                          {},
                          names_->image,
                          "Bitmaps (*.bmp)|*.bmp",
                          QStringLiteral("bmp")};
    if (auto path = services_.Prompts().SaveFileName(this, dialog)) SaveImage(*path);
}

void TfrmPic::SaveAsJPEG() {
    if (!NeedPicture()) return;
    FileDialogSpec dialog{
        QStringLiteral("Save JPEG As..."), {}, names_->jpeg, kJpegFilter, QStringLiteral("jpg")};
    if (auto path = services_.Prompts().SaveFileName(this, dialog)) SaveJPEG(*path);
}

void TfrmPic::SaveAsDPF(int mode) {
    if (!NeedPicture()) return;
    FileDialogSpec dialog{
        QStringLiteral("Save DPF As..."), {}, names_->dpf, kDpfFilter, QStringLiteral("dpf")};
    if (auto path = services_.Prompts().SaveFileName(this, dialog)) SaveDPF(*path, mode);
}

void TfrmPic::SaveAsDPF16MColors() {
    SaveAsDPF(dpfTrueColour);
}

void TfrmPic::SaveAsDPF256Colors() {
    SaveAsDPF(dpfPalette);
}

void TfrmPic::SaveAsDPFBlackWhite() {
    SaveAsDPF(dpfGrey);
}

void TfrmPic::ShowColourCount() {
    if (!NeedPicture()) return;
    std::size_t count = 0;
    {
        BusyCursor busy;
        count = GetNumColors(picture_).size();
    }
    services_.Prompts().Info(this, count > kMaxPaletteColours
                                       ? QStringLiteral("Image has more than 256 colors")
                                       : QStringLiteral("Image has %1 colors").arg(count));
    services_.RequestRefresh();
}

void TfrmPic::closeEvent(QCloseEvent* event) {
    services_.RequestRefresh();
    TDocWindow::closeEvent(event);
}

} // namespace ide
