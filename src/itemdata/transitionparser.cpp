#include "itemdata/transitionparser.h"

#include "itemdata/oxmtaskitemdata.h"

TransitionNameConversion g_transParser;

// A plain scan: the generator asks a handful of times per script, and the names must match exactly as stored.
QString TransitionNameConversion::getPatFileNameFromDisplayName(const QString &displayName)
{
    for (int row = 0; row < g_transCount(); ++row) {
        if (displayName == QLatin1StringView(g_transAll[row].displayName))
            return QString::fromLatin1(g_transAll[row].pattern);
    }
    return {};
}
