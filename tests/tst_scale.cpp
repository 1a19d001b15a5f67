#include "Fixture.h"

// Run with QT_SCALE_FACTOR=2: the window doubles cleanly, every control at twice its place.
class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void windowDoubles()
    {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        Window w;
        dismissNotice(w.form);
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        QImage image = w.form.grab().toImage();
        QCOMPARE(image.size(), 2 * w.form.size());
        QCOMPARE(w.form.size(), designedSize);

        const QList<QPair<TPanel *, TColor>> fills {{w.form.PanPlus, clFuchsia},
            {w.form.PanNew, clLime}, {w.form.PanExit, clPurple}, {w.form.PanOut, clMedGray},
            {w.form.PanInfo, clBlack}, {w.form.PanZahl2, clAqua}};
        for (const auto &[panel, color] : fills) {
            const QRect r = panel->geometry();
            // just inside the bevel at both ends: the panel covers exactly twice its rectangle
            const int bevel = panel->BevelWidth() * (panel->BevelInner() == bvNone ? 1 : 2);
            for (const QPoint p :
                {r.topLeft() + QPoint(bevel, bevel), r.bottomRight() - QPoint(bevel, bevel)})
                QCOMPARE(image.pixelColor(2 * p + QPoint(1, 1)), QColor::fromRgb(color));
            const TColor edge = panel->BevelOuter() == bvRaised ? clBtnHighlight : clBtnShadow;
            QCOMPARE(image.pixelColor(2 * r.topLeft()), QColor::fromRgb(edge));
        }
        // the task fields keep their text inside
        for (TEdit *edit : {w.form.EdiMax1AddSub, w.form.EdiMax2MulDiv})
            QVERIFY(edit->height() >= edit->sizeHint().height());
    }
};

KWIRLO_TEST_MAIN(TestScale)
#include "tst_scale.moc"
