/*
 * Holds the host's import settings in variables private to this unit, so the whole process shares
 * one set without any locking. A file-dialog filter is kept as given and also cut into suffixes
 * that pile up over the calls; the media kinds and the automatic-fetch flag are simply replaced.
 */
#include "items/loadsettings.h"

#include "items/writelog.h"

namespace {

QString s_sourceFilter;
QStringList s_sourceSuffix;
QList<MediaLoader::LoadType> s_allowedTypes;
bool s_needAutoRetrieveInfo = true;

const QString AnyFilePattern = QStringLiteral("*.*");

} // namespace

QStringList LoadSettings::suffixesOfFilter(const QString &filter)
{
    QStringList suffixes;
    const QStringList groups = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    for (const QString &untrimmed : groups) {
        const QString group = untrimmed.trimmed();
        if (group.contains(AnyFilePattern))
            continue;
        // "Name (*.a;*.b)": without its closing parenthesis, and with ";" for the opening one, every suffix
        // follows a ";*.".
        QString patterns = group.chopped(group.isEmpty() ? 0 : 1);
        const qsizetype open = patterns.indexOf(u'(');
        if (open < 0) {
            OXM_LOG_POINT();
            continue;
        }
        // "Media (*.mp4;*.avi)" has become ";*.MP4;*.AVI" here and splits into "MP4" and "AVI".
        // Only ";*." separates, so patterns must be joined by semicolons without blanks.
        patterns = patterns.mid(open).replace(0, 1, u';').toUpper();
        suffixes += patterns.split(QStringLiteral(";*."), Qt::SkipEmptyParts);
    }
    return suffixes;
}

void LoadSettings::setSourceFilter(const QString &filter)
{
    s_sourceFilter = filter;
    // The suffixes add up while the filter text is replaced, so sourceSuffix() can accept more
    // than sourceFilter() names.
    s_sourceSuffix += suffixesOfFilter(filter);
    s_sourceSuffix.removeDuplicates();
}

QString LoadSettings::sourceFilter()
{
    return s_sourceFilter;
}

const QStringList &LoadSettings::sourceSuffix()
{
    return s_sourceSuffix;
}

void LoadSettings::setAllowedMediaTypes(const QList<MediaLoader::LoadType> &types)
{
    s_allowedTypes = types;
}

QList<MediaLoader::LoadType> LoadSettings::allowedMediaTypeList()
{
    return s_allowedTypes;
}

bool LoadSettings::mediaTypeAllowed(MediaLoader::LoadType type)
{
    return s_allowedTypes.isEmpty() || s_allowedTypes.contains(type);
}

void LoadSettings::setAutoRetrieveInfoFlag(bool on)
{
    s_needAutoRetrieveInfo = on;
}

bool LoadSettings::autoRetrieveInfoFlag()
{
    return s_needAutoRetrieveInfo;
}
