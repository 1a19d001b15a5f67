#pragma once

#include "windowsystem/NativeWindow.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

// A top-level window on Windows: the frame is Windows' own, known from the window's style as soon
// as the native window exists; the window's place and size are its outer rectangle as Windows
// reports it (GetWindowRect, the invisible resize borders of Windows 10 and 11 included), and its
// moves are learnt from its messages.
class WindowsWindow final : public NativeWindow, public QAbstractNativeEventFilter
{
public:
    explicit WindowsWindow(QWidget *window);
    ~WindowsWindow() override;
    WindowsWindow(const WindowsWindow &) = delete;
    WindowsWindow &operator=(const WindowsWindow &) = delete;

    // The frame the window's style gives it, for which its native window is made: nothing is
    // asked for, the frame is at hand.
    QMargins frameBeforeShowing() override;
    void follow(std::function<void(Change)> onChange) override;
    Framing frameState() override;
    QMargins frameNow() override;
    // Windows' frame is its own word, followed as it changes.
    std::optional<QMargins> frameChangedSinceAsked() override;
    std::optional<QPoint> clientCorner() override;
    // The outer rectangle's corner, the invisible resize borders included: Qt places the frame it
    // counts, which leaves them out, so the window puts this corner where it was asked.
    std::optional<QPoint> outerCorner() override;
    // Shown by Windows beside the program as the session ends, while the program lets it wait.
    void setSessionEndReason(const QString &reason) override;
    bool maximised() override;
    // The outer rectangle is set whole, as Windows places and sizes a window: from its corner,
    // with its frame.
    bool setClientSizeAndCorner(std::optional<int> clientWidth, std::optional<int> clientHeight,
        std::optional<QPoint> outerCorner) override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<QWidget> window_;
    std::function<void(Change)> onChange_;
    std::optional<QMargins> fitted_;
};
