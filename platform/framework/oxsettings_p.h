#pragma once

#include <QStringList>
#include <QVariant>

namespace Ox {

// A value of an INI file as the text that the file holds: QSettings hands back a value with commas as a list.
inline QString settingsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
}

} // namespace Ox
