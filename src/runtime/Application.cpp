/*
 * Runs event handlers and turns what they throw into an error box, and prepares the working
 * folder, Qt's texts and fonts at startup. dispatch catches a failure and passes its text to
 * ShowException, which calls the current error box; the default one shortens the text with
 * ShownMessage. Two function-local statics hold the shared state: the box in use and whether
 * showing it goes without waiting.
 */
#include "Application.h"

#include "Exceptions.h"
#include "UserFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <memory>

namespace Application {
namespace {

constexpr qsizetype longestShownMessage = 1000;

bool &reportingWithoutWaiting()
{
    static bool withoutWaiting = false;
    return withoutWaiting;
}

void showMessageBox(const QString &title, const QString &message)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Critical, title, ShownMessage(message), QMessageBox::Ok);
    // the message quotes pasted or stored text, which must never be taken for markup
    box->setTextFormat(Qt::PlainText);
    if (!reportingWithoutWaiting()) {
        box->exec();
        return;
    }
    // show() returns at once, so the box must outlive this call: the unique_ptr gives it up and it
    // deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box.release()->show();
}

ErrorBox &errorBox()
{
    static ErrorBox box = showMessageBox;
    return box;
}

} // namespace

QString ShownMessage(const QString &message)
{
    if (message.size() <= longestShownMessage)
        return message;
    const QChar ellipsis(0x2026);
    // For 1,500 characters head is 499 and tail 500, which with the ellipsis make 1,000; keeping
    // surrogate pairs whole can shorten either by one.
    qsizetype head = (longestShownMessage - 1) / 2;
    qsizetype tail = longestShownMessage - 1 - head;
    // never split a character that takes two UTF-16 units
    if (message.at(head - 1).isHighSurrogate())
        --head;
    if (message.at(message.size() - tail).isLowSurrogate())
        --tail;
    return message.left(head) + ellipsis + message.right(tail);
}

QString Title()
{
    return QCoreApplication::applicationName();
}

void EnterUserFolderWhereAsked(const QStringList &arguments)
{
    if (!arguments.contains(QStringLiteral("--user-folder")))
        return;
    const QString folder = userSettingsFolder();
    if (QDir().mkpath(folder))
        QDir::setCurrent(folder);
}

void ShowException(const QString &message)
{
    QString text = message;
    // Compares character codes: a final letter or digit gets the full stop, while "." itself and
    // "!" (33, below 46) do not.
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    errorBox()(Title(), text);
}

bool dispatch(const std::function<void()> &handler) noexcept
{
    try {
        // Exception must be caught before its base std::exception, so that its QString is shown as
        // it is instead of what()'s UTF-8 bytes being read in the local encoding.
        try {
            handler();
            return true;
        } catch (const Exception &e) {
            ShowException(e.Message());
        } catch (const std::exception &e) {
            ShowException(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ShowException(QStringLiteral("Unknown failure"));
        }
    } catch (...) {
        // The error box itself failed; the event loop must go on regardless.
    }
    return false;
}

void InstallGermanTranslations()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // The application owns the translator, which must stay alive while installed.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // the program's own copy where it carries one (Windows), else the system's
    for (const QString &folder : {QStringLiteral(":/kwirlo/translations"),
             QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(german, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    }
    delete translator;
}

void InstallCarriedFonts()
{
    QDirIterator fonts(QStringLiteral(":/kwirlo/fonts"), QDir::Files);
    while (fonts.hasNext())
        QFontDatabase::addApplicationFont(fonts.next());
}

// Keeps the former value, so the end of a nested guard leaves the outer one in force.
ReportingWithoutWaiting::ReportingWithoutWaiting()
    : previous_(std::exchange(reportingWithoutWaiting(), true))
{ }

ReportingWithoutWaiting::~ReportingWithoutWaiting()
{
    reportingWithoutWaiting() = previous_;
}

bool ReportsWithoutWaiting()
{
    return reportingWithoutWaiting();
}

ErrorBox setErrorBox(ErrorBox box)
{
    ErrorBox previous = std::move(errorBox());
    // Calling an empty std::function throws, so an empty box selects the default one.
    errorBox() = box ? std::move(box) : ErrorBox(showMessageBox);
    return previous;
}

} // namespace Application
