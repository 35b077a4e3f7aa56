#pragma once

#include "media/timeline.h"
#include "scripts/scriptsyntax.h"

#include <QString>

#include <optional>

// Makes a timeline of a script. It evaluates assignments in order: numbers, strings and booleans are values, and
// every call makes or changes a clip; nothing is opened or probed, so a missing source is the frame server's to
// report. Two shapes come out:
// - a sequence: Source clips with their picture and sound methods, joined by Join, with methods on the joined
//   whole; Output gives the format;
// - a graph: as soon as a clip passes through ConvertFPS, a resize, letterbox, a stack, or a Crop after one of
//   these, the output is a Media::Graph over the sources.
// The clip assigned last is the output; a statement that only names or makes a clip counts as well. A graph keeps
// only the nodes and sources that its output is made of. A name used before it is assigned, an unknown function, a
// missing or mistyped argument, an argument given twice, or a graph operation on a Join is an error on its line.
namespace Script {

struct ScriptError
{
    QString file; // the script
    int line = 0;
    QString message;
    // "file:line: message", or without the parts that are unknown.
    QString text() const;
};

// The script's statements; relative source paths are taken from the script's folder, given as scriptPath.
std::optional<Media::Timeline> interpret(const Program &program, const QString &scriptPath, ScriptError *error);

// Reads the file as UTF-8 (a byte-order mark is skipped) and interprets it. A file that cannot be read is an error
// naming it, with line 0.
std::optional<Media::Timeline> loadScript(const QString &scriptPath, ScriptError *error);

} // namespace Script
