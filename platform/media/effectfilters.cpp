#include "media/effectfilters.h"
