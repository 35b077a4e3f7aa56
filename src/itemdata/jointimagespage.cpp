// The information page of a joined pictures item. Its source is the pictures as one slide show: its name and
// length, the pictures' formats, their files' size and their common picture size. The output values come from the
// item's profile and from its computed length, size and picture size.

#include "itemdata/infopage.h"
#include "itemdata/itemjointimages.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "profiles/profilekeys.h"

#include <QSet>

namespace {

// The page of two columns, without headings; every other variant has three under the headings.
constexpr int TwoColumnPage = 2;
// What the page shows for a frame rate that the profile leaves open.
constexpr QLatin1StringView AutomaticFrameRate{"29.97fps"};
constexpr QLatin1StringView FrameRateUnit{"fps"};

// A value of the profile that leaves the setting to the pictures.
bool isAutomatic(const QString &value)
{
    return value.compare(Param::Auto, Qt::CaseInsensitive) == 0 || value == Param::IgnoreMe;
}

// The output values of the page, from the item's profile and from its computed length, size and picture size.
class OutputValues
{
public:
    explicit OutputValues(ItemJointImages &item) : m_item(item), m_profile(item.itemData()->profile()) {}

    QString fileName() const { return m_item.name(); }
    QString format() const { return param(Param::ExtName).toUpper(); }
    QString length() const
    {
        const qint64 ms = m_item.duration();
        return ms == 0 ? QString() : InfoFormat::duration(ms);
    }
    QString bitRate() const { return param(Param::VideoBitrate).toUpper(); }
    QString fileSize() const { return OxmTaskItemData::dataSizeString(m_item.outputSize(0), QStringLiteral("B"), 1); }
    QString videoCodec() const { return param(Param::VideoCodec); }
    QString videoBitRate() const { return param(Param::VideoBitrate); }
    QString audioCodec() const { return param(Param::AudioCodec); }
    QString audioBitRate() const { return param(Param::AudioBitrate); }
    QString channels() const { return param(Param::Channels); }
    QString sampleRate() const { return param(Param::SampleRate); }

    QString pictureSize() const
    {
        const QString size = param(Param::Size);
        if (!isAutomatic(size))
            return size;
        const QSize chosen = m_item.videoOutputSize(nullptr);
        if (chosen.isEmpty()) // a side of 0, or no size at all
            return InfoPage::Missing;
        return QStringLiteral("%1x%2").arg(chosen.width()).arg(chosen.height());
    }

    QString aspectRatio() const
    {
        const QString aspect = param(Param::Aspect);
        if (!isAutomatic(aspect))
            return aspect;
        const QSize chosen = m_item.videoOutputSize(nullptr);
        if (chosen.isEmpty())
            return InfoPage::Missing;
        return QString::number(double(chosen.width()) / chosen.height(), 'f', 2);
    }

    // The suffix goes on before the empty-value rule, so a profile without a rate shows "fps" alone.
    QString frameRate() const
    {
        const QString rate = param(Param::FrameRate);
        if (isAutomatic(rate))
            return AutomaticFrameRate;
        return rate.contains(FrameRateUnit) ? rate : rate + FrameRateUnit;
    }

private:
    QString param(QLatin1StringView key) const { return m_profile.paramText(key); }

    ItemJointImages &m_item;
    const OxmProfileData &m_profile;
};

// The source values of the page: the pictures taken together as the slide show that the item plays.
class SourceValues
{
public:
    explicit SourceValues(ItemJointImages &item) : m_item(item) {}

