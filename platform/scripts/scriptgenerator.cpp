#include "scripts/scriptgenerator.h"
#include "scripts/scriptnames.h"
