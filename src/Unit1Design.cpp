/*
 * Builds the window in code: CreateControls makes and places the controls through a few small
 * factory functions, then WireEvents ties their events to the handlers of TForm1. Creation order
 * is also stacking order, so the sequence of statements decides what the notice covers and what
 * lies above it. The start states set here, such as the marked plus panel, the disabled check
 * panel and the hidden remainder field, must agree with what the handlers later read and switch.
 */
#include "NoticeText.h"
#include "Unit1.h"
#include "Version.h"

#include <QIcon>

// The window as designed: sizes, fonts, fixed texts, start state, stacking, keyboard order and
// which handler each event calls.

namespace {

// Where the window stands until FormCreate moves it to the stored position, or to 1, 1 if there is
// no settings file. An empty position line in the file leaves the value from here in force.
constexpr int designLeft = 218;
constexpr int designTop = 159;
// Font heights are in pixels, like the coordinates below, so text and boxes keep their proportions
// whatever the font resolution of the screen.
constexpr int windowFontHeight = 21;
constexpr int taskFontHeight = 29;
constexpr int buttonBevel = 5;
constexpr int taskBevel = 1;

QFont windowFont()
{
    QFont font;
    // Comic Neue stands in where Comic Sans MS is not installed.
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    font.setBold(true);
    font.setPixelSize(windowFontHeight);
    return font;
}

// The window's icon, sharp on the title bar, the task bar and the window switcher at any scale.
QIcon programIcon()
{
    QIcon icon;
    // One icon holds all three sizes, and Qt picks the one that suits the size asked for.
    for (const int size : {32, 48, 128})
        icon.addFile(QStringLiteral(":/kwirlo/kwirlo-%1.png").arg(size), QSize(size, size));
    return icon;
}

// Sets the name a control is found by (tests, screen readers) where the control is made.
template<class Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1StringView(name));
    return control;
}

TLabel *makeLabel(QWidget *parent, const char *name, int left, int top, const QString &caption,
    int fontHeight = 0)
{
    auto *label = named(new TLabel(parent), name);
    // With 0, the default, no height is set and the label keeps the font it already has.
    if (fontHeight)
        label->setFontHeight(fontHeight);
    label->move(left, top);
    label->setCaption(caption);
    return label;
}

TPanel *makePanel(QWidget *parent, const char *name, const QRect &bounds, int bevelWidth,
    const QString &caption, TColor color)
{
    auto *panel = named(new TPanel(parent), name);
    panel->setGeometry(bounds);
    panel->setBevelWidth(bevelWidth);
    panel->setCaption(caption);
    panel->setColor(color);
    return panel;
}

// A bound field: its height follows its font.
TEdit *makeBoundField(QWidget *parent, const char *name, int left, int top)
{
    auto *edit = named(new TEdit(parent), name);
    // Two characters long, so PanNewClick, which replaces shorter bounds by 9, leaves the start
    // value alone.
    edit->setText(QStringLiteral("10"));
    edit->setGeometry(left, top, 73, edit->sizeHint().height());
    return edit;
}

TEdit *makeAnswerField(QWidget *parent, const char *name, int left)
{
    auto *edit = named(new TEdit(parent), name);
    edit->setFontHeight(taskFontHeight);
    // Top and height are those of the task panels, so task and answer stand in one row; only the
    // left edge differs between the two answer fields.
    edit->setGeometry(left, 120, 113, 49);
    edit->setColor(clCream);
    return edit;
}

} // namespace

