// How a task names and describes itself: its name, its name with those of the tasks above it, its kind's
// identifier and the tool tips of its cells.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/columnmanager.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextDocument>

using namespace ItemDefines;

namespace {

// Joins the parts in fullDisplayName(), where the task's own name comes first and its ancestors
// follow outwards.
inline constexpr char16_t AncestorSeparator = u'_';

QString translated(const char *word)
{
    // The context is fixed, so a word is found only if the translation files list it under
    // "OxmTaskItem"; otherwise Qt gives back the word itself.
    return QCoreApplication::translate("OxmTaskItem", word);
}

// The stored name with a word of the kind's naming in the user's language.
QString withTranslatedWord(QString name, const char *word)
{
    // Every occurrence is replaced, case included in the match; a name without the word comes back
    // unchanged.
    return name.replace(QLatin1StringView(word), translated(word));
}

QString clipNumberSuffix(const OxmTaskItemData &store)
{
    // A missing or non-numeric index reads as 0 and, like 1, gets no suffix, so numbering starts
    // with " (2)".
    const int clipIndex = store.propValue(Prop::ClipIndex).toInt();
    return clipIndex >= 2 ? QStringLiteral(" (%1)").arg(clipIndex) : QString();
}

struct KindIdentifier
{
    ItemDefines::ITEM_TYPE kind;
    const char *identifier;
};

// itemTypeDescription() searches this table from the top. A kind without an entry, such as
// JointPictures, gets NoIdentifier.
constexpr KindIdentifier KindIdentifiers[] = {
    {Title, "mitTitle"},
    {Chapter, "mitChapter"},
    {CdTrack, "mitCDTrack"},
    {CueTrack, "mitCUETrack"},
    {Audio, "mitAudio"},
    {Video, "mitVideo"},
    {Clip, "mitClip"},
    {Segment, "mitSegment"},
    {ProfileFolder, "mitProfileFolder"},
    {OutputProfile, "mitProfile"},
    {JointVideo, "mitJointVideo"},
    {VideoComponent, "mitVideoComponent"},
    {JointAudio, "mitJointAudio"},
    {AudioComponent, "mitAudioComponent"},
};

// The identifier of a kind that has none of its own.
inline constexpr QLatin1StringView NoIdentifier{"xxxxxxxxxxxxxxxxx"};

QString sizeTip(qint64 size, const char *unit)
{
    return OxmTaskItemData::dataSizeString(size, QLatin1StringView(unit), 2);
}

// A tip that Qt would take for mark-up shows its text as it stands.
QVariant plainTip(const QVariant &tip)
{
    if (tip.typeId() != QMetaType::QString)
        return tip;
    const QString text = tip.toString();
    // Text that is not taken for mark-up must stay unescaped, or a plain "&" would be displayed as
    // "&amp;".
    return Qt::mightBeRichText(text) ? QVariant(text.toHtmlEscaped()) : tip;
}

} // namespace

QString OxmTaskItem::name() const
{
    if (!m_data)
        return {};
    const int kind = itemType();
    // Handled before the check for a user's name, so an output profile is always named after its
    // source and template: source "Movie" and template "MP4" give "Movie - MP4".
    if (kind == OutputProfile) {
        const OxmTaskItem *source = ori_item();
        return source ? source->name() + QLatin1StringView(" - ") + profileName() : profileName();
    }
    // A name typed by the user skips the rules below, so no word in it gets translated.
    if (m_data->nameEditByUser())
        return m_data->displayName();
    const QString stored = m_data->name();
    switch (kind) {
    case Title:
        // Only a title still carrying its original name is translated; a stored name that differs
        // keeps its wording, even if it contains "Title".
        return stored == m_data->originalName() ? withTranslatedWord(stored, "Title") : stored;
    case Chapter:
        return stored == m_data->originalName() ? withTranslatedWord(stored, "Chapter") : stored;
    case Clip:
        // A stored name "Intro" with clip index 2 gives "Clip - Intro (2)" when no translation
        // applies.
        return translated("Clip") + QLatin1StringView(" - ") + stored + clipNumberSuffix(*m_data);
    case Segment:
    case VideoComponent:
        return withTranslatedWord(stored, "Segment");
    case ProfileFolder:
        return translated("Profiles") + u'(' + QString::number(m_data->profileFolderChildCount())
               + QLatin1StringView(" )");
    case JointVideo:
    case JointAudio:
        return withTranslatedWord(stored, "Joint Item");
    default:
        return m_data->displayName();
    }
}

