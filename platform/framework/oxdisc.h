#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Ox {

// One optical disc, as the mount table and the drives tell it.
struct OpticalDisc
{
    QString device;     // "/dev/sr0"
    QString mountPoint; // empty when the disc is not mounted
};

// True when the path lies on an optical disc, with the disc's root in root: the mount point, or the drive's device
// for a path on the drive itself (an audio CD's "<device>?cdda"), also under a name that links to either
// ("/dev/cdrom", "/media/cdrom"). The root has no trailing "/" and is a text prefix of the path; root is left alone
// when the answer is false. Reads a cached table of the discs, which is renewed when the mounts change.
bool isInDisc(const QString &path, QString &root);

// The optical discs known now.
QList<OpticalDisc> opticalDiscs();

// Replaces the discs that the system reports, until it is called again with std::nullopt: for tests.
void setOpticalDiscsForTesting(const std::optional<QList<OpticalDisc>> &discs);

} // namespace Ox
