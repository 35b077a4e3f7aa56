// The information page of a joined pictures item. It has no single source, so every source value is "-"; the
// output values come from the item's profile and from its computed length, size and picture size.

#include "itemdata/infopage.h"
#include "itemdata/itemjointimages.h"
#include "itemdata/oxmtaskitemdata.h"
#include "profiles/profilekeys.h"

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

using OutputValue = QString (OutputValues::*)() const;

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
            // A joined item has no single source.
            const QString source = InfoPage::Missing;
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
