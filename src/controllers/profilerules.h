#pragma once

#include <QRect>
#include <QSet>
#include <QString>

// The rules of the profile controller as functions of plain values, tested by table without a model or a combo.
// Each is defined in the file of its concern.
namespace ProfileRules {

// --- The in-place combo (controllers/profilecombo.cpp) ---
// The combo over a cell: the cell's left, right and bottom, its top lowered by half of what the cell is higher
// than the combo (never counted below 25 pixels), cut toward zero.
QRect comboGeometry(const QRect &cell, int comboHeight);

// --- The selection's profiles (controllers/selectionprofiles.cpp) ---
// An output file name as the panel shows it: as the output file is named, every character that a file name cannot
// hold (":" and "/" among them) turned into "_".
QString panelFileName(const QString &name);

// --- Device checks (controllers/devicechecks.cpp) ---
// The device question for these devices, translated, with the note on portable disks where it applies.
QString deviceQuestion(const QSet<QString> &devices, bool oneItem);

// --- Applying a chosen profile (controllers/applyprofile.cpp) ---
// The profile family word of a device target: its scheme upper-cased, with "ITUNES" as "IPOD", "PSP" as
// "PlayStation" and "IPAD" as "iPad & Apple TV".
QString deviceWord(const QString &targetUrl);

} // namespace ProfileRules
