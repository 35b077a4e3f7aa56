/*
 * Builds one static array of rows per kind of effect entry and finds rows by category name and
 * key. A lookup runs from findEffectDefault to effectDefaults, which scans the category list and
 * calls the function stored beside the matching name, so only the table asked for gets built. The
 * functions return spans over their static arrays, so a row pointer stays usable until statics are
 * destroyed at program exit. Both searches stop at the first match, so a second row with the same
 * key in a table would never be found.
 */
#include "effects/effectdefaults.h"

#include "effects/effectkeys.h"

#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

using namespace EffectKey;

// A ranged() row with the integer 0 for both bounds would look exactly like this one, so a real
// range needs at least one other bound.
EffectItemDefaultVal plain(QLatin1StringView key, const QVariant &value)
{
    return {key, value, {}, 0, 0};
}

EffectItemDefaultVal ranged(QLatin1StringView key, const QVariant &value, const QVariant &minimum,
                            const QVariant &maximum)
{
    return {key, value, {}, minimum, maximum};
}

// The row keeps only a view of the options, so the array passed in must outlive the table; the
// EffectOptions arrays do.
EffectItemDefaultVal choice(QLatin1StringView key, const QVariant &value, std::span<const char *const> options)
{
    return {key, value, options, 0, 0};
}

// Readers can recognise the marker by comparing the variant's text before they take it as a
// number.
QVariant text(QLatin1StringView value)
{
    return QString(value);
}

// QFont needs an existing QGuiApplication, so the watermark and subtitle tables must not be
// requested before it is created. Only the family is set here; the size has its own row.
QVariant defaultFont()
{
    return QFont(QStringLiteral("Tahoma"));
}

} // namespace

// The ratio default "Original Ratio" is the stored half of the first pair in crop_aspectratio, not
// the shown half "Original".
EffectDefaultTable cropDefaultVal()
{
    // Initialised once, on the first call, even when several threads arrive together. The array's
    // size follows from the rows, so adding a row needs no count changed.
    static const std::array table{
        plain(CropMinWidth, 24),
        plain(CropMinHeight, 24),
        plain(CropLeft, 0),
        plain(CropTop, 0),
        plain(CropWidth, text(EFFECT_SOURCE_VALUE)),
        plain(CropHeight, text(EFFECT_SOURCE_VALUE)),
        plain(CropKeepAspectRatio, true),
        choice(CropAspectRatio, QStringLiteral("Original Ratio"), EffectOptions::crop_aspectratio),
        plain(CropRotationLast, 0),
        plain(CropRotationNow, 0),
        plain(CropRotationNowX, 0),
        plain(CropRotationNowY, 0),
        plain(AutoRotation, 0),
        plain(CropRotationCompare, 0),
    };
    return table;
}

// WmText and WmImage have no row, so looking them up gives null. The position maximum is a text:
// read as a number it would be 0, below the default of 30.
EffectDefaultTable WatermarkDefaultVal()
{
    static const std::array table{
        ranged(WmVPosition, 30, -400, text(EFFECT_SOURCE_VALUE)),
        ranged(WmHPosition, 30, -400, text(EFFECT_SOURCE_VALUE)),
        plain(WmVPosFactor, 0.1),
        plain(WmHPosFactor, 0.1),
        ranged(WmTransparency, 0, 0, 100),
        plain(WmTransFactor, 2.55),
        choice(WmFontStyle, QStringLiteral("Regular"), EffectOptions::font_style),
        plain(WmImageKeepRatio, true),
        plain(WmFontColor, QColor(Qt::white)),
        ranged(WmFontSize, 22, 3, 72),
        plain(WmFontName, defaultFont()),
    };
    return table;
}

// The two position rows have minimum 0 and a text maximum, so bounds read only as numbers would
// look like no range at all. SubUseCustomStyle and SubSaveAsStream are integers limited to 0 and
// 1, while FontStyleUseDefault is a bool.
EffectDefaultTable SubtitleDefaultVal()
{
    static const std::array table{
        ranged(SubVPosition, 200, 0, text(EFFECT_SOURCE_VALUE)),
        ranged(SubHPosition, 200, 0, text(EFFECT_SOURCE_VALUE)),
        ranged(SubTransparency, 0, 0, 100),
        plain(SubTransFactor, 2.55),
        plain(SubVPosFactor, 0.95),
        plain(SubFontSizeFactor, 0.035),
        choice(SubFontStyle, QStringLiteral("Regular"), EffectOptions::font_style),
        plain(SubFontColor, QColor(Qt::white)),
        plain(SubFrameColor, QColor(Qt::black)),
        ranged(SubFontSize, 22, 3, 72),
        plain(SubFontName, defaultFont()),
        ranged(SubLineMargin, 0, 0, 20),
        plain(FontStyleUseDefault, true),
        ranged(SubFrameSize, 2, 0, 8),
        ranged(SubUseCustomStyle, 0, 0, 1),
        ranged(SubSaveAsStream, 1, 0, 1),
    };
    return table;
}

