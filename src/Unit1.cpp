/*
 * Runs the arithmetic exercise: a selector click marks the kind of task, PanNewClick draws two
 * numbers within the bounds, and PanTryClick works the result out again from the task panels and
 * compares it with the typed answer. Captions and colours are the data here: Rechenart reads the
 * chosen kind from a panel's colour, and the sign's caption tells PanTryClick how to calculate.
 * MemOK holds the lines of the settings file, which the timer keeps current and PanOKClick and
 * PanExitClick save. A save may outlast the call that starts it, so closing passes through
 * FormCloseQuery.
 */
#include "Unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

// What each tick of the timer recorded, for a test to wait on; off unless QT_LOGGING_RULES
// switches it on ("kwirlo.record.debug=true").
Q_LOGGING_CATEGORY(lcRecord, "kwirlo.record", QtWarningMsg)

const QString settingsFile = QStringLiteral("Quobel.ok");
const QString acknowledgementMark = QStringLiteral("GELESEN OK");
// Line numbers in MemOK and so in the settings file; PanOKClick must add its lines in this same
// order.
constexpr int topLine = 1;
constexpr int leftLine = 2;

// The kinds a task can be of, Kind::Addition to Kind::Division; Kind::Mixed draws one of them.
constexpr int taskKinds = Kind::Division + 1;
// Indexed by Rechenart code.
const std::array<QString, taskKinds> signs {
    QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("x"), QStringLiteral(":")};

// Digits and backspace pass while the field holds fewer than limit characters; backspace always.
void FilterDigitKey(const TEdit *field, int limit, QChar &Key)
{
    constexpr QChar backspace(8);
    if (Key != backspace && (Key < u'0' || Key > u'9'))
        Key = QChar(0);
    // The length counts before the key is added: with a limit of 4, "999" still takes a digit and
    // "9999" takes none.
    if (field->Text().length() >= limit && Key != backspace)
        Key = QChar(0);
}

qint64 distance(qint64 a, qint64 b)
{
    return a > b ? a - b : b - a;
}

} // namespace

QString Kind::Spoken(int code)
{
    static const std::array<QString, Count> words {QStringLiteral("plus"), QStringLiteral("minus"),
        QStringLiteral("mal"), QStringLiteral("geteilt durch"), QStringLiteral("alle gemischt")};
    return words.at(std::size_t(code));
}

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
{
    // The order matters: WireEvents uses the pointers that CreateControls fills, and DoCreate
    // comes last because the create handler must be set by then.
    CreateControls();
    WireEvents();
    Timer1->setEnabled(true);
    DoCreate();
}

QString TForm1::SettingsFileName() const
{
    return SettingsDir + settingsFile;
}

void TForm1::FormCreate(TObject *Sender)
{
    // a drive's root (E:/) or / ends in its separator already
    SettingsDir = QDir::currentPath();
    if (!SettingsDir.endsWith(u'/'))
        SettingsDir += u'/';
    // The notice is shown first and taken away again below only if the file carries the mark, so a
    // missing file leaves it standing.
    PanInfoClick(Sender);
    const QString fileName = SettingsFileName();
    if (QFileInfo::exists(fileName)) {
        TStrings *lines = MemOK->Lines();
        lines->LoadFromFile(fileName);
        // Only the start of the line is compared, so text after the mark does no harm.
        if (lines->Strings(0).left(acknowledgementMark.size()) == acknowledgementMark)
            MemInfoWeg();
        if (!lines->Strings(topLine).isEmpty())
            setTop(StrToInt(lines->Strings(topLine)));
        if (!lines->Strings(leftLine).isEmpty())
            setLeft(StrToInt(lines->Strings(leftLine)));
    } else {
        setTop(1);
        setLeft(1);
    }
    Randomize();
}

void TForm1::PanExitClick(TObject *)
{
    // closed once saved, which may take a moment where the file is held
    MemOK->Lines()->SaveToFile(SettingsFileName(), [this] { Close(); });
    ShowSaving();
}

void TForm1::FormCloseQuery(TObject *, bool &CanClose)
{
    // a save waiting for a held file ends first, saved or reported, and the window then closes
    TStrings *lines = MemOK->Lines();
    if (!lines->Saving())
        return;
    // Refuses this attempt to close; the Close called after the save asks again, finds no save
    // under way and goes through.
    CanClose = false;
    lines->AfterSaving([this] { Close(); });
}

void TForm1::FormSessionEnd(TObject *)
{
    // the session does not wait: a save waiting for a held file has its last try now
    MemOK->Lines()->SaveLastNow();
}

void TForm1::ShowSaving()
{
    TStrings *lines = MemOK->Lines();
    if (!lines->Saving())
        return;
    setCursor(Qt::WaitCursor);
    setSessionEndReason(QStringLiteral("Kwirlo speichert noch."));
    lines->AfterSaving([this] {
        unsetCursor();
        setSessionEndReason(QString());
    });
}