    QString fileName() const { return m_item.name(); }
    QString length() const
    {
        const qint64 ms = m_item.duration();
        return ms == 0 ? QString() : InfoFormat::duration(ms);
    }
    QString formats() const
    {
        QStringList formats;
        forEachPicture([&formats](const OxmTaskItemData &picture) {
            const QString format = picture.propValue(Prop::Format).toString().toUpper();
            if (!format.isEmpty() && !formats.contains(format))
                formats.append(format);
        });
        return formats.join(QStringLiteral(", "));
    }
    QString fileSize() const
    {
        qint64 bytes = 0;
        forEachPicture(
            [&bytes](const OxmTaskItemData &picture) { bytes += picture.propValue(Prop::FileSize).toLongLong(); });
        return bytes == 0 ? QString() : OxmTaskItemData::dataSizeString(bytes, QStringLiteral("B"), 1);
    }
    // One size when every picture has it; pictures of several sizes have none in common.
    QString pictureSize() const
    {
        QSet<QString> sizes;
        forEachPicture([&sizes](const OxmTaskItemData &picture) {
            const int width = picture.propValue(Prop::Width).toInt();
            const int height = picture.propValue(Prop::Height).toInt();
            sizes.insert(width > 0 && height > 0 ? QStringLiteral("%1x%2").arg(width).arg(height) : QString());
        });
        return sizes.size() == 1 ? *sizes.cbegin() : QString();
    }

private:
    template <typename Visit>
    void forEachPicture(Visit visit) const
    {
        for (int row = 0; row < m_item.childCount(); ++row) {
            if (const OxmTaskItemData *data = m_item.child(row)->itemData())
                visit(*data);
        }
    }

    ItemJointImages &m_item;
};

using OutputValue = QString (OutputValues::*)() const;
using SourceValue = QString (SourceValues::*)() const;

// The file page's rows up to the audio section, each with its output value; the subtitle rows do not apply to
// pictures, and breaks and headings have no value.
constexpr int ShownRowCount = 17;
constexpr OutputValue outputOfRow[ShownRowCount] = {
    &OutputValues::fileName,
    &OutputValues::format,
    &OutputValues::length,
    &OutputValues::bitRate,
    &OutputValues::fileSize,
    nullptr,
    nullptr,
    &OutputValues::videoCodec,
    &OutputValues::videoBitRate,
    &OutputValues::pictureSize,
    &OutputValues::aspectRatio,
    &OutputValues::frameRate,
    nullptr,
    &OutputValues::audioCodec,
    &OutputValues::audioBitRate,
    &OutputValues::channels,
    &OutputValues::sampleRate,
};
constexpr SourceValue sourceOfRow[ShownRowCount] = {
    &SourceValues::fileName,
    &SourceValues::formats,
    &SourceValues::length,
    nullptr,
    &SourceValues::fileSize,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &SourceValues::pictureSize,
};
static_assert(ShownRowCount <= FilePageRowCount);

constexpr QLatin1StringView SectionRow{"<tr><td width=500px><b>%1#1</b></td><td width=300px><b>%2</b></td></tr>"};

} // namespace

QString ItemJointImages::infoEx(QString &, int pageKind)
{
    return jointImageInfo(pageKind, InfoPage::heading(QT_TRANSLATE_NOOP("QObject", "Output Settings")).text,
                          InfoPage::heading(QT_TRANSLATE_NOOP("QObject", "Source Properties")).text);
}

QString ItemJointImages::jointImageInfo(int pageKind, const QString &outputHeading, const QString &sourceHeading)
{
    const bool twoColumns = pageKind == TwoColumnPage;
    InfoPage page;
    if (!twoColumns) {
        page.add(INFO_TABLE_BEGIN).add(INFO_HEAD_ROW_BEGIN);
        page.add(INFO_HEAD_ROW_CELLS, {InfoPage::Markup{sourceHeading}, InfoPage::Markup{outputHeading}});
        page.add(INFO_TABLE_BREAK);
    }
    page.add(INFO_TABLE_BEGIN);
    const OutputValues outputs(*this);
    const SourceValues sources(*this);
    for (int row = 0; row < ShownRowCount; ++row) {
        const InfoLabel &label = arrProptyFILE[row];
        switch (label.kind) {
        case InfoRowKind::TableBreak:
            page.add(INFO_TABLE_BREAK).add(INFO_TABLE_BEGIN);
            break;
        case InfoRowKind::Section:
            page.add(SectionRow, {InfoPage::label(label), QString()});
            break;
        default: {
            const SourceValue sourceValue = sourceOfRow[row];
            const QString source = InfoPage::orMissing(sourceValue ? (sources.*sourceValue)() : QString());
            if (twoColumns) {
                page.add(INFO_ROW_TWO_WIDE, {InfoPage::label(label), source});
            } else {
                const OutputValue value = outputOfRow[row];
                const QString output = InfoPage::orMissing(value ? (outputs.*value)() : QString());
                page.add(INFO_ROW_THREE, {InfoPage::label(label), source, output});
            }
            break;
        }
        }
    }
    page.add(INFO_TABLE_END);
    return page.html();
}
