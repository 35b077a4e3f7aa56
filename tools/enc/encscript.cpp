#include "enc/encscript.h"