void TForm1::EdiMax1AddSubKeyPress(TObject *, QChar &Key)
{
    FilterDigitKey(EdiMax1AddSub, 4, Key);
}

void TForm1::EdiMax1MulDivKeyPress(TObject *, QChar &Key)
{
    FilterDigitKey(EdiMax1MulDiv, 4, Key);
}

void TForm1::EdiMax2AddSubKeyPress(TObject *, QChar &Key)
{
    FilterDigitKey(EdiMax2AddSub, 4, Key);
}

void TForm1::EdiMax2MulDivKeyPress(TObject *, QChar &Key)
{
    // Three digits here and four in the first bound keep the largest product of typed bounds at
    // 9999 x 999 = 9989001, whose seven digits just fit the limit of Edit1. A remainder is below
    // the divisor, so at most 998, which fits the three digits of Edit2.
    FilterDigitKey(EdiMax2MulDiv, 3, Key);
}

void TForm1::Edit1KeyPress(TObject *, QChar &Key)
{
    FilterDigitKey(Edit1, 7, Key);
}

void TForm1::Edit2KeyPress(TObject *, QChar &Key)
{
    FilterDigitKey(Edit2, 3, Key);
}

void TForm1::PanPlusClick(TObject *)
{
    ButtonsClear();
    ButtonSet(Kind::Addition);
}

void TForm1::PanMinusClick(TObject *)
{
    ButtonsClear();
    ButtonSet(Kind::Subtraction);
}

void TForm1::PanMultClick(TObject *)
{
    ButtonsClear();
    ButtonSet(Kind::Multiplication);
}

void TForm1::PanDivClick(TObject *)
{
    ButtonsClear();
    ButtonSet(Kind::Division);
}

void TForm1::PanAllClick(TObject *)
{
    ButtonsClear();
    ButtonSet(Kind::Mixed);
}

std::array<TPanel *, Kind::Count> TForm1::SelectorPanels() const
{
    // The order must follow the Kind codes, because ButtonSet uses the code as an index and
    // Rechenart returns the index as the code.
    return {PanPlus, PanMinus, PanMult, PanDiv, PanAll};
}

void TForm1::ButtonsClear()
{
    for (TPanel *panel : SelectorPanels())
        panel->setColor(clSilver);
    for (TPanel *panel : SelectorPanels())
        panel->setBevelOuter(bvRaised);
}

void TForm1::ButtonSet(int code)
{
    // A code out of range marks nothing; after ButtonsClear, Rechenart then falls back to
    // addition.
    if (code < Kind::Addition || code > Kind::Mixed)
        return;
    TPanel *panel = SelectorPanels()[std::size_t(code)];
    panel->setColor(clFuchsia);
    panel->setBevelOuter(bvLowered);
}

void TForm1::PanNewClick(TObject *)
{
    PanOutClear();
    Edit1->setText(QString());
    Edit2->setText(QString());
    for (TEdit *bound : {EdiMax1AddSub, EdiMax1MulDiv, EdiMax2AddSub, EdiMax2MulDiv}) {
        // Replaces a bound of one character as well as an empty one: "5" becomes "9", while "10"
        // stays. An empty field thus never reaches StrToInt below.
        if (bound->Text().length() < 2)
            bound->setText(QStringLiteral("9"));
    }
    Label3->setVisible(false);
    Edit2->setVisible(false);
    int kind = Rechenart();
    if (kind == Kind::Mixed)
        kind = int(draw(taskKinds));
    if (kind == Kind::Division) {
        Label3->setVisible(true);
        Edit2->setVisible(true);
    }
    // 64 bits: a pasted bound may be as large as the 32-bit range allows.
    const bool addSub = kind == Kind::Addition || kind == Kind::Subtraction;
    const qint64 max1 = StrToInt((addSub ? EdiMax1AddSub : EdiMax1MulDiv)->Text());
    qint64 max2 = StrToInt((addSub ? EdiMax2AddSub : EdiMax2MulDiv)->Text());
    qint64 a = draw(max1 + 1);
    qint64 b = 0;
    switch (kind) {
    case Kind::Subtraction:
        // Keeps the difference from going below zero: with a = 3 and a bound of 10, b is drawn up
        // to 3 only.
        if (a < max2)
            max2 = a;
        b = draw(max2 + 1);
        break;
    case Kind::Division:
        // In about half of the tasks the dividend is moved up towards its bound, which makes large
        // ones more frequent. With max1 = 100 and a = 40, draw(60) adds 0 to 59, so a stays below
        // the bound.
        if (draw(2) == 1)
            a += draw(max1 - a);
        // Without a divisor from 1 to the bound, 1 is the only sound one.
        if (max2 < 1)
            b = 1;
        // Draws again as long as 0 comes up. The loop can end because max2 is at least 1 here; the
        // b = 1 set above skips it.
        while (b < 1)
            b = draw(max2 + 1);
        break;
    default:
        b = draw(max2 + 1);
    }
    // PanTryClick takes the kind of task from this caption and not from the selector, so choosing
    // another kind leaves the task on show unchanged.
    PanRechArt->setCaption(signs[std::size_t(kind)]);
    PanRechArt->setAccessibleName(Kind::Spoken(kind));
    PanZahl1->setCaption(IntToStr(a));
    PanZahl2->setCaption(IntToStr(b));
    PanTry->setEnabled(true);
    Announce(
        PanZahl1->Caption() + u' ' + PanRechArt->accessibleName() + u' ' + PanZahl2->Caption());
}

