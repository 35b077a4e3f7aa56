#pragma once

#include <QString>

#include <array>

// The camera data of a picture, as display text. Reads the file's header once, when made; never throws. A property
// that the file lacks, or a file that cannot be read, gives an empty text.
class OxmExifInfo
{
public:
    enum PROPERTY_TYPE {
        CameraManufacturer = 0,
        CameraModel,
        Software,
        ExifVersion,
        ShootingTime,
        CompressionRatio,
        ExposureTime,
        Aperture,
        ExposureMode,
        Sensitivity,
        ExposureCompensation,
        MaximumAperture,
        LightMeteringMethod,
        Flash,
        FocalLength,
        WhiteBalance,
        PropertyCount
    };

    explicit OxmExifInfo(const QString &path);

    QString property(PROPERTY_TYPE type) const;
    QString property(int type) const;
    // The EXIF orientation (1 to 8) as a rotate_flip mode: quarter turns clockwise in bits 0 and 1, a left-right
    // mirror after the turn in bit 2. 0 when the picture has none.
    int rotateFlipMode() const { return m_rotateFlipMode; }

private:
    std::array<QString, PropertyCount> m_properties;
    int m_rotateFlipMode = 0;
};