EffectDefaultTable AudioDefaultVal()
{
    static const std::array table{plain(PlayLoop, false)};
    return table;
}

EffectDefaultTable BCSDefaultVal()
{
    static const std::array table{
        ranged(BcsBrightness, 0, -50, 50),
        ranged(BcsContrast, 0, -50, 50),
        ranged(BcsSaturation, 0, -50, 50),
    };
    return table;
}

// Passing this row to OxEffectItemData::setData unchecks the entry instead of storing a value.
EffectDefaultTable frameEffectsDefaultVal()
{
    static const std::array table{plain(CheckState, false)};
    return table;
}

// This table and the six after it all begin with AudioEffectFlag, so the key alone does not
// identify a row; the category must go with it.
EffectDefaultTable audioFadeInOut()
{
    static const std::array table{
        plain(AudioEffectFlag, false), plain(AudioFadeInEnable, false), plain(AudioFadeOutEnable, true),
        plain(AudioFadeIn, 3),         plain(AudioFadeOut, 3),
    };
    return table;
}

EffectDefaultTable audioNormalize()
{
    static const std::array table{plain(AudioEffectFlag, false), plain(AudioNormalizeMaxLevel, 98)};
    return table;
}

EffectDefaultTable audioBandpass()
{
    static const std::array table{
        plain(AudioEffectFlag, false),
        plain(AudioBandpassType, 2),
        plain(AudioBandpassFrequency, 1000),
        plain(AudioBandpassSteepness, 50),
    };
    return table;
}

EffectDefaultTable audioChorus()
{
    static const std::array table{
        plain(AudioEffectFlag, false), plain(AudioChorusGainIn, 50), plain(AudioChorusGainOut, 50),
        plain(AudioChorusDelay, 50),   plain(AudioChorusDecay, 50),
    };
    return table;
}

EffectDefaultTable audioFlanger()
{
    static const std::array table{
        plain(AudioEffectFlag, false), plain(AudioFlangerGainIn, 50), plain(AudioFlangerGainOut, 50),
        plain(AudioFlangerDelay, 3),   plain(AudioFlangerDecay, 50),  plain(AudioFlangerSpeed, 50),
    };
    return table;
}

// The decay here is 500, against 50 in the chorus and flanger tables, so rows cannot be copied
// between them unchanged.
EffectDefaultTable audioEcho()
{
    static const std::array table{
        plain(AudioEffectFlag, false), plain(AudioEchoGainIn, 50), plain(AudioEchoGainOut, 50),
        plain(AudioEchoDelay, 50),     plain(AudioEchoDecay, 500),
    };
    return table;
}

// The one audio effect table with a bounded row: 100 within 0 to 200.
EffectDefaultTable audioSpeed()
{
    static const std::array table{plain(AudioEffectFlag, false), ranged(AudioSpeedFactor, 100, 0, 200)};
    return table;
}

// Holds function pointers rather than tables, which lets the list be a compile-time constant and
// creates no font. Transition has no row, so its defaults come back empty.
std::span<const EffectDefaultCategory> effectDefaultCategories()
{
    using namespace EffectCategory;
    static constexpr std::array categories{
        EffectDefaultCategory{Crop, cropDefaultVal},           EffectDefaultCategory{Watermark, WatermarkDefaultVal},
        EffectDefaultCategory{Subtitle, SubtitleDefaultVal},   EffectDefaultCategory{Audio, AudioDefaultVal},
        EffectDefaultCategory{Color, BCSDefaultVal},           EffectDefaultCategory{Effect, frameEffectsDefaultVal},
        EffectDefaultCategory{AudioFadeInOut, audioFadeInOut}, EffectDefaultCategory{AudioNormalize, audioNormalize},
        EffectDefaultCategory{AudioBandpass, audioBandpass},   EffectDefaultCategory{AudioChorus, audioChorus},
        EffectDefaultCategory{AudioFlanger, audioFlanger},     EffectDefaultCategory{AudioEcho, audioEcho},
        EffectDefaultCategory{AudioSpeed, audioSpeed},
    };
    return categories;
}

EffectDefaultTable effectDefaults(QStringView category)
{
    const auto categories = effectDefaultCategories();
    const auto found =
        std::ranges::find_if(categories, [category](const auto &row) { return row.category == category; });
    // The empty span lets findEffectDefault treat an unknown category like an unknown key, without
    // a separate check.
    return found == categories.end() ? EffectDefaultTable{} : found->table();
}

const EffectItemDefaultVal *findEffectDefault(QStringView key, QStringView category)
{
    const auto table = effectDefaults(category);
    const auto found = std::ranges::find_if(table, [key](const auto &row) { return row.key == key; });
    // Points into the static array, not into the local span. For example, "crop_left" in "Crop"
    // gives the row with default 0, and in "Color" gives null.
    return found == table.end() ? nullptr : &*found;
}
