/*
 * Turns a task's profile into engine options. argsFromProfile lets a ProfileWalk visit the
 * profile's parameters in key order; each entry is dropped, taken by a special handler or written
 * as "-key value". The finished list then goes through processX264ProfileParams, and a container
 * format is added last if the list has none. The walk holds references to the task's data, so it
 * must not outlive the call. In two-pass mode it also writes the pass log path, whose file
 * removePassLogFile deletes.
 */
#include "commandline/argrules.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr QLatin1StringView SwitchPrefix{"flag_"};
constexpr QLatin1StringView Cbr{"CBR"};
constexpr QLatin1StringView Vbr{"VBR"};
constexpr QLatin1StringView BoolType{"bool"};

bool leavesOpen(const QString &key, const QString &text)
{
    // A tag is the medium's own text: a song may well be called "Auto".
    if (OxmTaskItemData::isMetadata(key))
        return text.compare(Param::IgnoreMe, Qt::CaseInsensitive) == 0;
    return text.compare(Param::Default, Qt::CaseInsensitive) == 0 || text.compare(Param::Auto, Qt::CaseInsensitive) == 0
           || text.compare(Param::IgnoreMe, Qt::CaseInsensitive) == 0;
}

bool isTrueText(const QString &text)
{
    return text.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Lyrics of one word that reads as an option would be taken for that option by whoever searches the list.
QString lyricsValue(const QString &text)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    // The word "-an" becomes "-an" plus a line break and no longer equals the option that
    // dropAudioOptions looks for. Text with a blank in it cannot equal an option, so it is left
    // alone.
    if (text.startsWith(u'-') && !text.contains(blank))
        return text + u'\n';
    return text;
}

// Walks a profile's parameters in key order into engine options.
class ProfileWalk
{
public:
    ProfileWalk(const OxmTaskItemData &store, OxProfileManager *manager, int pass)
        : m_store(store), m_profile(store.profile()), m_manager(manager), m_pass(pass)
    {}

    // Appends to m_args without clearing it, so a walk is good for one run.
    QStringList run()
    {
        for (auto it = m_profile.m_params.cbegin(); it != m_profile.m_params.cend(); ++it)
            visit(it.key(), it.value());
        return m_args;
    }

private:
    // Takes copies, because the key may lose its prefix and the value may be replaced on the way.
    void visit(QString key, QVariant value);
    // Each answers whether it took the entry.
    bool audioQuality(const QString &text);
    bool frameRate(const QString &text);
    bool twoPass();
    bool tag(const QString &key, const QString &text);
    bool toggle(const QString &key, const QVariant &value, const QString &text);
    void option(const QString &key, const QString &value) { m_args << u'-' + key << value; }

    const OxmTaskItemData &m_store;
    const OxmProfileData &m_profile;
    // May be null; then the picture bit rate is skipped, and switches stored as text are written
    // as ordinary options.
    OxProfileManager *m_manager;
    // Read in two-pass mode only, where it has to be 1 or 2.
    int m_pass;
    QStringList m_args;
};

void ProfileWalk::visit(QString key, QVariant value)
{
    if (!value.isValid())
        return;
    const QString text = value.toString();
    if (leavesOpen(key, text) || key.isEmpty() || key.contains(u'/') || key.contains(u','))
        return;
    // The prefix alone marks a switch: toggle then sees a true bool and writes the bare name,
    // whatever value was stored.
    if (key.startsWith(SwitchPrefix)) {
        key.remove(0, SwitchPrefix.size());
        value = true;
    }
    if (key == Param::VbrQuality && audioQuality(text))
        return;
    // Constant rate ties the limits and the buffer to the same number. The entry itself is not
    // used up here: a bit rate of 1500 gives these four options with 1500 and then its own option
    // further down.
    if (key == Param::VideoBitrate && m_profile.paramText(Param::VideoRateMode) == Cbr) {
        for (const char *name : {"bt", "maxrate", "minrate", "bufsize"})
            option(QLatin1StringView(name), text);
    }
    if (key == Param::FrameRate && frameRate(text))
        return;
    // Start and length come into the list through durationParams; written here as well, they would
    // stand there twice.
    if (key == Param::Length || key == Param::Start || key == Param::Size)
        return;
    if (key == Param::TwoPass && twoPass())
        return;
    // Tags go first, so that a song called "True" is written as metadata and not taken for a
    // switch.
    if (tag(key, text) || toggle(key, value, text))
        return;
    option(key, key == Tag::Lyrics ? lyricsValue(text) : text);
}

