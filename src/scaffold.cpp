// Temporary definitions while the command line and the output settings are being built. Whoever builds a function
// deletes its definition here; this file must be empty and gone before the work reaches main.

#include "commandline/oxmdvdsetting.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/transitionparser.h"
#include "items/oxmtaskitem.h"
#include "output/oxmavsscriptmaker.h"
#include "output/zoom.h"
#include "scripts/scriptgenerator.h"
