#pragma once

#include "enc/encjob.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The picture of one input as FFmpeg filters: hooks in their order, then crop, scale, pad and aspect.
namespace Enc {

// One "-vhook" text read as its selector and its arguments.
struct Hook
{
    QString selector;            // the plug-in's file name; only what it names matters
    QMap<QString, QString> args; // by name without "-"
    friend bool operator==(const Hook &, const Hook &) = default;
};

Hook readHook(const QString &text);

struct PictureGraph
{
    QString filters;        // a filter chain from the input's video to the output picture; empty for none
    QStringList watermarks; // pictures laid over the frame, each one more input, in the order of their labels
};

// The chain for a picture of the given stored size. The label "[" + watermarkLabel(N) + "]" stands for the N-th
// watermark's input.
std::optional<PictureGraph> pictureGraph(const Picture &picture, int width, int height, QString *error);
QString watermarkLabel(int index);

// The display aspect "16:9" or "1.7778" as FFmpeg's setdar takes it.
QString aspectRatio(const QString &aspect);

} // namespace Enc
