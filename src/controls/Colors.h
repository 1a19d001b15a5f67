#pragma once

#include <QRgb>

// A colour is a plain opaque 0xAARRGGBB value, so colours compare exactly.
using TColor = QRgb;

constexpr TColor clSkyBlue = 0xFFA6CAF0;
constexpr TColor clAqua = 0xFF00FFFF;
constexpr TColor clFuchsia = 0xFFFF00FF;
constexpr TColor clCream = 0xFFFFFBF0;
constexpr TColor clSilver = 0xFFC0C0C0;
constexpr TColor clMedGray = 0xFFA0A0A4;
constexpr TColor clLime = 0xFF00FF00;
constexpr TColor clMaroon = 0xFF800000;
constexpr TColor clYellow = 0xFFFFFF00;
constexpr TColor clBlack = 0xFF000000;
constexpr TColor clPurple = 0xFF800080;
constexpr TColor clBlue = 0xFF0000FF;
constexpr TColor clWhite = 0xFFFFFFFF;
constexpr TColor clGreen = 0xFF008000;
constexpr TColor clRed = 0xFFFF0000;

// The system colours, fixed to their usual values so the look does not depend on the theme.
constexpr TColor clWindow = 0xFFFFFFFF;
constexpr TColor clWindowText = 0xFF000000;
constexpr TColor clBtnHighlight = 0xFFFFFFFF;
constexpr TColor clBtnShadow = 0xFF808080;
