#include "InstrMakerTab.h"

#include "DialogParts.h"
#include "OperandTypes.h"
#include "TDocWindow.h"
#include "WindowServices.h"
#include "WindowText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

namespace ide {

namespace {

// A group as wide as its title: the project box grows to show it whole.
QGroupBox* Group(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

template <class Items>
QComboBox* List(QWidget* parent, const char* name, const char* hint, const Items& items,
                std::size_t count) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(hint));
    // The long operand texts must not widen the project box.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    for (std::size_t i = 0; i < count; ++i) box->addItem(Latin1Text(items[i]));
    return box;
}

// Labels over their fields where a row is wide: the project box is narrow.
QFormLayout* Rows(QWidget* owner, QFormLayout::RowWrapPolicy wrap) {
    auto* f = new QFormLayout(owner);
    f->setRowWrapPolicy(wrap);
    f->setContentsMargins(4, 4, 4, 4);
    return f;
}

QHBoxLayout* Pair(QWidget* a, QWidget* b) {
    auto* h = new QHBoxLayout;
    h->addWidget(a);
    h->addWidget(b);
    h->addStretch(1);
    return h;
}

} // namespace

InstrMakerTab::InstrMakerTab(WindowServices& services, ActiveDocument activeDocument,
                             QWidget* parent)
    : QWidget(parent), services_(services), activeDocument_(std::move(activeDocument)) {
    setObjectName(QStringLiteral("InstrMaker"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    outer->addWidget(scroll_);
    auto* inside = new QWidget;
    auto* layout = new QVBoxLayout(inside);
    layout->setContentsMargins(2, 2, 2, 2);
    scroll_->setWidget(inside);

    layout->addWidget(MakeNameGroup(inside));
    layout->addWidget(MakeDataGroup(inside));
    layout->addWidget(MakeModRMGroup(inside));
    for (int p = 0; p < 2; ++p) layout->addWidget(MakeOperandGroup(inside, p));
    AddSegmentRows(inside, layout);
    ConnectLists();
    AddButtons(inside, layout);
    layout->addStretch(1);
    // The wheel scrolls the tab; it changes a list only once the list has the focus.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(this);
    }
    Show();
}

QCheckBox* InstrMakerTab::Check(const char* name, const char* caption, const char* hint,
                                QWidget* owner, bool& (*field)(InstrForm&)) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(hint));
    flags_.push_back({box, field});
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) { field(form_) = on; });
    return box;
}

QLineEdit* InstrMakerTab::ByteField(std::size_t slot, const char* name, const char* hint,
                                    std::string InstrForm::*field, QWidget* owner) {
    QLineEdit* e = NamedEdit(owner, name, hint);
    e->setMaxLength(2);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")));
    connect(e, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { form_.*field = BytesOf(text); });
    bytes_[slot] = e;
    return e;
}

// Instruction name and operand types.
QWidget* InstrMakerTab::MakeNameGroup(QWidget* inside) {
    auto* names = Group(QStringLiteral("Instruction name and parameters"), inside);
    auto* namesLayout = new QVBoxLayout(names);
    name_ = NamedEdit(names, "Edit8", "Instruction name");
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.name = BytesOf(text); });
    namesLayout->addWidget(name_);
    const auto& typeItems = OperandTypeItems();
    types_[0] = List(names, "ComboBox2", "Parameter type 1", typeItems, OperandTypeItemCount);
    // The second list holds every item of the first but the far-address pair.
    types_[1] = List(names, "ComboBox8", "Parameter type 2", typeItems, OperandType2ItemCount);
    namesLayout->addWidget(types_[0]);
    namesLayout->addWidget(types_[1]);
    return names;
}

