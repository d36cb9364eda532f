#include "TfrmSource.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPalette>
#include <QScreen>

#include "asmEdit.h"

#include <algorithm>

namespace ide {

namespace {

using Sci = QsciScintillaBase;

const char* const kKeywords[5] = {
    // 0 "Directive"
    "@echo @error @warning .addmodel .addreloc .alias alias .aliaschar aliaschar array "
    ".blocksize .define delete .delete .disk db dw dd dq df dp dt .dynarray echo end endo "
    "endm endp ends equ equs error exitm exito .ext .file .fill .fillseg .fixinstrprefixes "
    ".gen .get include .include includebin .includebin .instrdump .header .headeritem .limit "
    "macro .model .modrm .modrmdata .modrmtbl object org .org .output .outlimit .outfill "
    ".outround .parser proc .processor .reg .regtable .removeinstrprefixes "
    ".resetfillpatternpos .round .roundseg .runinstr section segment .segment .segreg stack "
    ".stack .string terminate warning @itemname@ @parsename@ .086 .186 .286 .386 .486 .586 "
    ".586p .code .data .bss .sseg .fseg .gseg codeseg dataseg bss sseg fseg gseg p086 p186 "
    "p286 p386 p486 p586 p586p com exe bin boot .com .exe .bin .boot dup .break .continue "
    ".endif .else .for to step .if .ifb .ifbyte .ifdef .ifdif .ifdifi .ifdword .ifequ "
    ".ifequstr .ifequvalue .iffalse .iffarptr .ifheader .ifidn .ifidni .ifmodel .ifname "
    ".ifnames .ifnameequstring .ifnb .ifndef .ifoutput .ifparsename .ifparsenames "
    ".ifparsenamestr .ifprocessor .ifreg .ifregtable .ifs .ifsegment .ifstring .iftrue "
    ".ifvalue .ifword .next .wend .while .instr instr",
    // 1 "CPU Instruction"
    "aaa aad aam aas adc add and arpl bound bsf bsr bswap bt btc btr bts call callf cbw cdq "
    "clc cld cli clts cmc cmp cmps cmpsb cmpsw cmpsd cmpxchg cmpxchg64 cmpxchg8b cpuid cwd "
    "cwde daa das dec div enter hlt idiv imul in inc ins insb insw insd int into int3 invd "
    "invlpg iret iretb iretd iretw ja jae jb jbe jc jcxz jecxz je jg jge jl jle jna jnae jnb "
    "jnbe jnc jne jng jnge jnl jnle jno jnp jns jnz jo jp jpe jpo js jz jmps jmp jmpf lahf "
    "lar lea leave lgdt lidt lgs lss lfs lds les lldt lmsw lock lods lodsb lodsw lodsd loop "
    "loope loopz loopne loopnz lsl ltr mov movs movsb movsw movsd movsx movzx mul neg nop not "
    "or out outs outsb outsw outsd pop popa popad popaw popf popfd popfw push pusha pushad "
    "pushaw pushf pushfd pushfw rcl rcr rol ror rdmsr rdtsc rep repe repz repne repnz ret "
    "retf retfar retv retvf rsm sahf sal sar shl shr sbb scas scasb scasw scasd set seta "
    "setae setb setbe setc sete setg setge setl setle setna setnae setnb setnbe setnc setne "
    "setng setnge setnl setnle setno setnp setns setnz seto setp setpe setpo sets setz sgdt "
    "sidt shld shrd sldt smsw stc std sti stos stosb stosw stosd str sub test verr verw wait "
    "wbinvd wrmsr xadd xchg xlat xlatb xor",
    // 2 "Math Instruction"
    "f2xm1 fabs fadd faddp fbld fbstp fchs fclex fnclex fcom fcomp fcompp fcos fdecstp fdisi "
    "fndisi fdiv fdivp fdivr fdivrp feni fneni ffree fiadd ficom ficomp fidiv fidivr fild "
    "fimul fincstp finit fninit fist fistp fisub fisubr fld fldcw fldenv fldlg2 fldln2 fldl2e "
    "fldl2t fldpi fldz fld1 fmul fmulp fnop fpatan fprem fprem1 fptan frndint frstor fsave "
    "fnsave fscale fsetpm fsin fsincos fsqrt fst fstcw fnstcw fstenv fnstenv fstp fstsw "
    "fnstsw fsub fsubp fsubr fsubrp ftst fucom fucomp fucompp fwait fxam fxch fxtract fyl2x "
    "fyl2xp1",
    // 3 "Register"
    "al cl dl bl ah ch dh bh ax cx dx bx eax ecx edx ebx es cs ss ds fs gs cr0 cr2 cr3 cr4 "
    "dr0 dr1 dr2 dr3 dr6 dr7 tr3 tr4 tr5 tr6 tr7 si di esi edi bp ebp sp esp",
    // 4 "Sub Directive"
    "text reloctbl round fill memo writememo getsegsize getsegoffset write blockcnt "
    "lastblocksize reloccnt fileexists getdir getdiskdir new setlength getlength gettype "
    "setitem getitem getname open close seek getpos getlen getmode geterror iseof read value "
    "string stringln block reladdress memaddress segoffset segsize getrelocitem getreloclen "
    "getprocessorvalue getregcode getregvalue parameter paramcount mainsource initdatasource "
    "enddatasource outputfile currentfile majorversion minorversion build release nobuild "
    "date time extractfiledir extractfileext extractfilename extractfilepath arraycount reset "
    "genstandard gendigit genspecial settable setbits setreg setreg1 setreg2 setreg3 "
    "cleartable clearreg clearreg1 clearreg2 clearreg3 setbracketcode setdigit setvalue set "
    "setpos getparam nextchar skipblank ignorechar getnumber getcalc getopr getstring "
    "getbasicstring getnum nametoequ isendline getchar getcharat tiny small medium large huge "
    "flat tiny32 small32 medium32 large32 huge32 flat32 mod eq ne lt le gt ge offset size "
    "byte word dword qword farptr tenbyte ptr @code @data @bss @sseg @fseg @gseg on off",
};

struct StyleLook {
    int style;
    const char* name;
    QColor colour; // invalid: the default
    bool bold;
};

// Every style the lexer gives has a name: the editor greys out only named styles while it is
// disabled, so an unnamed one would keep its white paper.
const StyleLook kStyles[] = {
    {TZeltoLexer::Default, "Default", {}, false},
    {TZeltoLexer::Comment, "Comment", QColor(0, 128, 0), false},
    {TZeltoLexer::Number, "Number", QColor(255, 0, 0), false},
    {TZeltoLexer::String, "String", QColor(0, 0, 255), false},
    {TZeltoLexer::Operator, "Operator", {}, false},
    {TZeltoLexer::Name, "Name", {}, false},
    {TZeltoLexer::Directive, "Directive", {}, true},
    {TZeltoLexer::CpuInstruction, "CPU Instruction", QColor(128, 128, 128), true},
    {TZeltoLexer::MathInstruction, "Math Instruction", QColor(128, 128, 128), false},
    {TZeltoLexer::Register, "Register", QColor(128, 0, 128), false},
    {TZeltoLexer::SubDirective, "Sub Directive", QColor(0, 128, 128), true},
    {TZeltoLexer::CommentBlock, "Comment Block", {}, false},
    {TZeltoLexer::Character, "Character", {}, false},
    {TZeltoLexer::StringNotTerminated, "String not Terminated", QColor(128, 0, 0), false},
    {TZeltoLexer::ExtendedInstruction, "Extended Instruction", {}, false},
    {TZeltoLexer::CommentDirective, "Comment Directive", {}, false},
};

const StyleLook* Look(int style) {
    for (const StyleLook& look : kStyles)
        if (look.style == style) return &look;
    return nullptr;
}

// 13 pixels, given in points: the editor takes the sizes of its styles in points.
QFont EditorFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(13.0 * 72.0 / (dpi > 0 ? dpi : 96.0));
    return font;
}

} // namespace

