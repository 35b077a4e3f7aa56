#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes an endlessly looping animated GIF. Qt reads GIF but cannot write it, and the skin's animation is ours.
// Pixels below half opacity become transparent; the rest take the nearest colour of a 6 x 6 x 6 cube.
QByteArray animatedGif(const QList<QImage> &frames, int frameDelayMs);
