/*
 * Holds a task's source streams and chapters as lists of property maps and answers questions about
 * them. A stream index is a position in the whole list, whatever the stream's kind, so callers
 * usually get one from streamIndex() and pass it to the getters, which read through streamProp().
 * Audio and subtitle counts and the chosen audio track come from the effect model instead, so they
 * can differ from what the source list holds. Replacing a list makes earlier indexes and pointers
 * into it stale.
 */
#include "itemdata/oxmtaskitemdata.h"

#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "items/writelog.h"
#include "media/recordkeys.h"

#include <algorithm>
#include <iterator>

namespace {

QString streamType(const QMap<QString, QVariant> &stream)
{
    return stream.value(Key::Type).toString();
}

} // namespace

// --- Source streams ---

QList<QMap<QString, QVariant>> OxmTaskItemData::streams(const QString &type)
{
    QList<QMap<QString, QVariant>> found;
    for (const auto &stream : std::as_const(m_streams)) {
        if (streamType(stream) == type)
            found.append(stream);
    }
    return found;
}

void OxmTaskItemData::setStreams(const QVector<QMap<QString, QVariant>> &streams)
{
    m_streams = streams;
}

int OxmTaskItemData::streamCount() const
{
    return int(m_streams.size());
}

// Audio tracks and subtitles are counted as the effect model offers them, added files included; other kinds are
// counted among the source's streams.
int OxmTaskItemData::streamCount(const QString &type) const
{
    // The result is no bound for stream indexes: one source track plus two added files can count
    // as 3. Until the effect data exists both kinds count as 0.
    if (type == StreamType::Audio || type == StreamType::Subtitle) {
        if (!m_effectData)
            return 0;
        return m_effectData->childCount(type == StreamType::Audio ? EffectCategory::Audio : EffectCategory::Subtitle);
    }
    return int(std::count_if(m_streams.cbegin(), m_streams.cend(),
                             [&](const auto &stream) { return streamType(stream) == type; }));
}

// Finds the first stream whose type matches exactly, case included. With video, audio, audio the
// answer for audio is 1; without a match it is -1.
int OxmTaskItemData::streamIndex(const QString &type) const
{
    const auto found = std::find_if(m_streams.cbegin(), m_streams.cend(),
                                    [&](const auto &stream) { return streamType(stream) == type; });
    return found == m_streams.cend() ? -1 : int(std::distance(m_streams.cbegin(), found));
}

// The pointer leads into the stored list, so use it at once and don't keep it across setStreams().
// An index out of range gives null.
QMap<QString, QVariant> *OxmTaskItemData::stream(int index)
{
    if (index < 0 || index >= m_streams.size())
        return nullptr;
    return &m_streams[index]; // detaches: a write changes this store only
}

QVariant OxmTaskItemData::streamProp(int index, const QString &key) const
{
    // A bad index is logged and gives an invalid value, which the typed getters below turn into 0
    // or an empty string; -1 from streamIndex() may therefore be passed on.
    if (index < 0 || index >= m_streams.size()) {
        OXM_LOG_POINT();
        return {};
    }
    return m_streams.at(index).value(key);
}

// Without a video stream the answer is a valid 0, which callers read as "no value".
QVariant OxmTaskItemData::streamVideoProp(const QString &key) const
{
    const int video = streamIndex(StreamType::Video);
    if (video < 0)
        return 0;
    // When there is a video stream that lacks the key, the answer is an invalid value, not the 0
    // above.
    return m_streams.at(video).value(key);
}

// The task's own value wins, even an invalid one that it stores; else the first stream of the wanted kind.
QVariant OxmTaskItemData::srcPropValue(const QString &key, bool video) const
{
    if (const auto own = m_props.constFind(key); own != m_props.cend())
        return *own;
    // There is no fallback to the other kind: if the wanted one is absent, the result is invalid.
    const int index = streamIndex(video ? StreamType::Video : StreamType::Audio);
    if (index < 0) {
        OXM_LOG_POINT();
        return {};
    }
    return streamProp(index, key);
}

QSize OxmTaskItemData::videoSize() const
{
    const int video = streamIndex(StreamType::Video);
    // Without video the size is 0 by 0, which QSize::isValid() accepts; test with isEmpty()
    // instead.
    if (video < 0)
        return {0, 0};
    return {width(video), height(video)};
}

// The source track of the first chosen audio entry; -2 when none is chosen.
int OxmTaskItemData::audioIndex() const
{
    constexpr int NoTrack = -2;
    if (!m_effectData)
        return NoTrack;
    const OxEffectItemData *chosen = m_effectData->getSelectItem(EffectCategory::Audio);
    const OxEffectItemData *first = chosen ? chosen->child(0) : nullptr;
    // An entry whose track id is missing or not a number reads as 0, so only -2 means that nothing
    // is chosen.
    return first ? first->data(EffectKey::TrackId).toInt() : NoTrack;
}

// Translates a list position into the index recorded in the stream itself; the two need not be
// equal.
QString OxmTaskItemData::streamMapID(int index) const
{
    return streamProp(index, Key::Index).toString();
}

QString OxmTaskItemData::channels(int index) const
{
    return streamProp(index, Key::Channels).toString();
}

int OxmTaskItemData::sampleRate(int index) const
{
    return streamProp(index, Key::SampleRate).toInt();
}

double OxmTaskItemData::framerate(int index) const
{
    return streamProp(index, Key::FrameRate).toDouble();
}

QString OxmTaskItemData::aspectRatio(int index) const
{
    return streamProp(index, Key::AspectRatio).toString();
}

int OxmTaskItemData::bitrate(int index) const
{
    return streamProp(index, Key::Bitrate).toInt();
}

int OxmTaskItemData::width(int index) const
{
    return streamProp(index, Key::Width).toInt();
}

int OxmTaskItemData::height(int index) const
{
    return streamProp(index, Key::Height).toInt();
}

// --- Languages ---

namespace {

struct LanguageName
{
    const char *code;
    const char *name;
};

// ISO 639-2, generated from the iso-codes tables.
constexpr LanguageName s_languages[] = {
#include "itemdata/languagetable.inc"
};

} // namespace

// Case is ignored, so "ENG" and "eng" find the same entry, and the first match wins. An unknown
// code comes back unchanged.
QString OxmTaskItemData::getLanguageString(const QString &code)
{
    for (const LanguageName &language : s_languages) {
        if (code.compare(QLatin1StringView(language.code), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(language.name);
    }
    return code;
}

// --- Chapters ---

int OxmTaskItemData::chapterCount() const
{
    return int(m_chapters.size());
}

// Counts from 0, unlike Prop::ChapterNumber, and gives null outside the list.
QMap<QString, QVariant> *OxmTaskItemData::chapter(int index)
{
    if (index < 0 || index >= m_chapters.size())
        return nullptr;
    return &m_chapters[index];
}

void OxmTaskItemData::setChapters(const QVector<QMap<QString, QVariant>> &chapters)
{
    m_chapters = chapters;
}

void OxmTaskItemData::clearChapters()
{
    m_chapters.clear();
}

// Appending can move the list's storage, so a pointer obtained from chapter() must be fetched
// again afterwards.
void OxmTaskItemData::addChapter(const QMap<QString, QVariant> &chapter)
{
    m_chapters.append(chapter);
}
