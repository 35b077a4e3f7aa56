#include "scripts/scriptinterpreter.h"
