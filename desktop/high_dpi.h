#pragma once

#include <QByteArray>

namespace desktop {

// Makes every scale factor of the coming application a whole number, so
// that each picture pixel becomes an even block of device pixels instead of
// a smeared or uneven one: Qt rounds the factors it derives from a screen's
// density (1.5 becomes 2), and the factors given in QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS, which Qt takes as they are, are rounded here the
// same way. Call it before the QApplication is made.
void useWholeScaleFactors();

// A QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS value with every factor
// rounded to the nearest whole number, halves up, and at least 1:
// "1.5" -> "2", "HDMI-1=1.25;DP-1=2.5" -> "HDMI-1=1;DP-1=3". What is not a
// number is kept as it is, for Qt to judge.
QByteArray wholeScaleFactors(const QByteArray& factors);

} // namespace desktop
