/*
 * Draws come from an installed source, or else from a Mersenne Twister that starts at seed 0.
 * Seeding reaches only that built-in generator, so an installed source is unaffected. The setters
 * return what they replace, so a caller can put it back.
 */
#include "Random.h"

#include <QTime>

#include <random>

namespace {

class Generator : public RandomSource
{
public:
    qint64 next(qint64 n) override
    {
        const quint64 raw = engine_();
        if (n <= 0)
            return 0;
        // Rejection keeps the result uniform for every n up to 2^63.
        const quint64 range = quint64(n);
        // For n = 10 the limit is 5 below the maximum, so the top six raw values are redrawn;
        // kept, they would favour remainders 0 to 5.
        const quint64 limit
            = std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % range;
        quint64 value = raw;
        while (value >= limit)
            value = engine_();
        return qint64(value % range);
    }
    void seed(quint64 s) { engine_.seed(s); }

private:
    std::mt19937_64 engine_ {0};
};

Generator &generator()
{
    static Generator instance;
    return instance;
}

// Not owned: an installed source must live until it is replaced.
RandomSource *current = nullptr;

quint64 realTimeOfDay()
{
    return quint64(QTime::currentTime().msecsSinceStartOfDay());
}

TimeOfDay &timeOfDay()
{
    static TimeOfDay clock = realTimeOfDay;
    return clock;
}

} // namespace

qint64 draw(qint64 n)
{
    return (current ? current : &generator())->next(n);
}

void RandSeed(quint64 seed)
{
    generator().seed(seed);
}

void Randomize()
{
    RandSeed(timeOfDay()());
}

TimeOfDay setTimeOfDay(TimeOfDay clock)
{
    TimeOfDay previous = std::move(timeOfDay());
    timeOfDay() = clock ? std::move(clock) : TimeOfDay(realTimeOfDay);
    return previous;
}

RandomSource *setRandomSource(RandomSource *source)
{
    RandomSource *previous = current;
    current = source;
    return previous;
}
