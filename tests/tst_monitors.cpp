#include "Fixture.h"
#include "Monitors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

using namespace Placement;
using namespace Monitors;

class QOffscreenPlatformNativeInterface;

namespace {

// Qt's offscreen platform gets these monitors, the primary one first; those it had are unplugged.
// Its windows get no frame unless framed: the frame it makes up, 2 device pixels wide, is no whole
// number of logical pixels at 150 %, and Qt's own frame geometry, which it reports, would round it.
void plugIn(const MonitorLayout &monitors, bool framed = false)
{
    // new names, so that each monitor is a new one
    static int generation = 0;
    ++generation;
    QJsonArray screens;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const QRect &device = monitors[i].device;
        screens.append(QJsonObject {
            {"name", QStringLiteral("monitor %1.%2").arg(generation).arg(i)}, {"x", device.x()},
            {"y", device.y()}, {"width", device.width()}, {"height", device.height()},
            {"logicalDpi", qRound(96 * monitors[i].scale)}, {"logicalBaseDpi", 96}});
    }
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject &, QOffscreenPlatformNativeInterface *);
    const auto setConfiguration = reinterpret_cast<SetConfiguration>(
        native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY(setConfiguration);
    setConfiguration(QJsonObject {{"screens", screens}, {"windowFrameMargins", framed}},
        reinterpret_cast<QOffscreenPlatformNativeInterface *>(native));
    QCOMPARE(QGuiApplication::screens().size(), monitors.size());
}

QByteArray settingsAt(QPoint place)
{
    return QStringLiteral("GELESEN OK\r\n%1\r\n%2\r\n").arg(place.y()).arg(place.x()).toLatin1();
}

} // namespace

// The real window on monitors of different scales, placed through Qt's own high-DPI mapping:
// Top and Left are one place on any monitor, the window comes back there and on that monitor at
// its scale, start after start, and a place on no monitor is centred on the primary one.
class TestMonitors : public QObject
{
    Q_OBJECT

private slots:
    void comesBackWhereItWasLeft_data()
    {
        QTest::addColumn<MonitorLayout>("monitors");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("shown");
        QTest::addColumn<int>("on");
        QTest::newRow("equal scales, the second monitor")
            << MonitorLayout {at150, at150RightOf150} << QPoint(2120, 100) << QPoint(2120, 100)
            << 1;
        QTest::newRow("100 % and 150 % at its right, on the 100 %")
            << MonitorLayout {at100, at150RightOf100} << QPoint(100, 100) << QPoint(100, 100) << 0;
        QTest::newRow("100 % and 150 % at its right, on the 150 %")
            << MonitorLayout {at100, at150RightOf100} << QPoint(2001, 101) << QPoint(2001, 101)
            << 1;
        QTest::newRow("150 % and 100 % at its right, on the 100 %")
            << MonitorLayout {at150, at100RightOf150} << QPoint(2054, 61) << QPoint(2054, 61) << 1;
        QTest::newRow("100 % and 150 % at its left, negative")
            << MonitorLayout {at100, at150LeftOf100} << QPoint(-2001, 45) << QPoint(-2001, 45) << 1;
        QTest::newRow("150 % and 100 % above it, negative")
            << MonitorLayout {at150, at100Above150} << QPoint(101, -601) << QPoint(101, -601) << 1;
        QTest::newRow("125 % and 200 % at its right, on the 200 %")
            << MonitorLayout {at125, at200RightOf125} << QPoint(2003, 80) << QPoint(2003, 80) << 1;
        QTest::newRow("on a 150 % monitor since unplugged")
            << MonitorLayout {at100} << QPoint(2001, 101) << QPoint(615, 292) << 0;
        QTest::newRow("on a 100 % monitor since unplugged, the primary at 150 %")
            << MonitorLayout {at150} << QPoint(2054, 61) << QPoint(615, 292) << 0;
    }
    void comesBackWhereItWasLeft()
    {
        QFETCH(MonitorLayout, monitors);
        QFETCH(QPoint, stored);
        QFETCH(QPoint, shown);
        QFETCH(int, on);
        plugIn(monitors);
        const qreal scale = monitors[on].scale;
        QByteArray settings = settingsAt(stored);
        for (int start = 1; start <= 3; ++start) {
            Window w(settings);
            w.form.ShowOnScreen();
            QVERIFY(QTest::qWaitForWindowExposed(&w.form));
            // made on its monitor, at that monitor's scale, at the design's size there
            QWindow *window = w.form.windowHandle();
            // (Qt's offscreen platform leaves a window on the screen it was made on when it is
            // moved; on monitors of one scale either is right)
            if (!qFuzzyCompare(scale, monitors.first().scale))
                QCOMPARE(window->screen(), QGuiApplication::screens().at(on));
            QCOMPARE(w.form.devicePixelRatioF(), scale);
            // its frame where Qt put it in device pixels is the place asked for
            const QMargins frame = window->handle()->frameMargins();
            const QPoint corner
                = window->handle()->geometry().topLeft() - QPoint(frame.left(), frame.top());
            QCOMPARE(Placement::toDesktop(DevicePoint {corner}, monitors).at, shown);
            QCOMPARE(QPoint(w.form.Left(), w.form.Top()), shown);
            // the timer puts the design's size back in that monitor's logical pixels, not in
            // the primary monitor's
            w.form.resize(w.form.size() - QSize(40, 30));
            w.form.Timer1Timer(&w.form);
            QCOMPARE(QSize(w.form.Width(), w.form.Height()), designedSize);
            QCOMPARE(
                window->handle()->geometry().size(), Placement::toDevice(w.form.size(), scale));
            click(w.form.PanExit);
            settings = w.dir.settings();
            QCOMPARE(settings, settingsAt(shown));
        }
    }

    // A window on a 200 % monitor beside a 100 % primary one, with a frame of 2 device pixels
    // (1 logical pixel there, 2 on the primary): the timer's correction gives it the designed
    // outer size in that monitor's logical pixels.
    void timerCorrectsTheSizeAtTheScaleOfTheWindowsMonitor()
    {
        plugIn({at100, at200RightOf100}, true);
        Window w(settingsAt(QPoint(2000, 100)));
        w.form.ShowOnScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QWindow *window = w.form.windowHandle();
        QCOMPARE(window->screen(), QGuiApplication::screens().at(1));
        w.form.resize(w.form.size() - QSize(40, 30));
        w.form.Timer1Timer(&w.form);
        const QMargins frame = window->handle()->frameMargins();
        QCOMPARE(frame, QMargins(2, 2, 2, 2));
        const QSize outer = window->handle()->geometry().size()
            + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        QCOMPARE(outer, designedSize * 2);
        QCOMPARE(QSize(w.form.Width(), w.form.Height()), designedSize);
    }
};

KWIRLO_TEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
