// How long a task plays and which source files it reads.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/writelog.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

using namespace ItemDefines;

namespace {

bool isPart(const OxmTaskItem *child)
{
    return child && child->itemType() != UnknownFile && child->itemType() != ProfileFolder;
}

// Whether the part is followed by a transition that overlaps it and the next part.
bool hasTransition(const OxmTaskItemData &part)
{
    return !part.propValue(Prop::TransPattern).toString().isEmpty()
           && part.propValue(Prop::TransEnable).toInt() == Qt::Checked;
}

bool isSummedRoot(const OxmTaskItem &item)
{
    return item.isJointRootNode() || (item.itemType() == Clip && item.typeMark().testFlag(OxmTaskItem::ClipsMerged));
}

// The file name a source path stands for: the whole path, or the path without what follows its last "?" or "|"
// (a title selector, a track number). The first existing one is taken; the first form when none exists.
QString existingSourceFile(const QString &path)
{
    if (QFile::exists(path))
        return path;
    const qsizetype selector = std::max(path.lastIndexOf(u'?'), path.lastIndexOf(u'|'));
    if (selector < 0)
        return {};
    const QString file = path.left(selector).trimmed();
    return QFile::exists(file) ? file : QString();
}

} // namespace

qint64 OxmTaskItem::duration() const
{
    if (!m_data)
        return 0;
    if (isSummedRoot(*this)) {
        QList<const OxmTaskItem *> parts;
        for (const OxmTaskItem *child : m_childItems) {
            if (isPart(child))
                parts.append(child);
        }
        qint64 length = 0;
        for (const OxmTaskItem *part : parts)
            length += part->itemData()->duration();
        // Joined sound plays its parts one after another; pictures and video overlap at each transition.
        if (itemType() == Clip || itemType() == JointAudio)
            return length;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const OxmTaskItemData &part = *parts[i]->itemData();
            if (hasTransition(part))
                length -= part.propValue(Prop::TransLength).toLongLong();
        }
        return length;
    }
    if (m_itemType == OutputProfile) {
        const OxmTaskItem *source =
            m_parentItem && m_parentItem->itemType() == ProfileFolder ? m_parentItem->parent() : m_parentItem;
        if (!source || !isConvertable()) {
            OXM_LOG_POINT();
            return 0;
        }
        return source->duration();
    }
    return m_data->duration();
}

void OxmTaskItem::clipTimeProps(qint64 &startMs, qint64 &lengthMs)
{
    startMs = m_data ? OxmConvertTaskUtils::timeValue(m_data->propValue(Prop::Start).toString()) : 0;
    lengthMs = m_data ? m_data->duration() : 0;
}

QSet<QString> OxmTaskItem::sourceUrls() const
{
    const OxmTaskItem *looked = this;
    if (itemType() == OutputProfile) {
        const OxmTaskItem *source = ori_item();
        if (!source) {
            OXM_LOG_POINT();
            return {};
        }
        const int sourceKind = source->itemType();
        if (sourceKind == JointPictures || sourceKind == JointVideo || sourceKind == JointAudio
            || (sourceKind == Clip && source->typeMark().testFlag(ClipsMerged)))
            looked = source;
    }
    QSet<QString> paths;
    if (looked->childCount() == 0) {
        if (!looked->isJointRootNode())
            paths.insert(OxmConvertTaskUtils::decodeUrl(looked->url()));
        return paths;
    }
    const QList<OxmTaskItem *> &children = looked->m_childItems;
    for (auto it = children.cbegin(); it != children.cend(); ++it) {
        if (it == children.cbegin() && (*it)->itemType() == ProfileFolder)
            continue;
        paths.insert(OxmConvertTaskUtils::decodeUrl((*it)->url()));
    }
    return paths;
}

bool OxmTaskItem::isSourceFileExist(QString &missingPath)
{
    static const QRegularExpression selector(QStringLiteral("\\s*(\\?|\\|)\\s*"));
    const QSet<QString> paths = sourceUrls();
    for (const QString &path : paths) {
        if (!existingSourceFile(path).isEmpty())
            continue;
        // Cut at the first selector as well, so that a title of a disc image counts as its image.
        const QString file = path.split(selector).constFirst();
        if (QFile::exists(file))
            continue;
        missingPath = file;
        return false;
    }
    return true;
}
