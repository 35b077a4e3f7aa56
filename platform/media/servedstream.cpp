#include "media/servedstream.h"