// ---- lexer ----

TZeltoLexer::TZeltoLexer(QObject* parent) : QsciLexer(parent) {}

const char* TZeltoLexer::language() const {
    return "ZELTO";
}

const char* TZeltoLexer::lexer() const {
    return "asm";
}

QString TZeltoLexer::description(int style) const {
    const StyleLook* look = Look(style);
    return look ? QString::fromLatin1(look->name) : QString();
}

QColor TZeltoLexer::defaultColor(int style) const {
    const StyleLook* look = Look(style);
    return look && look->colour.isValid() ? look->colour : QColor(Qt::black);
}

QFont TZeltoLexer::defaultFont(int style) const {
    QFont font = EditorFont();
    const StyleLook* look = Look(style);
    font.setBold(look && look->bold);
    return font;
}

QColor TZeltoLexer::defaultPaper(int) const {
    return QColor(Qt::white);
}

const char* TZeltoLexer::keywords(int set) const {
    // Sets are counted from 1.
    return set >= 1 && set <= 5 ? kKeywords[set - 1] : nullptr;
}

const char* TZeltoLexer::KeywordList(int k) {
    return k >= 0 && k < 5 ? kKeywords[k] : "";
}

const char* TZeltoLexer::wordCharacters() const {
    return ".?@_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
}

