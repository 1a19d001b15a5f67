// The exercise with arbitrary texts in the six fields (as a paste leaves them), an arbitrary
// selector and an arbitrary draw source: "NEUE AUFGABE" poses a task within its bounds or fails
// with the designed message, and "RICHTIG ?" gives the verdict that a reference computation in
// 128 bits expects, or the designed message. Never undefined behaviour.
#include "Unit1.h"
#include "runtime/Application.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <optional>
#include <random>

namespace {

using Wide = __int128;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The conversion as specified: blanks, an optional sign, decimal digits, 32-bit range.
std::optional<Wide> reference(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    Wide sign = 1;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        sign = text[i++] == u'-' ? -1 : 1;
    if (i == text.size())
        return std::nullopt;
    Wide value = 0;
    for (; i < text.size(); ++i) {
        if (!text[i].isDigit() || text[i].unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > Wide(1) << 40)
            return std::nullopt;
    }
    value *= sign;
    if (value < -(Wide(1) << 31) || value >= (Wide(1) << 31))
        return std::nullopt;
    return value;
}

QString notConvertible(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value.").arg(text);
}

// Draws from the fuzzer's bytes, then from a fixed generator once they run out (a source that
// only ever gave 0 would keep a division task drawing its divisor forever).
struct FuzzedDraws : RandomSource
{
    explicit FuzzedDraws(FuzzedDataProvider &data)
        : data(data)
        , previous(setRandomSource(this))
    { }
    ~FuzzedDraws() override { setRandomSource(previous); }
    qint64 next(qint64 n) override
    {
        if (n <= 0)
            return 0;
        if (data.remaining_bytes() > 0)
            return data.ConsumeIntegralInRange<qint64>(0, n - 1);
        return qint64(fallback() % quint64(n));
    }
    FuzzedDataProvider &data;
    std::mt19937_64 fallback {0};
    RandomSource *previous;
};

QString text(FuzzedDataProvider &data)
{
    const std::string bytes = data.ConsumeRandomLengthString(24);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    // a directory without a settings file, so every start is a first one
    static QTemporaryDir dir;
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QStringList messages;
    const auto previousBox = Application::setErrorBox(
        [&messages](const QString &, const QString &message) { messages << message; });
    {
        TForm1 form;
        form.Timer1->setEnabled(false);
        form.MemInfoWeg();
        const int selector = data.ConsumeIntegralInRange<int>(Kind::Addition, Kind::Mixed);
        form.SelectorPanels()[std::size_t(selector)]->Click();
        require(form.Rechenart() == selector);
        const QList<TEdit *> bounds {
            form.EdiMax1AddSub, form.EdiMax2AddSub, form.EdiMax1MulDiv, form.EdiMax2MulDiv};
        for (TEdit *bound : bounds)
            bound->setText(text(data));
        form.Edit1->setText(text(data));
        form.Edit2->setText(text(data));
        FuzzedDraws draws(data);

        // "NEUE AUFGABE": short bounds become 9, then the kind's two bounds are converted
        QStringList repaired;
        for (TEdit *bound : bounds)
            repaired << (bound->Text().size() < 2 ? QStringLiteral("9") : bound->Text());
        messages.clear();
        form.PanNew->Click();
        require(form.Edit1->Text().isEmpty() && form.Edit2->Text().isEmpty());
        require(form.PanOut->Caption().isEmpty() && form.PanOut->Color() == clMedGray);
        for (int i = 0; i < 4; ++i)
            require(bounds[i]->Text() == repaired[i]);
        const QString sign = form.PanRechArt->Caption();
        const bool posed = form.PanTry->isEnabled();
        if (posed) {
            require(messages.isEmpty());
            const QStringList signs {
                QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("x"), QStringLiteral(":")};
            require(signs.contains(sign));
            require(selector == Kind::Mixed || sign == signs[selector]);
            const bool addSub = sign == signs[0] || sign == signs[1];
            const Wide max1 = *reference(repaired[addSub ? 0 : 2]);
            const Wide max2 = *reference(repaired[addSub ? 1 : 3]);
            const Wide a = *reference(form.PanZahl1->Caption());
            const Wide b = *reference(form.PanZahl2->Caption());
            require(a >= 0 && a <= (max1 < 0 ? 0 : max1));
            if (sign == signs[3])
                require(b >= 1 && b <= (max2 < 1 ? 1 : max2));
            else
                require(b >= 0 && b <= (max2 < 0 ? 0 : max2));
            if (sign == signs[1])
                require(b <= a);
            require(form.Edit2->Visible() == (sign == signs[3]));
        } else {
            // the first bound of the task's kind that does not convert is reported
            require(messages.size() == 1);
            bool matched = false;
            for (const QString &bound : repaired)
                matched = matched || (!reference(bound) && messages[0] == notConvertible(bound));
            require(matched);
        }

        // "RICHTIG ?" with answers as pasted
        const QString e1 = text(data);
        const QString e2 = text(data);
        form.Edit1->setText(e1);
        form.Edit2->setText(e2);
        messages.clear();
        form.PanTry->Click();
        const QString verdict = form.PanOut->Caption();
        if (!posed) {
            require(messages.isEmpty() && verdict.isEmpty());
        } else if (e1.isEmpty() || (e2.isEmpty() && sign == QStringLiteral(":"))) {
            require(messages.isEmpty() && verdict == QStringLiteral("Da fehlt noch eine Ansage!"));
        } else if (!reference(e1)) {
            require(messages == QStringList {notConvertible(e1)} && verdict.isEmpty());
        } else if (sign == QStringLiteral(":") && !reference(e2)) {
            require(messages == QStringList {notConvertible(e2)} && verdict.isEmpty());
        } else {
            require(messages.isEmpty());
            const Wide a = *reference(form.PanZahl1->Caption());
            const Wide b = *reference(form.PanZahl2->Caption());
            const Wide answer = *reference(e1);
            const auto distance = [](Wide x, Wide y) { return x > y ? x - y : y - x; };
            Wide deviation = 0;
            if (sign == QStringLiteral("+"))
                deviation = distance(a + b, answer);
            else if (sign == QStringLiteral("-"))
                deviation = distance(a - b, answer);
            else if (sign == QStringLiteral("x"))
                deviation = distance(a * b, answer);
            else
                deviation = distance(a / b, answer) + distance(a % b, *reference(e2));
            const QString expected = deviation == 0 ? QStringLiteral("RICHTIG !!!")
                : deviation == 1                    ? QStringLiteral("EIN BISSCHEN DANEBEN !")
                                                    : QStringLiteral("LEIDER FALSCH !");
            require(verdict == expected);
        }
    }
    Application::setErrorBox(previousBox);
    QDir::setCurrent(previousDir);
    return 0;
}
