/*
 * Defines the log category under which the platform code's messages are filtered.
 */
#include "framework/oxlog.h"

Q_LOGGING_CATEGORY(lcOxPlatform, "oxm.platform")
