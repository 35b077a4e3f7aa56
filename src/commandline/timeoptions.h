#pragma once

#include <QString>
#include <QtGlobal>

// The arithmetic of a task's start and length within its source, over plain values in milliseconds.
namespace TimeOptions {

// A profile's "t" asks for a length unless it is empty or "full", in any case.
bool asksForLength(const QString &lengthText);

// Where the engine starts and how much it converts.
struct Window
{
    qint64 start = 0;
    qint64 length = 0;
};

// The window of the engine's options: the item plays its duration from ownStart + cutStart, the profile's start
// moves into that range and its length (0 for none) shortens what is left.
Window optionWindow(qint64 duration, qint64 ownStart, qint64 cutStart, qint64 profileStart, qint64 profileLength);
// The window the task list measures: the profile's start within the duration, its length when it asks for one,
// shifted by the item's own start.
Window measuredWindow(qint64 duration, qint64 ownStart, qint64 profileStart, bool asksLength, qint64 profileLength);

// "-ss" seconds: whole seconds as an integer ("90"), else three decimals ("90.500").
QString startText(qint64 ms);
// "-t" seconds, always with three decimals ("30.000").
QString lengthText(qint64 ms);

} // namespace TimeOptions
