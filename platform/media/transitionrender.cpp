#include "media/transitionrender_p.h"