bool TZeltoLexer::caseSensitive() const {
    return false;
}

int TZeltoLexer::styleBitsNeeded() const {
    return 5;
}

void TZeltoLexer::refreshProperties() {
    for (const char* name : {"fold", "fold.compact", "fold.comment", "fold.preprocessor",
                             "fold.at.else", "fold.html", "fold.html.preprocessor"})
        emit propertyChanged(name, "1");
}

// ---- window ----

TfrmSource::TfrmSource(QWidget* parent)
    : TTextWindow(kSourceWindow, parent), editor_(new QsciScintilla), lexer_(nullptr) {
    setObjectName(QStringLiteral("frmSource"));
    editor_->setObjectName(QStringLiteral("Scintilla1"));
    SetUp();
    setWidget(editor_);
    resize(600, 400);
}

void TfrmSource::SetUp() {
    QsciScintilla& e = *editor_;
    // 8-bit: one byte, one character, whatever its value.
    e.setUtf8(false);
    e.SendScintilla(Sci::SCI_SETCODEPAGE, 0UL);
    e.setEolMode(QsciScintilla::EolWindows);
    e.setEolVisibility(false);
    e.setWhitespaceVisibility(QsciScintilla::WsInvisible);
    e.setFont(EditorFont());

    lexer_ = new TZeltoLexer(&e);
    e.setLexer(lexer_);

    e.setAutoIndent(true);
    e.setTabIndents(true);
    e.setBackspaceUnindents(true);
    e.setIndentationWidth(3);
    e.SendScintilla(Sci::SCI_SETMARGINLEFT, 0UL, 1L);
    e.SendScintilla(Sci::SCI_SETMARGINRIGHT, 0UL, 1L);

    e.setCaretForegroundColor(Qt::black);
    e.setCaretWidth(1);
    e.SendScintilla(Sci::SCI_SETCARETPERIOD, 500UL);
    e.setCaretLineVisible(false);
    e.setCaretLineBackgroundColor(Qt::yellow);
    e.setOverwriteMode(false);
    e.SendScintilla(Sci::SCI_SETENDATLASTLINE, 1UL);
    e.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e.setWrapMode(QsciScintilla::WrapNone);
    e.setEdgeColor(QColor(192, 192, 192));
    e.setBraceMatching(QsciScintilla::NoBraceMatch);

    const QPalette palette = QApplication::palette();
    e.setSelectionBackgroundColor(palette.color(QPalette::Highlight));
    e.setSelectionForegroundColor(palette.color(QPalette::HighlightedText));
    e.setMarkerForegroundColor(QColor(0, 0, 255));
    e.setMarkerBackgroundColor(QColor(0, 255, 255));

    // Margin 0 numbers the lines; the symbol margins take no room.
    e.setMarginType(0, QsciScintilla::NumberMargin);
    e.setMarginLineNumbers(0, true);
    FitNumberMargin(true);
    e.setFolding(QsciScintilla::PlainFoldStyle, 2);
    e.setFoldMarginColors(palette.color(QPalette::Button), palette.color(QPalette::Button));
    e.SendScintilla(Sci::SCI_SETFOLDFLAGS, (unsigned long)Sci::SC_FOLDFLAG_LINEAFTER_CONTRACTED);
    for (int margin : {1, 2}) {
        e.setMarginType(margin, QsciScintilla::SymbolMargin);
        e.setMarginWidth(margin, 0);
    }

    e.installEventFilter(this);
    e.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&e, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowPopup(editor_, pos); });
    connect(&e, &QsciScintilla::textChanged, this, &TTextWindow::changed);
    connect(&e, &QsciScintilla::SCN_UPDATEUI, this, &TTextWindow::changed);
    connect(&e, &QsciScintilla::linesChanged, this, [this] { FitNumberMargin(); });
    connect(&e, &QsciScintilla::SCN_ZOOM, this, [this] { FitNumberMargin(true); });
}

