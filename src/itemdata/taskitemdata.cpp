/*
 * Keeps what a conversion task knows about itself: a map of properties, its streams, profile,
 * chapters, status and an optional effect model. The named getters read through propValue() and
 * the named setters write through setPropValue(), so that one method raises the dirty flag and
 * keeps the profile's file name in step. A property that was never set reads as an empty text, 0
 * or false. Copies go through assign(), which gives the copy an effect model of its own. The
 * static helpers at the end turn sizes into text and find the default cover pictures.
 */
#include "itemdata/oxmtaskitemdata.h"

#include "effects/oxeffectmodel.h"
#include "framework/oxpref.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "media/recordkeys.h"

#include <QDir>

OxmTaskItemData::OxmTaskItemData() = default;

// Defaulted here, where the full OxEffectModel is included, because the owning pointer needs the
// complete type to delete the model.
OxmTaskItemData::~OxmTaskItemData() = default;

OxmTaskItemData &OxmTaskItemData::operator=(const OxmTaskItemData &other)
{
    assign(&other);
    return *this;
}

// Every copy of a task (clone, part, segment, output, chapter) is made this way. The decoder choice belongs to the
// task that made it and is not copied.
void OxmTaskItemData::assign(const OxmTaskItemData *other)
{
    // Without the self check, a task assigned to itself would go on to copy its effect model onto
    // itself; a null source leaves the task as it was.
    if (!other || other == this)
        return;
    // The decode format text is a property and so travels with this map; m_decodeFormatDetermined
    // is the member that keeps its own value in the target.
    m_props = other->m_props;
    m_streams = other->m_streams;
    m_profile = other->m_profile;
    // The flag is copied too, so a copy of an unchanged task starts out unchanged.
    m_dataDirty = other->m_dataDirty;
    m_status = other->m_status;
    m_chapters = other->m_chapters;
    // A source without effects must leave the target without them, or the target would keep the
    // effects it had before.
    if (!other->m_effectData) {
        m_effectData.reset();
        return;
    }
    // The model is copied by value into the target's own object, so later changes to one task's
    // effects do not reach the other. An existing model object stays at its address.
    ensureEffectData() = *other->m_effectData;
}

// --- Properties ---

QVariant OxmTaskItemData::propValue(const QString &key) const
{
    // A missing key gives an invalid QVariant, which the typed getters turn into an empty text, 0
    // or false.
    return m_props.value(key);
}

// The profile's output name follows the task's name, so that a renamed task writes a renamed file.
void OxmTaskItemData::setPropValue(const QString &key, const QVariant &value)
{
    m_props.insert(key, value);
    m_dataDirty = true;
    // An empty profile url means that there is no profile to keep in step. The last test spares
    // the profile a write when it already holds this name.
    if (key == Prop::Name && !m_profile.url().isEmpty() && m_profile.param(Param::FileName) != value)
        m_profile.setParam(Param::FileName, value);
}

// Replaces the whole map at once, keys missing from the new one included. Unlike setPropValue() it
// neither raises the dirty flag nor passes a new name on to the profile.
void OxmTaskItemData::setProps(const QMap<QString, QVariant> &props)
{
    m_props = props;
}

void OxmTaskItemData::setDataDirty(bool dirty)
{
    m_dataDirty = dirty;
}

void OxmTaskItemData::setDecodeFormatDetermined(bool determined)
{
    m_decodeFormatDetermined = determined;
}

bool OxmTaskItemData::isDecodeFormatDetermined() const
{
    return m_decodeFormatDetermined;
}

// --- Named properties ---

QString OxmTaskItemData::url() const
{
    return propValue(Prop::Url).toString();
}

QString OxmTaskItemData::name() const
{
    return propValue(Prop::Name).toString();
}

void OxmTaskItemData::setName(const QString &name)
{
    setPropValue(Prop::Name, name);
}

// A task without a name of its own is called after its source; an empty name is a name.
QString OxmTaskItemData::displayName() const
{
    // The test is for the key, not for its text: a stored "" is returned as it is, and the url is
    // used when the key is absent.
    if (m_props.contains(Prop::Name))
        return name();
    return OxmConvertTaskUtils::urlName(url());
}

// A profile folder keeps the number of its outputs where other items keep their name.
int OxmTaskItemData::profileFolderChildCount() const
{
    return propValue(Prop::Name).toInt();
}

