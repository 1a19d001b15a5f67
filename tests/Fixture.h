#pragma once

#include "Unit1.h"
#include "accessibility/Accessibility.h"
#include "controls/TStrings.h"
#include "runtime/Application.h"
#include "runtime/Random.h"
#include "runtime/RetryingSave.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator64>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// QTEST_MAIN for a widget test, with the program's start-up: the accessible interfaces installed.
#define KWIRLO_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        Application::InstallCarriedFonts();                                                        \
        Accessibility::Install();                                                                  \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The window's outer size and title as designed.
constexpr QSize designedSize(TForm1::DesignWidth, TForm1::DesignHeight);
const QString designedTitle = QStringLiteral(KWIRLO_DESIGNED_TITLE);

// Records what the error box would show, so no test can block on a modal box.
struct ErrorRecorder
{
    ErrorRecorder()
        : previous(Application::setErrorBox([this](const QString &title, const QString &message) {
            titles << title;
            messages << message;
            shownWithoutWaiting << Application::ReportsWithoutWaiting();
        }))
    { }
    ~ErrorRecorder() { Application::setErrorBox(previous); }

    QStringList titles;
    QStringList messages;
    // for each message, whether the box would have been shown without waiting for a click
    QList<bool> shownWithoutWaiting;
    Application::ErrorBox previous;
};

// The bytes of a settings file whose notice was acknowledged, with the window at its first place.
inline const QByteArray acknowledgedSettings = QByteArrayLiteral("GELESEN OK\r\n1\r\n1\r\n");

// A fresh working directory for the duration of a test, named as a family's folders are (blanks
// and umlauts): empty, or holding a settings file with the given bytes.
struct WorkDir
{
    explicit WorkDir(const std::optional<QByteArray> &settingsBytes = std::nullopt)
        : folder(dir.filePath(QStringLiteral("Jürgen Müller/Übungen")))
        , previous(QDir::currentPath())
    {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
        if (settingsBytes)
            setSettings(*settingsBytes);
    }
    ~WorkDir() { QDir::setCurrent(previous); }
    QString path(const QString &name) const { return QDir(folder).filePath(name); }
    QString settingsPath() const { return path(QStringLiteral("Quobel.ok")); }
    // as the error box names it: as the system writes paths, with backslashes on Windows
    QString shownSettingsPath() const { return QDir::toNativeSeparators(settingsPath()); }
    void setSettings(const QByteArray &bytes) const
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // The settings file's bytes; none when there is no file.
    QByteArray settings() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString folder;
    QString previous;
};

// Hands draw() a script of values and records what it was asked for.
struct ScriptedRandom : RandomSource
{
    explicit ScriptedRandom(QList<qint64> script = {})
        : values(std::move(script))
        , previous(setRandomSource(this))
    { }
    ~ScriptedRandom() override { setRandomSource(previous); }
    qint64 next(qint64 n) override
    {
        asked << n;
        return values.isEmpty() ? 0 : values.takeFirst();
    }

    QList<qint64> values;
    QList<qint64> asked;
    RandomSource *previous;
};

// Makes a fault strike during saves for as long as it lives, so a failing test never leaves it
// behind for the next one.
struct SaveFault
{
    explicit SaveFault(RetryingSave::Fault fault) { RetryingSave::setFault(std::move(fault)); }
    ~SaveFault() { RetryingSave::setFault(nullptr); }
};

// Hands draw() a seeded sequence of its own, which the program's seeding cannot change.
struct SeededRandom : RandomSource
{
    explicit SeededRandom(quint64 seed)
        : generator(seed)
        , previous(setRandomSource(this))
    { }
    ~SeededRandom() override { setRandomSource(previous); }
    qint64 next(qint64 n) override { return n <= 0 ? 0 : qint64(generator.bounded(quint64(n))); }

    QRandomGenerator64 generator;
    RandomSource *previous;
};

// Sets the time of day that start-up seeds the generator from.
struct FixedTimeOfDay
{
    explicit FixedTimeOfDay(quint64 msecs)
        : previous(setTimeOfDay([msecs] { return msecs; }))
    { }
    ~FixedTimeOfDay() { setTimeOfDay(previous); }
    TimeOfDay previous;
};

// The real window in a fresh working directory, optionally with a settings file already there,
// its timer stopped so that tests drive Timer1Timer themselves.
struct Window
{
    explicit Window(const std::optional<QByteArray> &settings = std::nullopt)
        : dir(settings)
    {
        form.Timer1->setEnabled(false);
    }

    WorkDir dir;
    ErrorRecorder errors;
    TForm1 form;
};

// Whether the notice shows, with OK in place of INFO and only the first bound field beside it.
inline void verifyNoticeShown(TForm1 &form, bool shown)
{
    QCOMPARE(form.MemInfo->Visible(), shown);
    QCOMPARE(form.PanOK->Visible(), shown);
    QCOMPARE(form.PanInfo->Visible(), !shown);
    QCOMPARE(form.EdiMax2AddSub->Visible(), !shown);
    QCOMPARE(form.EdiMax1MulDiv->Visible(), !shown);
    QCOMPARE(form.EdiMax2MulDiv->Visible(), !shown);
    QVERIFY(form.EdiMax1AddSub->Visible());
}

// The error box's words for a settings file that cannot be read.
inline QStringList cannotOpen(const WorkDir &dir)
{
    return {QStringLiteral("Cannot open file %1.").arg(dir.shownSettingsPath())};
}

inline void click(TPanel *panel)
{
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() / 2, panel->height() / 2));
}

inline void dismissNotice(TForm1 &form)
{
    click(form.PanOK);
}

// Puts a task on display as if it had been posed, and the answers as if they had been typed.
inline void showTask(TForm1 &form, const QString &a, const QString &sign, const QString &b,
    const QString &e1, const QString &e2 = QString())
{
    form.PanZahl1->setCaption(a);
    form.PanRechArt->setCaption(sign);
    form.PanZahl2->setCaption(b);
    form.PanTry->setEnabled(true);
    form.Edit1->setText(e1);
    form.Edit2->setText(e2);
}