void TForm1::PanTryClick(TObject *)
{
    PanOutClear();
    const qint64 a = StrToInt(PanZahl1->Caption());
    const qint64 b = StrToInt(PanZahl2->Caption());
    const QString sign = PanRechArt->Caption();
    // The remainder is asked for only in a division; in other tasks Edit2 is hidden and its
    // emptiness does not count.
    if (Edit1->Text().isEmpty() || (Edit2->Text().isEmpty() && sign == signs[Kind::Division])) {
        PanOut->setCaption(QStringLiteral("Da fehlt noch eine Ansage!"));
        PanOut->setColor(clWhite);
        Announce(PanOut->Caption());
        return;
    }
    const qint64 e1 = StrToInt(Edit1->Text());
    // Stays -1 if no sign matches, and Meldung shows no verdict for a negative value.
    qint64 deviation = -1;
    if (sign == signs[Kind::Addition]) {
        deviation = distance(a + b, e1);
    } else if (sign == signs[Kind::Subtraction]) {
        deviation = distance(a - b, e1);
    } else if (sign == signs[Kind::Multiplication]) {
        deviation = distance(a * b, e1);
    } else if (sign == signs[Kind::Division]) {
        const qint64 e2 = StrToInt(Edit2->Text());
        if (b == 0)
            throw EDivByZero(QStringLiteral("Division by zero"));
        // The errors of quotient and remainder add up. For 17 : 5 the answer 3 remainder 1 is off
        // by 1 and counts as a near miss, while 2 remainder 1 is off by 2 and counts as wrong.
        deviation = distance(a / b, e1) + distance(a % b, e2);
    }
    Meldung(deviation);
    Announce(PanOut->Caption());
}

int TForm1::Rechenart()
{
    int code = 0;
    const auto panels = SelectorPanels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // The colour is the only record of the choice, so ButtonSet and the start state in
        // CreateControls must use this same one. With no panel marked the result is 0, addition.
        if (panels[i]->Color() == clFuchsia)
            code = int(i);
    }
    return code;
}

void TForm1::Meldung(qint64 deviation)
{
    if (deviation == 0) {
        PanOut->setCaption(QStringLiteral("RICHTIG !!!"));
        PanOut->setColor(clGreen);
    } else if (deviation == 1) {
        PanOut->setCaption(QStringLiteral("EIN BISSCHEN DANEBEN !"));
        PanOut->setColor(clYellow);
    } else if (deviation > 1) {
        PanOut->setCaption(QStringLiteral("LEIDER FALSCH !"));
        PanOut->setColor(clRed);
    }
}

void TForm1::PanOutClear()
{
    PanOut->setColor(clMedGray);
    PanOut->setCaption(QString());
}

void TForm1::PanOKClick(TObject *)
{
    MemInfoWeg();
    TStrings *lines = MemOK->Lines();
    lines->Clear();
    lines->Add(acknowledgementMark);
    // Placeholder positions that keep the line order; the next tick in a normal window state
    // replaces them with the real top and left.
    lines->Add(QStringLiteral("1"));
    lines->Add(QStringLiteral("1"));
    lines->SaveToFile(SettingsFileName());
    ShowSaving();
}

void TForm1::PanInfoClick(TObject *)
{
    MemInfo->setVisible(true);
    PanOK->setVisible(true);
    PanInfo->setVisible(false);
    // These three fields are created after the notice and would stand on top of it. EdiMax1AddSub
    // is created before it and is simply covered.
    EdiMax2AddSub->setVisible(false);
    EdiMax1MulDiv->setVisible(false);
    EdiMax2MulDiv->setVisible(false);
}

void TForm1::MemInfoWeg()
{
    MemInfo->setVisible(false);
    PanOK->setVisible(false);
    PanInfo->setVisible(true);
    EdiMax2AddSub->setVisible(true);
    EdiMax1MulDiv->setVisible(true);
    EdiMax2MulDiv->setVisible(true);
}

void TForm1::Timer1Timer(TObject *)
{
    // A maximised or minimised window is left as the user made it.
    if (!isNormalState()) {
        qCDebug(lcRecord, "tick: kept as the user made it");
        // Leaving here also keeps the last normal position in MemOK, so the next start does not
        // take over the place of a maximised window.
        return;
    }
    SetSize(DesignWidth, DesignHeight);
    const int top = Top();
    const int left = Left();
    MemOK->Lines()->setStrings(topLine, IntToStr(top));
    MemOK->Lines()->setStrings(leftLine, IntToStr(left));
    qCDebug(lcRecord, "tick: Top %d Left %d", top, left);
}