// Shares the key with setName(), so on one item each overwrites the other: after a count of 3,
// name() reads "3".
void OxmTaskItemData::setProfileFolderChildCount(int count)
{
    setPropValue(Prop::Name, count);
}

QString OxmTaskItemData::parseName() const
{
    return propValue(Prop::ParseName).toString();
}

void OxmTaskItemData::setParseName(const QString &name)
{
    setPropValue(Prop::ParseName, name);
}

QString OxmTaskItemData::originalName() const
{
    return propValue(Prop::OriginalName).toString();
}

void OxmTaskItemData::setOriginalName(const QString &name)
{
    setPropValue(Prop::OriginalName, name);
}

bool OxmTaskItemData::nameEditByUser() const
{
    return propValue(Prop::NameEditByUser).toBool();
}

// Can only switch the mark on; clearing it takes setPropValue(), setProps() or a copy from another
// task.
void OxmTaskItemData::setNameEditByUser()
{
    setPropValue(Prop::NameEditByUser, true);
}

QString OxmTaskItemData::format() const
{
    return propValue(Prop::Format).toString();
}

QString OxmTaskItemData::formatName() const
{
    return format();
}

void OxmTaskItemData::setFormat(const QString &format)
{
    setPropValue(Prop::Format, format);
}

QString OxmTaskItemData::formatLongName() const
{
    return propValue(Prop::LongName).toString();
}

// 0 stands both for a stored zero and for a bitrate that is missing or not a number; width() and
// height() behave the same.
int OxmTaskItemData::bitrate() const
{
    return propValue(Prop::Bitrate).toInt();
}

int OxmTaskItemData::width() const
{
    return propValue(Prop::Width).toInt();
}

int OxmTaskItemData::height() const
{
    return propValue(Prop::Height).toInt();
}

QString OxmTaskItemData::targetPath() const
{
    return propValue(Prop::TargetPath).toString();
}

void OxmTaskItemData::setTargetPath(const QString &path)
{
    setPropValue(Prop::TargetPath, path);
}

QString OxmTaskItemData::coverImagePath() const
{
    return propValue(Prop::Cover).toString();
}

void OxmTaskItemData::setCoverImagePath(const QString &path)
{
    setPropValue(Prop::Cover, path);
}

QString OxmTaskItemData::decodeFormat() const
{
    return propValue(Prop::DecodeFormat).toString();
}

void OxmTaskItemData::setDecodeFormat(const QString &format)
{
    setPropValue(Prop::DecodeFormat, format);
}

int OxmTaskItemData::angleIndex() const
{
    return propValue(Prop::Angle).toInt();
}

int OxmTaskItemData::angles() const
{
    return propValue(Prop::Angles).toInt();
}

void OxmTaskItemData::setAngles(int angles)
{
    setPropValue(Prop::Angles, angles);
}

bool OxmTaskItemData::isMs() const
{
    return propValue(Prop::IsMs).toBool();
}

void OxmTaskItemData::setIsMs(bool isMs)
{
    setPropValue(Prop::IsMs, isMs);
}

namespace {

// An integer property that may be missing or hold something else; the answer says whether it was one.
bool readInteger(const QVariant &value, int &number)
{
    bool ok = false;
    // A text that holds a number passes as well: "90" gives 90 and true, while "abc" or a missing
    // value gives 0 and false.
    number = value.toInt(&ok);
    if (!ok)
        number = 0;
    return ok;
}

} // namespace

// The answer separates a start at 0, which is true with 0, from a start that was never stored,
// which is false with 0.
bool OxmTaskItemData::realStartTime(int &start) const
{
    return readInteger(propValue(Prop::RealStart), start);
}

void OxmTaskItemData::setRealStartTime(int start)
{
    setPropValue(Prop::RealStart, start);
}

QString OxmTaskItemData::imageTempUrl() const
{
    return propValue(Prop::ImageTempUrl).toString();
}

bool OxmTaskItemData::imageTempOrientation(int &orientation) const
{
    return readInteger(propValue(Prop::ImageTempOrientation), orientation);
}

int OxmTaskItemData::imageOrientation() const
{
    return propValue(Prop::Orientation).toInt();
}

QSize OxmTaskItemData::imageTempSize() const
{
    return propValue(Prop::ImageTempSize).toSize();
}