QWidget* InstrMakerTab::MakeDataGroup(QWidget* inside) {
    auto* data = Group(QStringLiteral("Instruction data"), inside);
    QFormLayout* rows = Rows(data, QFormLayout::WrapLongRows);
    rows->addRow(QStringLiteral("Prefix"),
                 ByteField(0, "Edit2", "Instruction prefix", &InstrForm::prefix, data));
    processor_ =
        List(data, "ComboBox3", "Processor compability", ProcessorItems, ProcessorItems.size());
    rows->addRow(QStringLiteral("Processor"), processor_);
    bits_[0] =
        List(data, "ComboBox4", "Parameter bits 1", ParameterBitsItems, ParameterBitsItems.size());
    bits_[1] =
        List(data, "ComboBox5", "Parameter bits 2", ParameterBitsItems, ParameterBitsItems.size());
    rows->addRow(QStringLiteral("Parameters"), bits_[0]);
    rows->addRow(QString(), bits_[1]);
    rows->addRow(QStringLiteral("16-bit segment"),
                 Pair(Check("CheckBox2", "67h", "Address prefix (16-bit segment)", data,
                            [](InstrForm& f) -> bool& { return f.addr16; }),
                      Check("CheckBox3", "66h", "Operand prefix (16-bit segment)", data,
                            [](InstrForm& f) -> bool& { return f.oper16; })));
    rows->addRow(QStringLiteral("32-bit segment"),
                 Pair(Check("CheckBox4", "67h", "Address prefix (32-bit segment)", data,
                            [](InstrForm& f) -> bool& { return f.addr32; }),
                      Check("CheckBox5", "66h", "Operand prefix (32-bit segment)", data,
                            [](InstrForm& f) -> bool& { return f.oper32; })));
    rows->addRow(QStringLiteral("Seg. overide"),
                 ByteField(1, "Edit3", "Segment overide", &InstrForm::segOverride, data));
    rows->addRow(QStringLiteral("OP-Code"),
                 Pair(ByteField(2, "Edit4", "OP Code 1", &InstrForm::opCode1, data),
                      ByteField(3, "Edit5", "OP Code 2", &InstrForm::opCode2, data)));
    return data;
}

// ModR/M, SIB and relocation.
QWidget* InstrMakerTab::MakeModRMGroup(QWidget* inside) {
    auto* modrm = Group(QStringLiteral("ModR/M"), inside);
    QFormLayout* rows = Rows(modrm, QFormLayout::DontWrapRows);
    modrm_ = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } radios[6] = {
        {"RadioButton1", "[None]", "No ModR/M"},
        {"RadioButton2", "Standard", "ModR/M (reg/mem, reg/mem)"},
        {"RadioButton3", "Digit (p1)", "ModR/M reg/mem, digit (0-7) 1"},
        {"RadioButton4", "Digit (p2)", "ModR/M reg/mem, digit (0-7) 2"},
        {"RadioButton5", "Special (p1)", "ModR/M reg/mem, value (0-255) 1"},
        {"RadioButton6", "Special (p2)", "ModR/M reg/mem, value (0-255) 2"},
    };
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(radios[i].caption), modrm);
        radio->setObjectName(QString::fromLatin1(radios[i].name));
        radio->setToolTip(QString::fromLatin1(radios[i].hint));
        modrm_->addButton(radio, i);
        rows->addRow(radio);
    }
    connect(modrm_, &QButtonGroup::idClicked, this,
            [this](int id) { SelectModRM(static_cast<ModRMChoice>(id)); });
    rows->addRow(QStringLiteral("ModRM Value"), ByteField(4, "Edit6", "ModR/M value (or digit 0-7)",
                                                          &InstrForm::modrmValue, modrm));
    rows->addRow(
        QStringLiteral("SIB"),
        ByteField(5, "Edit7", "Reserved byte (can be used for SIB byte)", &InstrForm::sib, modrm));
    rows->addRow(Check("CheckBox14", "Add Reloc.", "Add Relocation Address", modrm,
                       [](InstrForm& f) -> bool& { return f.addReloc; }));
    return modrm;
}

// The operand fields of operand p.
QWidget* InstrMakerTab::MakeOperandGroup(QWidget* inside, int p) {
    const char* const objectNames[2][4] = {{"CheckBox6", "CheckBox8", "CheckBox10", "CheckBox12"},
                                           {"CheckBox7", "CheckBox9", "CheckBox11", "CheckBox13"}};
    const char* const jumpHints[2] = {"Relative jump (p1)", "Relative jump (p2)"};
    using Field = bool& (*)(InstrForm&);
    const Field fields[2][4] = {{[](InstrForm& f) -> bool& { return f.jump[0]; },
                                 [](InstrForm& f) -> bool& { return f.disp[0]; },
                                 [](InstrForm& f) -> bool& { return f.immediate[0]; },
                                 [](InstrForm& f) -> bool& { return f.addRegCode[0]; }},
                                {[](InstrForm& f) -> bool& { return f.jump[1]; },
                                 [](InstrForm& f) -> bool& { return f.disp[1]; },
                                 [](InstrForm& f) -> bool& { return f.immediate[1]; },
                                 [](InstrForm& f) -> bool& { return f.addRegCode[1]; }}};
    const char* const captions[4] = {"JUMP", "Disp.", "Immediate", "Add reg-code"};
    const char* const hints[4] = {nullptr, "Displacement", "Immediate", "Add register code"};
    auto* operand =
        Group(p == 0 ? QStringLiteral("Parameter 1") : QStringLiteral("Parameter 2"), inside);
    auto* grid = new QGridLayout(operand);
    grid->setContentsMargins(4, 4, 4, 4);
    for (int r = 0; r < 4; ++r)
        grid->addWidget(Check(objectNames[p][r], captions[r], r == 0 ? jumpHints[p] : hints[r],
                              operand, fields[p][r]),
                        r, 0);
    return operand;
}

