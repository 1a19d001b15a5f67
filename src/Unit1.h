#pragma once

#include "controls/Controls.h"

#include <array>

// The Rechenart codes: which kind of task the selector panels choose.
namespace Kind {
constexpr int Addition = 0;
constexpr int Subtraction = 1;
constexpr int Multiplication = 2;
constexpr int Division = 3;
constexpr int Mixed = 4;
// One selector panel per code.
constexpr int Count = 5;
// A kind in words, as a screen reader says it: the selector's name, and the sign's in a task.
QString Spoken(int code);
} // namespace Kind

// The program's one window: the arithmetic exercise with its selector, task row, bounds, verdict,
// notice and settings. All state lives in the controls; the handlers read and write them.
class TForm1 : public TForm
{
public:
    explicit TForm1(QWidget *parent = nullptr);

    // The outer size the window is designed for and held at.
    static constexpr int DesignWidth = 689;
    static constexpr int DesignHeight = 496;

    TPanel *PanExit = nullptr;
    TPanel *PanNew = nullptr;
    TPanel *PanTry = nullptr;
    TPanel *PanPlus = nullptr;
    TPanel *PanMinus = nullptr;
    TPanel *PanMult = nullptr;
    TPanel *PanDiv = nullptr;
    TPanel *PanAll = nullptr;
    TLabel *Label1 = nullptr;
    TEdit *EdiMax1AddSub = nullptr;
    TPanel *PanZahl1 = nullptr;
    TPanel *PanRechArt = nullptr;
    TPanel *PanZahl2 = nullptr;
    TLabel *Label2 = nullptr;
    TEdit *Edit1 = nullptr;
    TLabel *Label3 = nullptr;
    TEdit *Edit2 = nullptr;
    TPanel *PanOut = nullptr;
    TLabel *Label4 = nullptr;
    TMemo *MemInfo = nullptr;
    TPanel *PanOK = nullptr;
    TPanel *PanInfo = nullptr;
    TMemo *MemOK = nullptr;
    TTimer *Timer1 = nullptr;
    TLabel *Label5 = nullptr;
    TEdit *EdiMax1MulDiv = nullptr;
    TEdit *EdiMax2AddSub = nullptr;
    TEdit *EdiMax2MulDiv = nullptr;
    TLabel *Label6 = nullptr;
    TLabel *Label7 = nullptr;
    TLabel *Label8 = nullptr;

    void FormCreate(TObject *Sender);
    void PanExitClick(TObject *Sender);
    void EdiMax1AddSubKeyPress(TObject *Sender, QChar &Key);
    void EdiMax1MulDivKeyPress(TObject *Sender, QChar &Key);
    void EdiMax2AddSubKeyPress(TObject *Sender, QChar &Key);
    void EdiMax2MulDivKeyPress(TObject *Sender, QChar &Key);
    void Edit1KeyPress(TObject *Sender, QChar &Key);
    void Edit2KeyPress(TObject *Sender, QChar &Key);
    void PanPlusClick(TObject *Sender);
    void PanMinusClick(TObject *Sender);
    void PanMultClick(TObject *Sender);
    void PanDivClick(TObject *Sender);
    void PanAllClick(TObject *Sender);
    void ButtonsClear();
    void ButtonSet(int code);
    void PanNewClick(TObject *Sender);
    void PanTryClick(TObject *Sender);
    int Rechenart();
    void Meldung(qint64 deviation);
    void PanOutClear();
    void PanOKClick(TObject *Sender);
    void PanInfoClick(TObject *Sender);
    void MemInfoWeg();
    void Timer1Timer(TObject *Sender);
    void FormCloseQuery(TObject *Sender, bool &CanClose);
    void FormSessionEnd(TObject *Sender);

    // The settings file, in the working directory FormCreate found.
    QString SettingsFileName() const;
    // The selector panels indexed by their Rechenart code.
    std::array<TPanel *, Kind::Count> SelectorPanels() const;

private:
    void CreateControls();
    void WireEvents();
    // Where the settings file lives: the working directory when FormCreate ran, with a separator.
    QString SettingsDir;
    // Shows the wait cursor while a save waits for a file another program holds.
    void ShowSaving();

    template<class... Args>
    auto Handler(void (TForm1::*method)(TObject *, Args...))
    {
        return [this, method](TObject *sender, Args... args) { (this->*method)(sender, args...); };
    }
};
