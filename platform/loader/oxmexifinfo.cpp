/*
 * Reads a picture's EXIF data through Exiv2 in the constructor and keeps it as trimmed texts and
 * one rotation mode. A table lists the keys to try for each property, in the order of the property
 * enum, so the two must change together. Later queries only index the stored array and never touch
 * the file.
 */
#include "loader/oxmexifinfo.h"

#include "framework/oxlog.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace {

// The EXIF keys of each property; the first one present gives the text.
constexpr std::array<std::initializer_list<const char *>, OxmExifInfo::PropertyCount> propertyKeys{{
    {"Exif.Image.Make"},
    {"Exif.Image.Model"},
    {"Exif.Image.Software"},
    {"Exif.Photo.ExifVersion"},
    {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTime"},
    {"Exif.Photo.CompressedBitsPerPixel"},
    {"Exif.Photo.ExposureTime"},
    {"Exif.Photo.FNumber", "Exif.Photo.ApertureValue"},
    {"Exif.Photo.ExposureMode", "Exif.Photo.ExposureProgram"},
    {"Exif.Photo.ISOSpeedRatings"},
    {"Exif.Photo.ExposureBiasValue"},
    {"Exif.Photo.MaxApertureValue"},
    {"Exif.Photo.MeteringMode"},
    {"Exif.Photo.Flash"},
    {"Exif.Photo.FocalLength"},
    {"Exif.Photo.WhiteBalance"},
}};

// EXIF orientations 1 to 8 as rotate_flip modes.
constexpr std::array<int, 9> rotateFlipModes{0, 0, 4, 2, 6, 5, 1, 7, 3};

// Exiv2's XMP set-up is not thread-safe, so it runs once, and other threads that make an object
// meanwhile wait here until it is done.
void initialiseExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

} // namespace

OxmExifInfo::OxmExifInfo(const QString &path)
{
    initialiseExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return;
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        for (std::size_t type = 0; type < propertyKeys.size(); ++type) {
            for (const char *key : propertyKeys[type]) {
                const auto datum = exif.findKey(Exiv2::ExifKey(key));
                if (datum == exif.end() || datum->count() == 0)
                    continue;
                m_properties[type] = QString::fromStdString(datum->print(&exif)).trimmed();
                // A text of blanks only does not count as found: the next key is tried. A picture
                // without DateTimeOriginal, for example, takes its shooting time from
                // Exif.Image.DateTime.
                if (!m_properties[type].isEmpty())
                    break;
            }
        }
        const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (orientation != exif.end() && orientation->count() > 0) {
            const long value = orientation->toLong();
            // Keeps the index inside the table; other values leave the mode at 0. Orientation 6
            // gives mode 1, one quarter turn clockwise.
            if (value >= 1 && value <= 8)
                m_rotateFlipMode = rotateFlipModes[std::size_t(value)];
        }
    } catch (const std::exception &error) {
        // Properties stored before the exception keep their texts.
        qCDebug(lcOxPlatform) << "No camera data in" << path << error.what();
    }
}

QString OxmExifInfo::property(PROPERTY_TYPE type) const
{
    // The cast selects the int overload, which checks the range; without it the call would recurse
    // into itself.
    return property(int(type));
}

QString OxmExifInfo::property(int type) const
{
    return type >= 0 && type < PropertyCount ? m_properties[std::size_t(type)] : QString();
}
