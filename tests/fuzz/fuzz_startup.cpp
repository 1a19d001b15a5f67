// Any bytes as the settings file of a start: the start-up handler, the window placed on a screen,
// a timer tick, "OK" or "INFO-FELD ANZEIGEN", "... UND TSCHÜSS!", and a second start from what
// was saved. Only the designed messages; what was saved loads again as the same lines. Never
// undefined behaviour.
#include "Unit1.h"
#include "controls/Screens.h"
#include "runtime/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool designed(const QString &message, const QString &settingsFile)
{
    static const QRegularExpression notConvertible(
        QStringLiteral("^'.*' is not a valid integer value\\.$"),
        QRegularExpression::DotMatchesEverythingOption);
    return notConvertible.match(message).hasMatch()
        || message == QStringLiteral("Cannot open file %1.").arg(settingsFile)
        || message == QStringLiteral("Cannot create file %1.").arg(settingsFile);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    QTemporaryDir dir;
    const QString previousDir = QDir::currentPath();
    require(dir.isValid() && QDir::setCurrent(dir.path()));
    const QString settingsFile = dir.filePath(QStringLiteral("Quobel.ok"));
    {
        QFile file(settingsFile);
        require(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(bytes), qint64(size));
    }
    QStringList messages;
    const auto previousBox = Application::setErrorBox(
        [&messages](const QString &, const QString &message) { messages << message; });
    QStringList saved;
    bool savedWell = false;
    {
        TForm1 form;
        form.Timer1->setEnabled(false);
        form.ShowOnScreen();
        require(Screens::titleBarOnScreen(form.frameGeometry()));
        form.Timer1Timer(&form);
        // the parity of the size picks what the child clicks
        if (size % 2 == 0 && form.PanOK->isVisible())
            form.PanOK->Click();
        else if (form.PanInfo->isVisible())
            form.PanInfo->Click();
        const qsizetype before = messages.size();
        form.PanExit->Click();
        savedWell = messages.size() == before;
        require(savedWell != form.isVisible());
        saved = form.MemOK->Lines()->List();
    }
    for (const QString &message : std::as_const(messages))
        require(designed(message, settingsFile));
    if (savedWell) {
        messages.clear();
        TForm1 again;
        again.Timer1->setEnabled(false);
        require(again.MemOK->Lines()->List() == saved);
        for (const QString &message : std::as_const(messages))
            require(designed(message, settingsFile));
    }
    Application::setErrorBox(previousBox);
    QDir::setCurrent(previousDir);
    return 0;
}