void TfrmSource::FitNumberMargin(bool force) {
    constexpr long kNumberMarginWidth = 32;
    // Scintilla leaves this much room right of the number.
    constexpr long kNumberPadding = 3;
    int digits = 1;
    for (long lines = editor_->SendScintilla(Sci::SCI_GETLINECOUNT); lines >= 10; lines /= 10)
        ++digits;
    if (digits == numberDigits_ && !force) return;
    numberDigits_ = digits;
    const std::string widest(std::size_t(digits), '9');
    const long text =
        editor_->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, widest.c_str());
    editor_->SendScintilla(Sci::SCI_SETMARGINWIDTHN, 0UL,
                           std::max(kNumberMarginWidth, text + 2 * kNumberPadding));
}

bool TfrmSource::eventFilter(QObject* watched, QEvent* event) {
    // The editor takes every key it has a command for.
    if (watched == editor_ && event->type() == QEvent::ShortcutOverride &&
        IsEditCommandKey(*static_cast<QKeyEvent*>(event), editor_->hasSelectedText())) {
        event->ignore();
        return true;
    }
    return TTextWindow::eventFilter(watched, event);
}

std::string TfrmSource::SearchText() const {
    const long length = editor_->SendScintilla(Sci::SCI_GETLENGTH);
    if (length <= 0) return {};
    // The editor's own buffer, without a copy through QString.
    const auto* text =
        static_cast<const char*>(editor_->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return std::string(text, std::size_t(length));
}

std::string TfrmSource::FileBytes() const {
    return SearchText();
}

void TfrmSource::SetFileBytes(const std::string& bytes) {
    editor_->SendScintilla(Sci::SCI_CLEARALL);
    editor_->SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.data());
    editor_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    editor_->SendScintilla(Sci::SCI_GOTOPOS, 0UL);
    editor_->SendScintilla(Sci::SCI_SETSAVEPOINT);
}

bool TfrmSource::Modified() const {
    return editor_->SendScintilla(Sci::SCI_GETMODIFY) != 0;
}

void TfrmSource::MarkUnmodified() {
    editor_->SendScintilla(Sci::SCI_SETSAVEPOINT);
}

bool TfrmSource::InsertAtCaret(const std::string& text) {
    const std::size_t start = SelStart();
    ReplaceRange(start, SelLength(), text);
    Select(start + text.size(), 0);
    return true;
}

