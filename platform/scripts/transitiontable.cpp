#include "scripts/transitiontable.h"
