// The instruction maker, the "IM" tab of the main window's project box: its controls show an
// InstrForm, and "ADD Instruction" puts the form's "instr" line in place of the selection of
// the active TextPad or source window.
#pragma once

#include "InstrMaker.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ide {

class TDocWindow;
class WindowServices;

class InstrMakerTab : public QWidget {
    Q_OBJECT
  public:
    // The document window the user works in, or null.
    using ActiveDocument = std::function<TDocWindow*()>;
    InstrMakerTab(WindowServices& services, ActiveDocument activeDocument,
                  QWidget* parent = nullptr);

    const InstrForm& Form() const { return form_; }

    void AddInstruction();
    void ResetInstruction();
    // A ModR/M radio button: "[None]" .. "Special (p2)".
    void SelectModRM(ModRMChoice choice);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The controls from the form.
    void Show();
    QCheckBox* Check(const char* name, const char* caption, const char* hint, QWidget* owner,
                     bool& (*field)(InstrForm&));
    QLineEdit* ByteField(std::size_t slot, const char* name, const char* hint,
                         std::string InstrForm::*field, QWidget* owner);
    QWidget* MakeNameGroup(QWidget* inside);
    QWidget* MakeDataGroup(QWidget* inside);
    QWidget* MakeModRMGroup(QWidget* inside);
    QWidget* MakeOperandGroup(QWidget* inside, int p);
    void AddSegmentRows(QWidget* inside, QVBoxLayout* layout);
    void ConnectLists();
    void AddButtons(QWidget* inside, QVBoxLayout* layout);

    QScrollArea* scroll_ = nullptr;
    WindowServices& services_;
    ActiveDocument activeDocument_;
    InstrForm form_;

    QLineEdit* name_ = nullptr;
    std::array<QComboBox*, 2> types_{};
    QComboBox* processor_ = nullptr;
    std::array<QComboBox*, 2> bits_{};
    std::array<QComboBox*, 2> segAddr_{};
    // Prefix, segment override, op code 1, op code 2, ModR/M value, SIB.
    std::array<QLineEdit*, 6> bytes_{};
    // The 14 check boxes, each with the field it sets.
    struct Flag {
        QCheckBox* box;
        bool& (*field)(InstrForm&);
    };
    std::vector<Flag> flags_;
    QButtonGroup* modrm_ = nullptr;
};

} // namespace ide