void TForm1::CreateControls()
{
    setCaption(QStringLiteral("Kwirlo V%1").arg(QStringView(programVersion)));
    setColor(clSkyBlue);
    // Set before the first child is made: children inherit the window's font, and makeBoundField
    // takes the field's height from it at once.
    setFont(windowFont());
    setFontColor(clWindowText);
    setWindowIcon(programIcon());
    resize(DesignWidth, DesignHeight);
    setLeft(designLeft);
    setTop(designTop);

    // Labels lie on the window's surface, beneath every control created after them.
    Label1 = makeLabel(this, "Label1", 104, 192, QStringLiteral("(+ UND -) "));
    Label2 = makeLabel(this, "Label2", 304, 120, QStringLiteral("="), taskFontHeight);
    Label3 = makeLabel(this, "Label3", 448, 120, QStringLiteral("REST"), taskFontHeight);
    // Hidden together with Edit2 until PanNewClick draws a division, the only kind of task with a
    // remainder.
    Label3->setVisible(false);
    Label4 = named(new TLabel(this), "Label4");
    // A fixed box in place of one that follows the text, so that the heading can be centred across
    // the window.
    Label4->setAutoSize(false);
    Label4->setFontHeight(27);
    Label4->setFontColor(clBlue);
    Label4->setGeometry(16, 8, 633, 45);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setCaption(QStringLiteral("RECHNEN LERNEN DURCH AUSPROBIEREN"));
    Label5 = makeLabel(this, "Label5", 104, 240, QStringLiteral("(x UND :)"));
    Label6 = makeLabel(this, "Label6", 312, 200, QStringLiteral("<<-- HÖCHSTE ZAHLEN, DIE"));
    Label7 = makeLabel(this, "Label7", 352, 232, QStringLiteral("    VORKOMMEN SOLLEN"));
    Label8 = makeLabel(this, "Label8", 312, 72, QStringLiteral("<<-----  WELCHE AUFGABEN ?"));

    PanExit = makePanel(this, "PanExit", {424, 360, 241, 49}, buttonBevel,
        QStringLiteral("... UND TSCHÜSS!"), clPurple);
    PanExit->setFontColor(clWhite);
    PanNew = makePanel(
        this, "PanNew", {16, 360, 201, 49}, buttonBevel, QStringLiteral("NEUE AUFGABE"), clLime);
    PanTry = makePanel(
        this, "PanTry", {224, 360, 193, 49}, buttonBevel, QStringLiteral("RICHTIG ?"), clYellow);
    // No task is on show yet, and PanTryClick would find empty captions where it expects numbers.
    // PanNewClick enables the panel with the first task.
    PanTry->setEnabled(false);
    PanPlus
        = makePanel(this, "PanPlus", {16, 64, 41, 41}, buttonBevel, QStringLiteral("+"), clFuchsia);
    // Together with clFuchsia this is the state ButtonSet gives a chosen panel, so Rechenart
    // returns addition before any click. The other four start silver.
    PanPlus->setBevelOuter(bvLowered);
    PanMinus
        = makePanel(this, "PanMinus", {64, 64, 41, 41}, buttonBevel, QStringLiteral("-"), clSilver);
    PanMult
        = makePanel(this, "PanMult", {112, 64, 41, 41}, buttonBevel, QStringLiteral("x"), clSilver);
    PanDiv
        = makePanel(this, "PanDiv", {160, 64, 41, 41}, buttonBevel, QStringLiteral(":"), clSilver);
    PanAll = makePanel(
        this, "PanAll", {208, 64, 97, 41}, buttonBevel, QStringLiteral("+ - x :"), clSilver);
    EdiMax1AddSub = makeBoundField(this, "EdiMax1AddSub", 16, 184);
    PanZahl1 = makePanel(this, "PanZahl1", {16, 120, 97, 49}, taskBevel, QString(), clAqua);
    PanRechArt = makePanel(this, "PanRechArt", {128, 120, 49, 49}, taskBevel, QString(), clAqua);
    PanZahl2 = makePanel(this, "PanZahl2", {192, 120, 105, 49}, taskBevel, QString(), clAqua);
    for (TPanel *task : {PanZahl1, PanRechArt, PanZahl2})
        task->setFontHeight(taskFontHeight);
    Edit1 = makeAnswerField(this, "Edit1", 328);
    Edit2 = makeAnswerField(this, "Edit2", 536);
    Edit2->setVisible(false);
    PanOut = makePanel(this, "PanOut", {16, 280, 649, 73}, buttonBevel, QString(), clMedGray);
    PanOut->setBevelInner(bvLowered);
    PanOut->setFontHeight(35);

    // Made after the controls of the exercise, so it lies over them. PanOK follows it and sits
    // within its area, at 552, 384, where it stays visible and can be clicked.
    MemInfo = named(new TMemo(this), "MemInfo");
    MemInfo->setGeometry(8, 8, 665, 441);
    MemInfo->setColor(clYellow);
    MemInfo->setReadOnly(true);
    MemInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const QString &line : NoticeText())
        MemInfo->Lines()->Add(line);

    PanOK
        = makePanel(this, "PanOK", {552, 384, 89, 41}, buttonBevel, QStringLiteral("OK"), clMaroon);
    PanOK->setFontColor(clYellow);
    PanInfo = makePanel(this, "PanInfo", {16, 416, 649, 33}, buttonBevel,
        QStringLiteral("INFO-FELD ANZEIGEN"), clBlack);
    PanInfo->setFontColor(clSilver);
    // The notice is open at the start. PanInfo and PanOK take turns: PanInfoClick shows PanOK and
    // hides PanInfo, and MemInfoWeg does the reverse.
    PanInfo->setVisible(false);
    // Never shown: it serves as the store for the lines of the settings file. Without focus, it
    // cannot be reached by keyboard either.
    MemOK = named(new TMemo(this), "MemOK");
    MemOK->setGeometry(408, 296, 249, 57);
    MemOK->setFocusPolicy(Qt::NoFocus);
    MemOK->setVisible(false);
    // These three come after MemInfo and so lie above it, which is why PanInfoClick and MemInfoWeg
    // hide and show them. Any further control made down here in the notice's area needs the same
    // two lines.
    EdiMax1MulDiv = makeBoundField(this, "EdiMax1MulDiv", 16, 232);
    EdiMax2AddSub = makeBoundField(this, "EdiMax2AddSub", 224, 184);
    EdiMax2MulDiv = makeBoundField(this, "EdiMax2MulDiv", 224, 232);

    Timer1 = named(new TTimer(this), "Timer1");
    // One tick a second, so in a normal window state the position in MemOK is about a second old
    // at most. The constructor starts the timer.
    Timer1->setInterval(1000);

    // Screen readers: the selectors are a choice of one, named in words.
    for (int code = 0; code < Kind::Count; ++code) {
        // The loop index serves both as panel index and as Kind code, so code 3 gives PanDiv the
        // name "geteilt durch".
        TPanel *selector = SelectorPanels()[std::size_t(code)];
        selector->setAccessibleRole(QAccessible::RadioButton);
        selector->setAccessibleName(Kind::Spoken(code));
    }

    // Names for screen readers where no caption says what a control holds.
    const std::pair<QWidget *, const char *> accessibleNames[] {
        {Edit1, "Ergebnis"},
        {Edit2, "Rest"},
        {EdiMax1AddSub, "Höchste erste Zahl für plus und minus"},
        {EdiMax2AddSub, "Höchste zweite Zahl für plus und minus"},
        {EdiMax1MulDiv, "Höchste erste Zahl für mal und geteilt"},
        {EdiMax2MulDiv, "Höchste zweite Zahl für mal und geteilt"},
        {MemInfo, "Hinweis"},
    };
    for (const auto &[widget, name] : accessibleNames)
        widget->setAccessibleName(QString::fromUtf8(name));

    // Tab walks the fields; panels take no focus.
    const std::array<QWidget *, 7> tabOrder {
        Edit1, Edit2, EdiMax1AddSub, EdiMax2AddSub, EdiMax1MulDiv, EdiMax2MulDiv, MemInfo};
    // Links each widget to the one before it, so seven widgets take six calls and the loop starts
    // at 1.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm1::WireEvents()
{
    // Handler wraps a method in a lambda that holds this, so the callbacks must not be called once
    // the form is gone.
    setOnCreate(Handler(&TForm1::FormCreate));
    setOnCloseQuery(Handler(&TForm1::FormCloseQuery));
    setOnSessionEnd(Handler(&TForm1::FormSessionEnd));
    PanExit->setOnClick(Handler(&TForm1::PanExitClick));
    PanNew->setOnClick(Handler(&TForm1::PanNewClick));
    PanTry->setOnClick(Handler(&TForm1::PanTryClick));
    PanPlus->setOnClick(Handler(&TForm1::PanPlusClick));
    PanMinus->setOnClick(Handler(&TForm1::PanMinusClick));
    PanMult->setOnClick(Handler(&TForm1::PanMultClick));
    PanDiv->setOnClick(Handler(&TForm1::PanDivClick));
    PanAll->setOnClick(Handler(&TForm1::PanAllClick));
    // Each key handler ignores its sender and measures the field it is named after. A handler
    // wired to another field would apply the limit to the wrong text.
    EdiMax1AddSub->setOnKeyPress(Handler(&TForm1::EdiMax1AddSubKeyPress));
    EdiMax2AddSub->setOnKeyPress(Handler(&TForm1::EdiMax2AddSubKeyPress));
    EdiMax1MulDiv->setOnKeyPress(Handler(&TForm1::EdiMax1MulDivKeyPress));
    EdiMax2MulDiv->setOnKeyPress(Handler(&TForm1::EdiMax2MulDivKeyPress));
    Edit1->setOnKeyPress(Handler(&TForm1::Edit1KeyPress));
    Edit2->setOnKeyPress(Handler(&TForm1::Edit2KeyPress));
    PanOK->setOnClick(Handler(&TForm1::PanOKClick));
    PanInfo->setOnClick(Handler(&TForm1::PanInfoClick));
    Timer1->setOnTimer(Handler(&TForm1::Timer1Timer));
}
