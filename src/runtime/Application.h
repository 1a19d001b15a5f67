#pragma once

#include <QString>
#include <functional>

// The application as a whole: the one dispatch point of every event handler, its error box, its
// title, its German Qt texts and the fonts it carries.
namespace Application {

using ErrorBox = std::function<void(const QString &title, const QString &message)>;

// Runs one event handler; a failure abandons it and is reported, so nothing crosses the event loop.
// Returns whether the handler ran to its end.
bool dispatch(const std::function<void()> &handler) noexcept;

// Shows a failure's message, with a full stop appended when it ends after "." in the code order.
void ShowException(const QString &message);

// What the error box shows of a message: one longer than 1,000 characters (a pasted or corrupt
// text quoted whole) is cut in the middle, so its start and its end with the full stop stay.
QString ShownMessage(const QString &message);

QString Title();

// Where the program was asked to start in the user's own settings folder ("--user-folder", as the
// shortcut of an install for every user of a PC asks), makes that folder where it is missing and
// makes it the working folder; elsewhere, or where it cannot be made, leaves the working folder.
void EnterUserFolderWhereAsked(const QStringList &arguments);

// Loads Qt's own German texts (context menus, dialog buttons), whatever the user's locale.
void InstallGermanTranslations();

// Makes the fonts the program carries (Windows: the window's font where the system lacks it)
// known to Qt; where it carries none (Linux, whose package depends on the font), does nothing.
void InstallCarriedFonts();

// While one lives, failures are shown without waiting for the user to close the box: the user's
// session ends, and the system takes no input meanwhile.
class ReportingWithoutWaiting
{
public:
    ReportingWithoutWaiting();
    ~ReportingWithoutWaiting();
    ReportingWithoutWaiting(const ReportingWithoutWaiting &) = delete;
    ReportingWithoutWaiting &operator=(const ReportingWithoutWaiting &) = delete;

private:
    bool previous_;
};
// Whether failures are shown so now.
bool ReportsWithoutWaiting();

// Replaces the error box (tests record instead of blocking). Returns the previous one.
ErrorBox setErrorBox(ErrorBox box);

} // namespace Application