// The output type counts only while the 3D flag is on, so a type left over from an earlier choice
// has no effect.
bool OxmTaskItemData::isShutter3D() const
{
    return propValue(Prop::Effect3DFlag).toBool() && propValue(Prop::Effect3DOutputType).toInt() == Output3D::Shutter;
}

QString OxmTaskItemData::extName() const
{
    return m_profile.paramText(Param::ExtName);
}

bool OxmTaskItemData::is2PassMode() const
{
    return m_profile.param(Param::TwoPass).toBool();
}

// A stored kind wins; a local file is what its streams make it; any other source is named by its scheme.
QString OxmTaskItemData::mediaType() const
{
    if (const QString stored = propValue(Prop::MediaType).toString(); !stored.isEmpty())
        return stored;
    const QString scheme = OxmConvertTaskUtils::urlScheme(url());
    if (scheme != u"file")
        return scheme;
    // Video is asked for first, so a file with both video and audio streams is a video.
    if (streamIndex(StreamType::Video) >= 0)
        return StreamType::Video;
    if (streamIndex(StreamType::Audio) >= 0)
        return StreamType::Audio;
    return QStringLiteral("unknown");
}

// Read as 64 bits, since a file of 2 GiB or more does not fit an int.
qint64 OxmTaskItemData::fileSize() const
{
    return propValue(Prop::FileSize).toLongLong();
}

// --- Effect model ---

void OxmTaskItemData::setEffectData(OxEffectModel *model)
{
    // Takes ownership of the model, and null drops the present one. Resetting to the pointer
    // already held would delete the model in use, hence the test.
    if (model != m_effectData.get())
        m_effectData.reset(model);
    m_dataDirty = true;
}

void OxmTaskItemData::setEffectData(const OxEffectModel &model)
{
    // The caller keeps its model and only the contents are copied. Handing in the task's own model
    // just raises the dirty flag.
    if (&model != m_effectData.get())
        ensureEffectData() = model;
    m_dataDirty = true;
}

OxEffectModel &OxmTaskItemData::ensureEffectData()
{
    if (!m_effectData)
        m_effectData = std::make_unique<OxEffectModel>(nullptr);
    return *m_effectData;
}

// Signals are blocked around the insertion, so listeners of the model do not hear of the new
// entry, and the task's dirty flag stays as it is.
void OxmTaskItemData::addEffectEntryQuietly(const QString &category, const QMap<QString, QVariant> &entry)
{
    OxEffectModel &model = ensureEffectData();
    model.blockSignals(true);
    model.addDataItem(category, entry);
    model.blockSignals(false);
}

// --- Texts ---

// Binary units; the largest step is 1000 GiB, so that no size reads as four digits of gigabytes.
QString OxmTaskItemData::dataSizeString(qint64 size, const QString &unit, int precision)
{
    struct Step
    {
        qint64 bytes;
        const char *suffix;
    };
    static constexpr Step steps[] = {
        {1000LL << 30, " T"},
        {1LL << 30, " G"},
        {1LL << 20, " M"},
        {1LL << 10, " K"},
    };
    // Steps run from largest to smallest and the first that fits wins. With unit "B" and precision
    // 1, 1536 passes over T, G and M, and 1536 / 1024 gives "1.5 KB".
    for (const Step &step : steps) {
        if (size >= step.bytes) {
            const float value = float(double(size) / double(step.bytes));
            return QString::number(double(value), 'f', precision) + QLatin1StringView(step.suffix) + unit;
        }
    }
    // Below 1024 the number is whole, ignores the precision and has no space before the unit:
    // "512B".
    return QString::number(size) + unit;
}

namespace {

// Computed once from the skin of the first call.
QString skinPicture(QString &cache, QLatin1StringView relativePath)
{
    // Each caller passes a static string of its own, so the two covers do not share a cache, and a
    // later change of skin does not alter a path already built.
    if (cache.isEmpty())
        cache = QDir::toNativeSeparators(OxPref::skinDir() + relativePath);
    return cache;
}

} // namespace

QString OxmTaskItemData::localDefaultCDCover()
{
    static QString cdCover;
    return skinPicture(cdCover, QLatin1StringView("/cover.png"));
}

QString OxmTaskItemData::localDefaultDvdCover()
{
    static QString dvdCover;
    return skinPicture(dvdCover, QLatin1StringView("/com_skin/oxmconverttask/defaultdvdcover-big.png"));
}
