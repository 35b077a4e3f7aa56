#pragma once

#include <QLoggingCategory>

// The log category of the libraries under the conversion component: damaged files, missing pictures, failed tools.
Q_DECLARE_LOGGING_CATEGORY(lcOxPlatform)
