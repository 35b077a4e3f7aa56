/*
 * Turns the loader's report on a CUE sheet into a root item with one track item per chapter
 * record. The record is taken over first, then the root gets its effect data and a name, and only
 * then are the tracks appended, since their locations are built from the root's URL and the
 * records.
 */
#include "itemdata/itemcueroot.h"

#include "itemdata/containerkinds.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"

namespace {

// "3/12" names track 3; a "/" in front is no separator and stays.
QString trackNumberText(const QString &track)
{
    // A number without a slash, such as "7", is returned whole.
    const qsizetype slash = track.indexOf(QLatin1Char('/'));
    return slash > 0 ? track.left(slash) : track;
}

} // namespace

ItemCueRoot::ItemCueRoot(const QString &url, OxmTaskItemModel *model, OxmTaskItem *parent)
    : OxmTaskItem(url, model, parent)
{}

QString ItemCueRoot::name() const
{
    return ContainerKinds::nameOrFileName(*m_data);
}

QString ItemCueRoot::paramDescription(bool)
{
    return ContainerKinds::nameAndUrl(name(), *m_data);
}

void ItemCueRoot::setAVInfo(const QString &url, QMap<QString, QVariant> &props,
                            QVector<QMap<QString, QVariant>> &streams, QVector<QMap<QString, QVariant>> &chapters)
{
    ContainerKinds::takeRecord(*this, url, props, streams, chapters);
    m_data->constructEmbededAudioEffectData(ItemDefines::CueSheetRoot, false);
    // A name that came with the record is kept; only an empty one is filled in.
    if (m_data->name().isEmpty())
        m_data->setName(ContainerKinds::nameOrFileName(*m_data));
    addCueChapters();
    setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
}

// A track is the sheet's location, "|" and the track's number.
void ItemCueRoot::addCueChapters()
{
    const auto inSheet = [this](const OxmTaskItemData &track) {
        // OxmTaskItemAssist::isCUETrackSource recognises this form, for example "album.cue|3", so
        // the two must change together.
        return m_url + QLatin1Char('|') + trackNumberText(track.propValue(Key::Track).toString());
    };
    ContainerKinds::appendTracks(*this, ItemDefines::CueTrack, inSheet,
                                 [](OxmTaskItem &track) { track.setEffectSupportMultiAudio(); });
}
