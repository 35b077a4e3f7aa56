#include "media/frameserver.h"
