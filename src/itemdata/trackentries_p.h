#pragma once

#include "itemdata/oxmtaskitemdata.h"
#include "media/recordkeys.h"

#include <QSet>
#include <QString>

// What the audio and subtitle entries made from a source's streams share.
namespace TrackEntries {

// The names of the entries that one intake makes. A track is chosen by its name, so a name that repeats (two
// English tracks of a disc) becomes "English (2)", "English (3)".
class Names
{
public:
    QString unique(const QString &name)
    {
        QString candidate = name;
        for (int copy = 2; m_used.contains(candidate); ++copy)
            candidate = name + QStringLiteral(" (%1)").arg(copy);
        m_used.insert(candidate);
        return candidate;
    }

private:
    QSet<QString> m_used;
};

// A disc's track by its place among the tracks of its kind, counted from 1, and its language: " 2 - English".
inline QString discTrackName(int place, const QMap<QString, QVariant> &stream)
{
    return QStringLiteral(" %1 - ").arg(place)
           + OxmTaskItemData::getLanguageString(stream.value(Key::Language).toString());
}

// A file's track numbered by its place, in at least two digits, before its name, with its language where the stream
// has one: "01 aac-2ch (English)", "12 dvdsub".
inline QString numberedTrackName(int place, const QString &name, const QMap<QString, QVariant> &stream)
{
    QString text = QStringLiteral("%1 ").arg(place, 2, 10, QChar(u'0')) + name;
    if (const QString language = stream.value(Key::Language).toString(); !language.isEmpty())
        text += QStringLiteral(" (") + OxmTaskItemData::getLanguageString(language) + u')';
    return text;
}

// The stream's own number in a loader's index: the part after the last "." ("0.3" gives "3"), else the whole text.
inline QString streamNumber(const QString &index)
{
    return index.section(u'.', -1);
}

} // namespace TrackEntries
