#pragma once

#include <QStringList>

// Moves a "-zoom" option and its value to the front of the list, or drops both when a script is the input; a final
// "-zoom" without a value is dropped.
void processZoomParams(QStringList &args, bool usesScript);
