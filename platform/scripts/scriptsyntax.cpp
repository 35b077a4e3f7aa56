#include "scripts/scriptsyntax.h"