// Variable-rate audio quality: the codec's own scale, or nothing at constant rate.
bool ProfileWalk::audioQuality(const QString &text)
{
    // Without a rate mode the entry is not taken, and visit writes it as an ordinary option.
    if (!m_profile.hasParam(Param::AudioRateMode))
        return false;
    const QString mode = m_profile.paramText(Param::AudioRateMode);
    if (mode == Cbr)
        return true;
    if (mode != Vbr)
        return false;
    if (!m_profile.hasParam(Param::AudioCodec))
        return true;
    // A codec for which no quality value comes back adds nothing, yet the entry still counts as
    // taken, so the raw number never reaches the engine.
    if (const auto quality = ArgRules::audioQualityValue(m_profile.paramText(Param::AudioCodec), text.toInt()))
        m_args << QStringLiteral("-flags") << QString::number(2) << QStringLiteral("-aq") << *quality;
    return true;
}

// Shutter 3D shows twice the frames; a still-picture output gets the bit rate of its rate.
bool ProfileWalk::frameRate(const QString &text)
{
    if (m_store.isShutter3D()) {
        // A profile rate of 25 goes out as 50. This path ends before the picture bit rate is
        // considered.
        option(Param::FrameRate, ArgRules::rateText(text.toDouble() * 2));
        return true;
    }
    option(Param::FrameRate, text);
    if (m_manager && !m_profile.url().isEmpty()
        && m_manager->profileType(m_profile.url()) == int(Ox::ProfileKind::Picture))
        option(QStringLiteral("bt"), ArgRules::pictureBitrate(OxmConvertTaskUtils::framerateFromString(text)));
    return true;
}

bool ProfileWalk::twoPass()
{
    // Answering true without writing anything drops the entry; false would let visit write the raw
    // parameter as an option.
    if (!m_store.is2PassMode())
        return true;
    if (m_pass != 1 && m_pass != 2) {
        OXM_LOG_POINT();
        return true;
    }
    option(Param::TwoPass, QString::number(m_pass));
    option(Prop::PassLogFile, QDir::toNativeSeparators(m_store.propValue(Prop::PassLogFile).toString()));
    return true;
}

bool ProfileWalk::tag(const QString &key, const QString &text)
{
    if (text.isEmpty() || !OxmTaskItemData::isMetadata(key))
        return false;
    const auto metadata = [this](const QString &name, const QString &value) {
        m_args << QStringLiteral("-metadata") << QStringLiteral("%1=%2").arg(name, value);
    };
    // An artist is written twice, once under the author name and once under its own key.
    if (key == Tag::Artist)
        metadata(Tag::Author, text);
    metadata(key, text);
    return true;
}

// A switch stands alone when on and is left out when off.
bool ProfileWalk::toggle(const QString &key, const QVariant &value, const QString &text)
{
    if (value.typeId() == QMetaType::Bool) {
        if (value.toBool())
            m_args << u'-' + key;
        return true;
    }
    // Text such as "true" is a switch only if the manager declares the key as bool. Otherwise it
    // remains a value and "-key true" is written.
    const bool switchText = isTrueText(text) || text.compare(u"false", Qt::CaseInsensitive) == 0;
    if (!m_manager || !switchText || m_manager->profileItemType(key) != BoolType)
        return false;
    if (isTrueText(text))
        m_args << u'-' + key;
    return true;
}

} // namespace

QStringList OxmTaskItemData::argsFromProfile(OxProfileManager *manager, int pass) const
{
    QStringList args = ProfileWalk(*this, manager, pass).run();
    processX264ProfileParams(args);

    // The container, where the extension alone does not name it.
    const OxProfileManager *profiles = OxProfileManager::instance();
    // The extension's own format tag wins over the general one. The shared manager is asked here,
    // since the one passed in may be null.
    QString format = profiles->templateTagValue(m_profile.url(), TemplateTag::ExtFormat);
    if (format.isEmpty())
        format = profiles->templateTagValue(m_profile.url(), TemplateTag::Format);
    // A format equal to the extension adds nothing: "mp4" for an mp4 file is left out, while
    // "matroska" for an mkv file gives "-f matroska". A "-f" from the profile is kept.
    if (!format.isEmpty() && format != extName() && !args.contains(QStringView(u"-f")))
        args << QStringLiteral("-f") << format;
    return args;
}

void OxmTaskItemData::removePassLogFile()
{
    const QString path = propValue(Prop::PassLogFile).toString();
    // An empty path is logged just like a failed removal. The property keeps its path either way.
    if (path.isEmpty() || !QFile::remove(path))
        OXM_LOG_POINT();
}
