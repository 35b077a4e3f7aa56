#pragma once

#include <QString>
#include <QVariant>

// The user's preferences and the places of the installed program. Every function may be called from any thread.
//
// Preferences live in an INI file in the user's configuration folder; grouped keys carry a prefix ending in "/"
// ("DVD/audio_lang"). A damaged file is reported once in the log and what could be read of it stays in use.
class OxPref
{
public:
    OxPref() = delete;

    // The stored value of the key, or the default when the key has none.
    static QVariant value(const QString &key, const QVariant &defaultValue = {});
    // Stores a value. With writeThrough the file is written before the call returns; otherwise soon after.
    static void setValue(const QString &key, const QVariant &value, bool writeThrough = false);
    static void remove(const QString &key);
    // Writes what is pending.
    static void sync();

    // The folder that holds the program and its tools (enc, oxminfo, oxmdevice), without a trailing "/".
    static QString appDir();
    // The folder of the current skin's pictures, without a trailing "/".
    static QString skinDir();
    // The name shown to the user as the program's name.
    static QString product_name();

    // The folder of the vendor's configuration, without a trailing "/", and one of its values (empty when absent).
    static QString oemConfigDir();
    static QString productOEMConfig(const QString &key);
};
