#pragma once

#include <QtGlobal>

#include <functional>

// Where draw() takes its numbers from; tests install a seeded or scripted source.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A uniform value from 0 to n - 1 for n >= 1, and 0 for n <= 0; every call advances the source.
    virtual qint64 next(qint64 n) = 0;
};

// The program's generator: the same sequence in every run until Randomize() seeds it.
qint64 draw(qint64 n);
// Seeds the program's generator from the time of day, in milliseconds.
void Randomize();
void RandSeed(quint64 seed);

// Replaces the clock Randomize() reads, as milliseconds since midnight (tests set the time);
// an empty function restores the real clock. Returns the previous one.
using TimeOfDay = std::function<quint64()>;
TimeOfDay setTimeOfDay(TimeOfDay clock);

// Replaces the source of draw(); nullptr restores the program's generator. Returns the previous
// one.
RandomSource *setRandomSource(RandomSource *source);