TDocState TfrmSource::DocState() const {
    TDocState state = TTextWindow::DocState();
    const QsciScintilla& e = *editor_;
    state.modified = Modified();
    state.selection = e.SendScintilla(Sci::SCI_GETSELECTIONEMPTY) == 0;
    state.canUndo = e.SendScintilla(Sci::SCI_CANUNDO) != 0;
    state.canRedo = e.SendScintilla(Sci::SCI_CANREDO) != 0;
    state.canPaste = e.SendScintilla(Sci::SCI_CANPASTE) != 0;
    const long pos = e.SendScintilla(Sci::SCI_GETCURRENTPOS);
    state.line = e.SendScintilla(Sci::SCI_LINEFROMPOSITION, (unsigned long)pos) + 1;
    state.column = e.SendScintilla(Sci::SCI_GETCOLUMN, (unsigned long)pos) + 1;
    return state;
}

void TfrmSource::Undo() {
    editor_->undo();
}

void TfrmSource::Redo() {
    editor_->redo();
}

void TfrmSource::Cut() {
    editor_->cut();
}

void TfrmSource::Copy() {
    editor_->copy();
}

void TfrmSource::Paste() {
    editor_->paste();
}

void TfrmSource::Clear() {
    editor_->SendScintilla(Sci::SCI_CLEAR);
}

void TfrmSource::SelectAll() {
    editor_->selectAll();
}

std::size_t TfrmSource::SelStart() const {
    return std::size_t(editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART));
}

std::size_t TfrmSource::SelLength() const {
    return std::size_t(editor_->SendScintilla(Sci::SCI_GETSELECTIONEND)) - SelStart();
}

void TfrmSource::Select(std::size_t start, std::size_t length) {
    const auto size = std::size_t(editor_->SendScintilla(Sci::SCI_GETLENGTH));
    start = std::min(start, size);
    const std::size_t end = std::min(start + length, size);
    editor_->SendScintilla(Sci::SCI_SETSEL, (unsigned long)start, long(end));
    editor_->SendScintilla(Sci::SCI_SCROLLCARET);
}

void TfrmSource::ReplaceRange(std::size_t start, std::size_t length, const std::string& text) {
    ReplaceRanges({start}, length, text);
}

void TfrmSource::ReplaceRanges(const std::vector<std::size_t>& starts, std::size_t length,
                               const std::string& text) {
    if (starts.empty()) return;
    editor_->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    // From the last to the first, so that earlier positions stay where they were found.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        editor_->SendScintilla(Sci::SCI_SETTARGETRANGE, (unsigned long)*it, long(*it + length));
        editor_->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(text.size()), text.data());
    }
    editor_->SendScintilla(Sci::SCI_ENDUNDOACTION);
}

void TfrmSource::Print(QPrinter& printer, const TEditorCfg& cfg) {
    auto* sciPrinter = dynamic_cast<QsciPrinter*>(&printer);
    if (!sciPrinter) return;
    const bool metric = QLocale::system().measurementSystem() == QLocale::MetricSystem;
    const TMarginsMm m = SourcePrintMargins(cfg, metric);
    sciPrinter->setPageMargins(QMarginsF(m.left, m.top, m.right, m.bottom),
                               QPageLayout::Millimeter);
    sciPrinter->setMagnification(0);
    sciPrinter->setWrapMode(QsciScintilla::WrapNone);
    editor_->SendScintilla(Sci::SCI_SETPRINTCOLOURMODE, 0UL); // normal colours
    sciPrinter->setDocName(windowTitle());
    sciPrinter->printRange(editor_);
}

int TfrmSource::StyleAt(std::size_t pos) const {
    // To the end of the line: a word cut at pos would be styled as a partial word.
    const long line = editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, (unsigned long)pos);
    const long end = editor_->SendScintilla(Sci::SCI_GETLINEENDPOSITION, (unsigned long)line);
    editor_->SendScintilla(Sci::SCI_COLOURISE, 0UL, end);
    return int(editor_->SendScintilla(Sci::SCI_GETSTYLEAT, (unsigned long)pos));
}

} // namespace ide
