/*
 * Builds a two-level item model from the manager's catalogue, with group rows at the top and
 * profiles below them, and finds profiles by url or device word. The constructor fills it and ties
 * refresh() to templatesChanged(); each refresh clears and rebuilds everything, so items and plain
 * indexes from before it are no longer valid. The roles hold the untranslated names and urls,
 * which lookups and retranslate() use in place of the shown texts.
 */
#include "profiles/oxprofilemodel.h"

#include "profiles/oxprofilemanager.h"

namespace {

struct GroupLabel
{
    QLatin1StringView group;
    const char *text;
};

const QList<GroupLabel> &groupLabels()
{
    // The macro only marks the texts for translation; groupText() translates them at each call, so
    // the static table survives a change of language.
    static const QList<GroupLabel> table{
        {MediaKind::Video, QT_TRANSLATE_NOOP("OxProfileModel", "General Video")},
        {MediaKind::Audio, QT_TRANSLATE_NOOP("OxProfileModel", "General Audio")},
        {MediaKind::Picture, QT_TRANSLATE_NOOP("OxProfileModel", "Pictures")},
        {QLatin1StringView("PLAYSTATION"), QT_TRANSLATE_NOOP("OxProfileModel", "PlayStation")},
        {QLatin1StringView("IPOD"), QT_TRANSLATE_NOOP("OxProfileModel", "iPod")},
        {QLatin1StringView("IPHONE"), QT_TRANSLATE_NOOP("OxProfileModel", "iPhone")},
        {QLatin1StringView("IPAD & APPLE TV"), QT_TRANSLATE_NOOP("OxProfileModel", "iPad & Apple TV")},
        {QLatin1StringView("Custom"), QT_TRANSLATE_NOOP("OxProfileModel", "Custom")},
    };
    return table;
}

} // namespace

OxProfileModel::OxProfileModel(OxProfileManager *manager, QObject *parent)
    : QStandardItemModel(parent), m_manager(manager)
{
    if (m_manager)
        connect(m_manager, &OxProfileManager::templatesChanged, this, &OxProfileModel::refresh);
    refresh();
}

QString OxProfileModel::groupText(const QString &group)
{
    for (const GroupLabel &label : groupLabels()) {
        if (label.group == group)
            return tr(label.text);
    }
    return group;
}

void OxProfileModel::refresh()
{
    clear();
    if (!m_manager)
        return;
    QMap<QString, QStandardItem *> groups;
    for (const OxProfileTemplate *t : m_manager->catalogue()) {
        // A reference to the map's slot, which is null for a new group. The first profile of a
        // group thus creates its row, and group rows follow the catalogue's order.
        QStandardItem *&group = groups[t->group];
        if (!group) {
            group = new QStandardItem(groupText(t->group));
            group->setData(t->group, GroupRole);
            group->setSelectable(false);
            appendRow(group);
        }
        auto *profile = new QStandardItem(t->name);
        profile->setToolTip(t->description);
        profile->setData(t->url, UrlRole);
        profile->setData(t->group, GroupRole);
        profile->setData(int(t->kind), KindRole);
        profile->setData(t->id, IdRole);
        group->appendRow(profile);
    }
}

void OxProfileModel::retranslate()
{
    for (int row = 0; row < rowCount(); ++row) {
        QStandardItem *group = item(row);
        group->setText(groupText(group->data(GroupRole).toString()));
    }
}

QString OxProfileModel::getRecommendProfile(const QString &deviceWord) const
{
    if (!m_manager || deviceWord.isEmpty())
        return {};
    for (const OxProfileTemplate *t : m_manager->catalogue()) {
        // The tag is a comma-separated list. "PSP, PlayStation" splits into "PSP" and "
        // PlayStation", and the second matches "playstation" after trimming, regardless of case.
        const QStringList words = t->tags.value(TemplateTag::RecommendFor).split(u',', Qt::SkipEmptyParts);
        for (const QString &word : words) {
            if (word.trimmed().compare(deviceWord, Qt::CaseInsensitive) == 0)
                return t->url;
        }
    }
    return {};
}

QModelIndex OxProfileModel::indexOfProfile(const QString &url) const
{
    if (url.isEmpty())
        return {};
    // Profiles sit below the group rows, so without the recursive flag the search would stop at
    // the groups, which have no url. One hit is enough.
    const QModelIndexList found =
        match(index(0, 0), UrlRole, url, 1, Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchCaseSensitive);
    return found.isEmpty() ? QModelIndex() : found.first();
}
