#include "media/sourceindex.h"