// Walks up the parents and appends each one's name(), so "Chapter 2" below "Title 1" becomes
// "Chapter 2_Title 1". Profile folders are passed over, but the tasks above them still count.
QString OxmTaskItem::fullDisplayName() const
{
    QString full = name();
    for (const OxmTaskItem *above = m_parentItem; above; above = above->parent()) {
        if (above->itemType() == ProfileFolder)
            continue;
        const QString aboveName = above->name();
        // The separator goes only between two non-empty parts, so an unnamed ancestor leaves no
        // stray "_".
        if (!full.isEmpty() && !aboveName.isEmpty())
            full += AncestorSeparator;
        full += aboveName;
    }
    return full;
}

QString OxmTaskItem::clipName()
{
    if (!m_data)
        return {};
    const int kind = itemType();
    // Titles and chapters take the names of their ancestors along. Other kinds use the stored
    // display name instead of name(), which for a clip already ends in the number suffix and would
    // repeat it.
    const QString base = kind == Title || kind == Chapter ? fullDisplayName() : m_data->displayName();
    return base + clipNumberSuffix(*m_data);
}

QString OxmTaskItem::itemTypeDescription()
{
    const int kind = itemType();
    for (const KindIdentifier &entry : KindIdentifiers) {
        if (entry.kind == kind)
            return QLatin1StringView(entry.identifier);
    }
    return NoIdentifier;
}

QVariant OxmTaskItem::toolTip(int column)
{
    // The model is needed to turn the column number into a key, the store to supply the value.
    if (!m_model || !m_data)
        return {};
    const ColumnManager *columns = ColumnManager::instance(m_model);
    const QString key = columns ? columns->columnKey(column) : QString();
    const QVariant v = m_data->propValue(key);
    // The description and the status tip are mark-up of their own, every value in them escaped once.
    if (key == ColumnKey::Name)
        return paramDescription(false);
    if (key == ColumnKey::Status)
        return m_data->status().toolTip();
    if (key == ColumnKey::LeftTime)
        return leftTime();
    if (key == ColumnKey::OutSize)
        return data(key);
    if (key == ColumnKey::FileSize) {
        if (!v.isValid())
            return {};
        bool ok = false;
        const qint64 size = v.toLongLong(&ok);
        // A stored size that does not parse as a number is shown as its own text, not as a size of
        // 0.
        return plainTip(ok ? sizeTip(size, "B") : v.toString());
    }
    if (key == ColumnKey::Bitrate)
        return v.isValid() ? QVariant(sizeTip(v.toLongLong(), "b")) : QVariant();
    if (key == ColumnKey::Format)
        return plainTip(m_data->formatLongName());
    if (key == ColumnKey::ChapterCount) {
        const QString count = v.toString();
        // A count of zero gives no tip at all.
        return count == QLatin1StringView("0") ? QVariant() : plainTip(count);
    }
    if (key == ColumnKey::Url) {
        if (isJointRootNode() || itemType() == ProfileFolder)
            return {};
        // Decoding comes first, because the mark-up check has to judge the text that will be
        // displayed.
        return plainTip(OxmConvertTaskUtils::decodeUrl(v.toString()));
    }
    if (key == ColumnKey::Duration) {
        // A picture's tip shows its time whole, the cell without its fraction.
        if (itemType() == Picture && !isConvertable())
            return plainTip(v);
        return data(key);
    }
    return plainTip(v.toString());
}
