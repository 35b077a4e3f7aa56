#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <span>

// The default value, the choices and the bounds of every effect key, one table per kind of effect entry. They are
// built on first use (they hold fonts and colours) and never change afterwards.

// One key of a table. A key without a range has both bounds the integer 0.
struct EffectItemDefaultVal
{
    QLatin1StringView key;
    QVariant defaultValue;
    std::span<const char *const> options; // empty where the key has no choices
    QVariant minimum;
    QVariant maximum;
};

using EffectDefaultTable = std::span<const EffectItemDefaultVal>;

// Stands where a default or a bound is the source's own value (a crop size, a position's maximum). As a number it
// reads 0.
inline constexpr QLatin1StringView EFFECT_SOURCE_VALUE{"source_val"};

namespace EffectOptions {

// Five pairs: the name shown, then the value stored.
inline constexpr std::array<const char *, 10> crop_aspectratio{
    "Original", "Original Ratio", "Crop Area", "Crop Ratio", "16:9", "16:9", "4:3", "4:3", "3:2", "3:2"};
// Numbered 0 to 3 in this order where a style travels as a number.
inline constexpr std::array<const char *, 4> font_style{"Regular", "Italic", "Bold", "Bold Italic"};

} // namespace EffectOptions

// The thirteen tables, each named for its kind of entry.
EffectDefaultTable cropDefaultVal();
EffectDefaultTable WatermarkDefaultVal();
EffectDefaultTable SubtitleDefaultVal();
EffectDefaultTable AudioDefaultVal();
EffectDefaultTable BCSDefaultVal();
EffectDefaultTable frameEffectsDefaultVal();
EffectDefaultTable audioFadeInOut();
EffectDefaultTable audioNormalize();
EffectDefaultTable audioBandpass();
EffectDefaultTable audioChorus();
EffectDefaultTable audioFlanger();
EffectDefaultTable audioEcho();
EffectDefaultTable audioSpeed();

// Which table holds the defaults of an effect category (`EffectCategory`).
struct EffectDefaultCategory
{
    QLatin1StringView category;
    EffectDefaultTable (*table)();
};

// All thirteen, in the order above.
std::span<const EffectDefaultCategory> effectDefaultCategories();
// The table of a category; empty for a category without one.
EffectDefaultTable effectDefaults(QStringView category);
// The row of a key in its category's table, or null.
const EffectItemDefaultVal *findEffectDefault(QStringView key, QStringView category);

// File name of a temporary new-settings file.
inline const QString NEW_SETTINGS_INI_NAME = QStringLiteral("______new_settings_temp____.ini");
// Default name of the advertisement folder.
inline const QString DEFAULT_AD_DIR_NAME = QStringLiteral("adsdl");
// Address of the advertisement download service. There is none: nothing is ever downloaded.
inline const QString DEFAULT_AD_URL;