// Segment addresses.
void InstrMakerTab::AddSegmentRows(QWidget* inside, QVBoxLayout* layout) {
    auto* segments = new QVBoxLayout;
    segAddr_[0] = List(inside, "ComboBox6", "Get Segment address (16-bit)", SegmentAddressItems,
                       SegmentAddressItems.size());
    segAddr_[1] = List(inside, "ComboBox7", "Get Segment address (32-bit)", SegmentAddressItems,
                       SegmentAddressItems.size());
    segments->addWidget(segAddr_[0]);
    segments->addWidget(segAddr_[1]);
    layout->addLayout(segments);
    layout->addWidget(Check("CheckBox15", "Use Paragraphs", "Use Paragraphs (seg adress / 16)",
                            inside, [](InstrForm& f) -> bool& { return f.paragraphs; }));
}

void InstrMakerTab::ConnectLists() {
    auto listField = [this](QComboBox* box, int InstrForm::*field) {
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, field](int index) { form_.*field = index; });
    };
    listField(types_[0], &InstrForm::type1);
    listField(types_[1], &InstrForm::type2);
    listField(processor_, &InstrForm::processor);
    listField(segAddr_[0], &InstrForm::segAddr16);
    listField(segAddr_[1], &InstrForm::segAddr32);
    for (std::size_t p = 0; p < 2; ++p)
        connect(bits_[p], &QComboBox::currentIndexChanged, this,
                [this, p](int index) { form_.bits[p] = index; });
}

void InstrMakerTab::AddButtons(QWidget* inside, QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), inside);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        buttons->addWidget(b);
        return b;
    };
    connect(button("Button1", "ADD Instruction", "ADD the instruction"), &QPushButton::clicked,
            this, [this] { AddInstruction(); });
    connect(button("Button2", "Reset", "Reset instruction"), &QPushButton::clicked, this,
            [this] { ResetInstruction(); });
    layout->addLayout(buttons);
}

bool InstrMakerTab::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QComboBox*>(watched);
    if (list && event->type() == QEvent::Wheel && !list->hasFocus()) {
        QCoreApplication::sendEvent(scroll_->verticalScrollBar(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InstrMakerTab::Show() {
    const QSignalBlocker blockName(name_);
    name_->setText(Latin1Text(form_.name));
    const std::pair<QComboBox*, int> lists[] = {
        {types_[0], form_.type1},      {types_[1], form_.type2},  {processor_, form_.processor},
        {bits_[0], form_.bits[0]},     {bits_[1], form_.bits[1]}, {segAddr_[0], form_.segAddr16},
        {segAddr_[1], form_.segAddr32}};
    for (const auto& [box, item] : lists) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(item);
    }
    const std::string* texts[6] = {&form_.prefix,  &form_.segOverride, &form_.opCode1,
                                   &form_.opCode2, &form_.modrmValue,  &form_.sib};
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        const QSignalBlocker block(bytes_[i]);
        bytes_[i]->setText(Latin1Text(*texts[i]));
    }
    bytes_[4]->setEnabled(form_.ModRMValueEnabled());
    for (const Flag& flag : flags_) {
        const QSignalBlocker block(flag.box);
        flag.box->setChecked(flag.field(form_));
    }
    modrm_->button(static_cast<int>(form_.modrm))->setChecked(true);
}

void InstrMakerTab::SelectModRM(ModRMChoice choice) {
    form_.ChooseModRM(choice);
    Show();
}

void InstrMakerTab::ResetInstruction() {
    services_.NewMessage("Reset Instruction");
    form_.Reset();
    Show();
}

void InstrMakerTab::AddInstruction() {
    services_.NewMessage("Add Instruction...");
    TDocWindow* doc = activeDocument_ ? activeDocument_() : nullptr;
    const int tag = doc ? doc->Tag() : kNoDocument;
    if (tag != kTextPad && tag != kSourceWindow) {
        services_.ErrorBox("No File is selected!");
        return;
    }
    // A line the INSTR directive would refuse is not written into the source.
    if (const std::string error = InstrFormError(form_); !error.empty()) {
        services_.ErrorBox(error);
        return;
    }
    if (!doc->InsertAtCaret(InstrFormLine(form_))) {
        services_.ErrorBox("No File is selected!");
        return;
    }
    if (tag == kTextPad) services_.RequestRefresh();
}

} // namespace ide
