#pragma once

#include "items/oxmglobal.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class OxmTaskItem;
class OxmTaskItemData;

// What the container kinds (the audio CD and the CUE sheet roots, the joined pictures) share: how they take the
// loader's record, make their tracks, show their name and describe themselves.
namespace ContainerKinds {

// The store's "name", or the file name of its location when the name is empty (the store itself falls back only
// when the key is absent).
QString nameOrFileName(const OxmTaskItemData &data);

// One line of a short HTML description: the label translated in the labels' context, two blanks, then the value in
// bold. The value is outside text and is escaped here, once.
QString descriptionLine(const char *label, const QString &value);
// The name line, then the source's location when the store holds one; a store without a location is logged.
QString nameAndUrl(const QString &name, const OxmTaskItemData &data);

// Gives the root the record's own location, or url when the record has none, then replaces its properties, streams
// and chapters with the record's.
void takeRecord(OxmTaskItem &root, const QString &url, const QMap<QString, QVariant> &props,
                const QVector<QMap<QString, QVariant>> &streams, const QVector<QMap<QString, QVariant>> &chapters);

// Appends one track of that kind per chapter record of a root at the model's top level, after the children it has:
// each takes a copy of its record, the URL that trackUrl makes of it, an output profile and the root's inherited
// values; finish does what the kind adds. Then the root asks to be expanded. A root elsewhere is logged and gets
// nothing.
void appendTracks(OxmTaskItem &root, ItemDefines::ITEM_TYPE kind,
                  const std::function<QString(const OxmTaskItemData &track)> &trackUrl,
                  const std::function<void(OxmTaskItem &track)> &finish);

} // namespace ContainerKinds
