// The handler's input side links as neutral bodies until each concern lands.
#include "handler/fileentries.h"
#include "handler/inputrows.h"
#include "handler/normalizescan.h"
#include "handler/oxmcheckcombobox.h"
#include "handler/oxmcomboproxymodel.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxmdvdsettingdialog.h"
#include "handler/oxminputframe.h"
#include "handler/oxmnormalizerdialog.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxmprofiledata.h"
#include "view/oxmtaskitemview.h"

// --- The input panel, its check combo and the flat combo model link as neutral bodies until they land. ---

// --- The handler's windows, its panel, language and selection link as neutral bodies until they land. ---

// --- The rows of a task and the refresh of the panel link as neutral bodies until they land. ---

// --- Applying the panel's choices and adding files link as neutral bodies until they land. ---

// --- The volume scan and the DVD settings link as neutral bodies until they land. ---
