#pragma once

#include "NativeWindow.h"

// A window on a platform the program has no side for (Qt's offscreen platform): the system tells
// nothing of a frame or a place, so Qt's own geometry stands.
class PlainWindow final : public NativeWindow
{
public:
    void whenFrameKnown(std::chrono::milliseconds, std::function<void()> then) override { then(); }
    QMargins frameToCome() override { return {}; }
    void follow(std::function<void(Change)>) override { }
    Framing framing() override { return Framing::NotKnownYet; }
    QMargins frame() override { return {}; }
    bool frameTold() override { return false; }
    bool frameComplete() override { return true; }
    std::optional<QPoint> clientCorner() override { return std::nullopt; }
    std::optional<QPoint> outerCorner() override { return std::nullopt; }
    bool maximised() override { return false; }
    bool placesOuterCorner() override { return true; }
    bool setOuter(std::optional<int>, std::optional<int>, std::optional<QPoint>) override
    {
        return false;
    }
};
