#pragma once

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

// The stream's own number in a loader's index: the part after the last "." ("0.3" gives "3"), else the whole text.
inline QString streamNumber(const QString &index)
{
    return index.section(u'.', -1);
}

} // namespace TrackEntries
