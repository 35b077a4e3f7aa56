#pragma once

#include "framework/oxdisc.h"

#include <QByteArray>

namespace Ox {

// The optical discs that a mount table, in the form of /proc/self/mountinfo, names: discs in a drive and mounted
// disc images alike.
QList<OpticalDisc> mountedOpticalDiscs(const QByteArray &mountInfo);

} // namespace Ox
